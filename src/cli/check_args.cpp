#include "cli/check_args.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/file_read.hpp"
#include "base/number_read.hpp"
#include "cli/cli_text.hpp"
#include "cli/locale_language.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"

namespace tesmara::cli {

namespace {

// Lengths a machine can have, with room to spare; beyond them a value is a typing slip.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxRapidRate = 1e6;  // mm/min
constexpr double kMaxBlockLimit = 1e10;

bool parseNumber(std::string_view text, double& value) {
    const std::optional<double> read = finiteNumber(text);
    value = read.value_or(0.0);
    return read.has_value();
}

bool parseCoordinate(std::string_view text, double& value) {
    return parseNumber(text, value) && std::fabs(value) <= kMaxCoordinate;
}

bool parsePoint(std::string_view text, check::Point3& point) {
    double* const axes[] = {&point.x, &point.y, &point.z};
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos || !parseCoordinate(text.substr(0, comma), *axes[i])) {
            return false;
        }
        text.remove_prefix(i < 2 ? comma + 1 : comma);
    }
    return true;
}

// A kept variable's value, N=VALUE with N from 500 to 999.
bool parseVariable(std::string_view text, check::CheckOptions& options) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::optional<int> number = wholeNumber<int>(text.substr(0, equals));
    double value = 0.0;
    if (!number || *number < 500 || *number > 999 || !parseNumber(text.substr(equals + 1), value)) {
        return false;
    }
    options.keptVariables.emplace_back(*number, value);
    return true;
}

// What a refused value should have been; nothing when it is taken.
std::optional<UsageText> runOption(std::string_view arg, std::string_view value,
                                   check::CheckOptions& options) {
    double number = 0.0;
    if (arg == "--rapid-rate") {
        const bool ok = parseNumber(value, number) && number > 0.0 && number <= kMaxRapidRate;
        options.rapidRate = number;
        return ok ? std::nullopt : std::optional(UsageText::TakesRapidRate);
    }
    if (arg == "--block-limit") {
        const bool ok = parseNumber(value, number) && number >= 1.0 && number <= kMaxBlockLimit &&
                        number == std::floor(number);
        options.blockLimit = ok ? static_cast<std::int64_t>(number) : 0;
        return ok ? std::nullopt : std::optional(UsageText::TakesBlockLimit);
    }
    if (arg == "--reference-z") {
        return parseCoordinate(value, options.reference.z)
                   ? std::nullopt
                   : std::optional(UsageText::TakesReferenceZ);
    }
    if (arg == "--start") {
        options.start = check::Point3{};
        return parsePoint(value, *options.start) ? std::nullopt
                                                 : std::optional(UsageText::TakesStart);
    }
    if (arg == "--var") {
        return parseVariable(value, options) ? std::nullopt : std::optional(UsageText::TakesVar);
    }
    options.comparison = value == "exact" ? check::Comparison::Exact : check::Comparison::Tolerant;
    return value == "exact" || value == "tolerant" ? std::nullopt
                                                   : std::optional(UsageText::TakesCompare);
}

}  // namespace

// One option with its value, if it takes one; false when it is refused.
bool takeOption(const CliArgument& argument, CheckArgs& parsed, const std::string& prefix,
                std::ostream& err) {
    const std::string_view name = argument.option->name;
    const std::string_view value = argument.text;
    if (name == "--tool-table") {
        parsed.toolTable = std::string(value);
    } else if (name == "--machine") {
        parsed.machine = std::string(value);
    } else if (name == "--lang") {
        const std::optional<Language> language = languageOption(value);
        if (!language) {
            err << prefix << usageText(UsageText::LangValue, parsed.language, {shownPiece(value)})
                << "\n";
            return false;
        }
        parsed.language = *language;
    } else if (name == "-o") {
        parsed.output = std::string(value);
    } else if (name == "--json") {
        parsed.json = true;
    } else if (name == "--centre-line") {
        parsed.options.centreLine = true;
    } else if ((argument.option->commands & kRunCommands) != kRunCommands) {
        parsed.own.push_back(argument);  // not every run's: the command's own
    } else if (const auto refused = runOption(name, value, parsed.options)) {
        err << prefix
            << usageText(
                   UsageText::ValueRefused, parsed.language,
                   {std::string(name), usageText(*refused, parsed.language), shownPiece(value)})
            << "\n";
        return false;
    }
    return true;
}

bool parseCheckArgs(Command command, std::span<const std::string_view> args, CheckArgs& parsed,
                    std::ostream& err) {
    const std::string prefix = "tesmara-cli " + std::string(commandName(command)) + ": ";
    parsed.language = chosenLanguage(args);
    const auto read = readArguments(command, args, parsed.language, prefix, err);
    if (!read) {
        return false;
    }
    bool haveInput = false;
    for (const CliArgument& argument : *read) {
        if (argument.option != nullptr) {
            if (!takeOption(argument, parsed, prefix, err)) {
                return false;
            }
        } else if (haveInput) {
            err << prefix
                << usageText(UsageText::OneFile, parsed.language, {shownText(argument.text)})
                << "\n";
            return false;
        } else {
            parsed.input = std::string(argument.text);
            haveInput = true;
        }
    }
    if (!haveInput) {
        err << prefix << usageText(UsageText::NameFile, parsed.language) << "\n";
        return false;
    }
    if (parsed.options.centreLine && parsed.toolTable.empty()) {
        err << prefix << usageText(UsageText::CentreLineNeedsTable, parsed.language) << "\n";
        return false;
    }
    return true;
}

namespace {

// Why a file was not read, or the limit it passes.
std::string readFailureText(const FileReadFailure& failure, const FileReadLimits& limits,
                            Language language) {
    switch (failure.kind) {
        case FileReadError::NotPlainFile:
            return failure.error ? systemReason(failure.error, language)
                                 : cliText(CliText::NotRegularInput, language);
        case FileReadError::TooLarge:
            return cliText(CliText::InputTooLarge, language,
                           {std::to_string(limits.largest >> 20)});
        case FileReadError::LineTooLong:
            return cliText(CliText::LineTooLong, language,
                           {std::to_string(failure.line), std::to_string(limits.longestLine)});
        case FileReadError::Unreadable:
            break;
    }
    return systemReason(failure.error, language);
}

}  // namespace

bool loadToolTable(std::string_view command, CheckArgs& parsed, std::ostream& err) {
    if (parsed.toolTable.empty()) {
        return true;
    }
    if (parsed.toolTable == "-") {
        err << "tesmara-cli " << command << ": "
            << usageText(UsageText::ToolTableNotStdin, parsed.language) << "\n";
        return false;
    }
    std::string text;
    if (!readInput(command, parsed.toolTable, text, err, parsed.language, kTableLimits)) {
        return false;
    }
    check::ToolTableRead read = check::parseToolTable(text);
    if (!read.ok()) {
        err << "tesmara-cli " << command << ": "
            << cliText(CliText::ToolTableLine, parsed.language,
                       {shownText(parsed.toolTable), std::to_string(read.line),
                        read.reason(parsed.language)})
            << "\n";
        return false;
    }
    parsed.options.tools = std::move(read.table);
    return true;
}

bool loadMachineProfile(std::string_view command, CheckArgs& parsed, std::ostream& err) {
    if (parsed.machine.empty()) {
        return true;
    }
    if (parsed.machine == "-") {
        err << "tesmara-cli " << command << ": --machine needs a file, not -\n";
        return false;
    }
    std::string text;
    if (!readInput(command, parsed.machine, text, err, parsed.language, kTableLimits)) {
        return false;
    }
    const MachineProfileRead read = parseMachineProfile(text);
    if (!read.ok()) {
        err << "tesmara-cli " << command << ": " << shownText(parsed.machine) << ", "
            << profileProblemText(read, parsed.language) << "\n";
        return false;
    }
    parsed.profile = read.profile;
    return true;
}

bool readInput(std::string_view command, const std::string& input, std::string& text,
               std::ostream& err, Language language, const FileReadLimits& limits) {
    text.clear();
    const bool standardInput = input == "-";
    std::optional<FileReadFailure> failure;
    if (standardInput) {
        const std::error_code error = readWholeStream(stdin, text, limits.largest);
        if (error == std::errc::file_too_large) {
            failure = FileReadFailure{FileReadError::TooLarge, {}, 0};
        } else if (error) {
            failure = FileReadFailure{FileReadError::Unreadable, error, 0};
        } else if (const std::size_t line = firstLongLine(text, limits.longestLine)) {
            failure = FileReadFailure{FileReadError::LineTooLong, {}, line};
        }
    } else {
        failure = readWholeFile(utf8Path(input), text, limits);
    }
    if (!failure) {
        return true;
    }
    text.clear();
    const std::string name =
        standardInput ? cliText(CliText::StandardInput, language) : shownText(input);
    err << "tesmara-cli " << command << ": "
        << cliText(CliText::CannotRead, language,
                   {name, readFailureText(*failure, limits, language)})
        << "\n";
    return false;
}

}  // namespace tesmara::cli
