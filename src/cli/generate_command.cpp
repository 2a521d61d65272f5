/*
 * Implements list and generate. generate takes everything before --simulate as its own, reads
 * those arguments by the option table into GenerateArgs, and keeps field words, next-hole and hole
 * options as one ordered list. applyWords then plays that list into the field values and the
 * multi-hole state, so the order of words decides which values each hole gets. The program is
 * generated from the result and either handed to the simulation, with the arguments after
 * --simulate, or emitted to the output path or standard output.
 */
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/output.hpp"
#include "cli/cli.hpp"
#include "cli/hole_words.hpp"
#include "cli/locale_language.hpp"
#include "cli/options.hpp"
#include "cli/simulate.hpp"
#include "files/system_text.hpp"
#include "operations/catalog.hpp"
#include "program/text.hpp"

namespace tesmara::cli {

namespace {

// Not an option, so it reaches applyWords as a plain word.
constexpr std::string_view kNextHole = "next-hole";
constexpr std::string_view kPrefix = "tesmara-cli generate: ";

// op stays null until parseArgs finds the operation; the locale language is overwritten by the
// line's chosen language in parseArgs.
struct GenerateArgs {
    const Operation* op = nullptr;
    bool header = false;
    bool trailer = false;
    bool file = false;
    std::string outputPath;
    GlobalSettings settings;
    Language language = localeLanguage();
    // FIELD=TEXT, next-hole and the options that add holes, in order.
    std::vector<std::variant<std::string_view, HoleWord>> words;
};

// The catalog ids joined by ", " in catalog order, for usage messages.
std::string operationIds() {
    std::string ids;
    for (const Operation* op : catalog()) {
        ids += ids.empty() ? "" : ", ";
        ids += op->id;
    }
    return ids;
}

// The operation's field names joined by ", ", in its own order, for usage messages.
std::string fieldNames(const Operation& op) {
    std::string names;
    for (const Field& f : op.fields) {
        names += names.empty() ? "" : ", ";
        names += f.name;
    }
    return names;
}

// A generate option with its value; false when it is refused.
bool takeOption(std::string_view arg, std::string_view value, GenerateArgs& parsed,
                std::ostream& err) {
    // An option holeWordKind knows adds a hole word with its value and no diameter yet.
    if (const auto holeWord = holeWordKind(arg)) {
        parsed.words.emplace_back(HoleWord{*holeWord, std::string(value), {}});
    } else if (arg == "--diameter") {
        // --diameter belongs to the word just before it, which must be a Dxf hole word still
        // without a diameter; before any word, or after a field word, it is refused.
        auto* dxf = parsed.words.empty() ? nullptr : std::get_if<HoleWord>(&parsed.words.back());
        if (dxf == nullptr || dxf->kind != HoleWord::Kind::Dxf || dxf->diameter) {
            err << kPrefix << usageText(UsageText::DiameterAfterDxf, parsed.language) << "\n";
            return false;
        }
        dxf->diameter = std::string(value);
    } else if (arg == "--lang") {
        const std::optional<Language> language = languageOption(value);
        if (!language) {
            err << kPrefix << usageText(UsageText::LangValue, parsed.language, {shownPiece(value)})
                << "\n";
            return false;
        }
        parsed.language = *language;
    } else if (arg == "--header" || arg == "--trailer" || arg == "--file") {
        (arg == "--header"    ? parsed.header
         : arg == "--trailer" ? parsed.trailer
                              : parsed.file) = true;
    } else if (arg == "--safe-height") {
        // As confirmed in the settings window.
        parsed.settings.safeHeight = ensureDecimalPoint(value);
    } else if (arg == "--work-offset") {
        parsed.settings.workOffset = std::string(value);
    } else {
        // Any option not matched above sets the output path.
        parsed.outputPath = std::string(value);
    }
    return true;
}

// Reads the options by the option table; every other argument is a word.
bool parseArgs(std::span<const std::string_view> args, GenerateArgs& parsed, std::ostream& err) {
    // Taken from the whole line first, so errors before --lang is read are already in that
    // language.
    parsed.language = chosenLanguage(args);
    if (args.empty()) {
        err << kPrefix << usageText(UsageText::NameOperation, parsed.language, {operationIds()})
            << "\n";
        return false;
    }
    // The first argument must be an operation id from the catalog.
    parsed.op = findOperation(args[0]);
    if (parsed.op == nullptr) {
        err << kPrefix
            << usageText(UsageText::UnknownOperation, parsed.language,
                         {std::string(args[0]), operationIds()})
            << "\n";
        return false;
    }
    const auto read =
        readArguments(Command::Generate, args.subspan(1), parsed.language, kPrefix, err);
    if (!read) {
        return false;
    }
    for (const CliArgument& argument : *read) {
        if (argument.option == nullptr) {
            // in_place_index<0> stores the text as the string_view alternative; it views the
            // caller's arguments, which last through generateCommand.
            parsed.words.emplace_back(std::in_place_index<0>, argument.text);
        } else if (!takeOption(argument.option->name, argument.text, parsed, err)) {
            return false;
        }
    }
    return true;
}

// Applies the words in order, as the operator would type and press "下一孔".
bool applyWords(const GenerateArgs& parsed, FieldValues& fields, MultiHoleState& holes,
                std::ostream& err) {
    const Operation& op = *parsed.op;
    for (const auto& step : parsed.words) {
        if (const auto* holeWord = std::get_if<HoleWord>(&step)) {
            if (!applyHoleWord(*holeWord, op, fields, holes, parsed.language, err)) {
                return false;
            }
            continue;
        }
        const std::string_view word = std::get<std::string_view>(step);
        // next-hole on an operation with no multi-hole part is refused.
        if (word == kNextHole) {
            if (op.multiHole == nullptr) {
                err << kPrefix
                    << usageText(UsageText::NextHoleSingle, parsed.language, {std::string(op.id)})
                    << "\n";
                return false;
            }
            // Given the fields as the words before it set them.
            addHole(holes, *op.multiHole, fields);
            continue;
        }
        // Split at the first '=', so "N=1=2" gives the name N and the value "1=2".
        const auto equals = word.find('=');
        if (equals == std::string_view::npos) {
            err << kPrefix
                << usageText(op.multiHole ? UsageText::NotFieldTextOrNext : UsageText::NotFieldText,
                             parsed.language,
                             {std::string(word), std::string(op.id), fieldNames(op)})
                << "\n";
            return false;
        }
        const std::string_view name = word.substr(0, equals);
        if (findField(op, name) == nullptr) {
            err << kPrefix
                << usageText(UsageText::NoSuchField, parsed.language,
                             {std::string(op.id), std::string(name), fieldNames(op)})
                << "\n";
            return false;
        }
        // A field named twice keeps the later value.
        fields[std::string(name)] = std::string(word.substr(equals + 1));
    }
    return true;
}

}  // namespace

int listCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // list takes no arguments; any gives kUsage.
    if (!args.empty()) {
        err << "tesmara-cli list: " << usageText(UsageText::NoArguments, chosenLanguage(args))
            << "\n";
        return kUsage;
    }
    for (const Operation* op : catalog()) {
        // One line per operation: id, tab, title, tab, then the field names separated by spaces.
        out << op->id << "\t" << op->title << "\t";
        for (std::size_t i = 0; i < op->fields.size(); ++i) {
            out << (i ? " " : "") << op->fields[i].name;
        }
        out << "\n";
    }
    return kOk;
}

int generateCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    GenerateArgs parsed;
    FieldValues fields;
    MultiHoleState holes;
    // Everything after --simulate is the simulation's.
    const auto simulate = std::find(args.begin(), args.end(), "--simulate");
    // own is every argument before --simulate, or all of them when it is absent.
    const auto own = args.first(static_cast<std::size_t>(simulate - args.begin()));
    // Failing to parse or to apply the words are both usage errors, and nothing is generated.
    if (!parseArgs(own, parsed, err) || !applyWords(parsed, fields, holes, err)) {
        return kUsage;
    }
    const Operation& op = *parsed.op;
    const std::string program = generateOperation(op, fields, parsed.settings, parsed.header,
                                                  parsed.trailer, holes.values());
    const std::string saved = savedFileBytes(op, program, fields, parsed.settings);
    // --file chooses the saved-file bytes over the bare program.
    const std::string bytes = parsed.file ? saved : program;
    if (simulate != args.end()) {
        // Simulated as saved, with a multi-hole operation's subprogram, and
        // told in the lines of the program these words print.
        return simulateGenerated(saved, bytes, formIntent(op, fields, holes.holes),
                                 {simulate + 1, args.end()}, out, err);
    }
    // The bytes a saved program has, also on standard output (redirected into a file).
    return emit(fileBytes(bytes), parsed.outputPath, parsed.language, out, err);
}

}  // namespace tesmara::cli
