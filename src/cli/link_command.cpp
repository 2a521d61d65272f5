// send, receive, dnc and card: programs to and from the machine.
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <variant>

#include "base/number_read.hpp"
#include "check/check.hpp"
#include "check/report.hpp"
#include "cli/check_args.hpp"
#include "cli/cli.hpp"
#include "cli/cli_text.hpp"
#include "cli/locale_language.hpp"
#include "cli/options.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "link/card_file.hpp"
#include "link/link_text.hpp"
#include "link/restart.hpp"
#include "link/serial_port.hpp"
#include "link/transfer.hpp"

namespace tesmara::cli {

namespace {

using link::LinkText;
using link::linkText;

// An upper bound of one hour. Receive turns it into milliseconds, so at most 3600 * 1000 =
// 3600000.
constexpr int kMaxTimeout = 3600;  // seconds
// 1 << 30 KB, which is 1073741824 KB. Times 1024 it still fits easily in 64 bits.
constexpr std::uint64_t kMaxMemoryKb = 1u << 30;
constexpr std::uint64_t kMaxBlock = 1000000000000;  // beyond any program

// What the link commands take from their command line.
struct LinkArgs {
    std::string input;   // the program sent, dnc's or card's file
    std::string output;  // -o: the received program's file, the card's folder
    // Starts from the iso-7e2 preset, the default --help names. A --preset option later replaces
    // these settings whole.
    link::LinkSettings settings = link::findPreset("iso-7e2")->settings;
    Language language = Language::English;
    bool force = false;
    int timeout = 60;  // seconds
    // Block 1 means the program is sent from its start.
    std::uint64_t fromBlock = 1;
    bool restartHeader = false;
    const link::CardFamily* family = nullptr;
    // Stays 0 unless --memory gives a value from 1 to kMaxMemoryKb.
    std::uint64_t memoryKb = 0;
};

// Joins the `name` of each item with ", ", for messages that list the accepted values.
template <class T>
std::string choices(std::span<const T> items) {
    std::string out;
    for (const T& item : items) {
        out += (out.empty() ? "" : ", ") + std::string(item.name);
    }
    return out;
}

// Accepts a whole number in [least, most], bounds included. With least 1, "0" gives nothing, and
// so does any text wholeNumber refuses.
std::optional<std::uint64_t> countValue(std::string_view text, std::uint64_t least,
                                        std::uint64_t most) {
    const std::optional<std::uint64_t> value = wholeNumber<std::uint64_t>(text);
    return value && *value >= least && *value <= most ? value : std::nullopt;
}

// The settings' own options apply over the preset, whatever their order.
class LinkParser {
public:
    explicit LinkParser(LinkArgs& parsed) : parsed_(parsed) {}

    // What the value should have been; empty when it is taken.
    std::string take(std::string_view name, std::string_view value) {
        // The refusal texts are written in the language already chosen from the command line.
        const Language l = parsed_.language;
        const auto oneOf = [&](std::string_view values) {
            return linkText(LinkText::TakesOneOf, l, {std::string(values)});
        };
        const auto count = [&](std::uint64_t least, std::uint64_t most) {
            return linkText(LinkText::TakesCount, l, {std::to_string(least), std::to_string(most)});
        };
        using S = link::LinkSettings;
        // The port is held aside rather than written into the settings, because a later --preset
        // would replace it. finish puts it back last.
        if (name == "--port") {
            port_ = std::string(value);
        } else if (name == "--preset") {
            const link::LinkPreset* preset = link::findPreset(value);
            if (preset == nullptr) {
                return oneOf(choices(link::linkPresets()));
            }
            // A preset replaces the settings at once. The individual setting options are queued
            // and applied after, in finish, so "--baud 9600 --preset pc-8n1" still ends with 9600
            // baud. When --preset is given twice, the last one wins.
            parsed_.settings = preset->settings;
        } else if (name == "--baud") {
            return set(link::baudValue(value), &S::baud, [&] {
                std::string bauds;
                for (const int b : link::baudRates()) {
                    bauds += (bauds.empty() ? "" : ", ") + std::to_string(b);
                }
                return oneOf(bauds);
            });
        } else if (name == "--data-bits") {
            return set(link::dataBitsValue(value), &S::dataBits, [&] { return oneOf("7, 8"); });
        } else if (name == "--parity") {
            return set(link::parityValue(value), &S::parity,
                       [&] { return oneOf("none, even, odd"); });
        } else if (name == "--stop-bits") {
            return set(link::stopBitsValue(value), &S::stopBits, [&] { return oneOf("1, 2"); });
        } else if (name == "--flow") {
            return set(link::flowValue(value), &S::flow, [&] { return oneOf("xon, rts, none"); });
        } else if (name == "--eob") {
            return set(link::lineEndValue(value), &S::lineEnd,
                       [&] { return oneOf("lf, crlf, crcrlf"); });
        } else if (name == "--feed") {
            // The count of NUL characters is limited to link::kMaxFeed before it is narrowed to
            // int.
            const auto feed = countValue(value, 0, link::kMaxFeed);
            return set(feed ? std::optional(static_cast<int>(*feed)) : std::nullopt, &S::feed,
                       [&] { return count(0, link::kMaxFeed); });
        } else if (name == "--no-percent") {
            // The flags are queued too, so a preset given after them cannot undo them.
            later_.push_back([](link::LinkSettings& t) { t.percent = false; });
        } else if (name == "--strip-comments") {
            later_.push_back([](link::LinkSettings& t) { t.stripComments = true; });
        } else if (name == "--upper-case") {
            later_.push_back([](link::LinkSettings& t) { t.upperCase = true; });
        } else if (name == "--force") {
            parsed_.force = true;
        } else if (name == "--restart-header") {
            parsed_.restartHeader = true;
        } else if (name == "--timeout") {
            const auto seconds = countValue(value, 1, kMaxTimeout);
            // A refused value leaves 0 here. That value is never used, because parseLinkArgs stops
            // at the first refusal.
            parsed_.timeout = static_cast<int>(seconds.value_or(0));
            return seconds ? "" : count(1, kMaxTimeout);
        } else if (name == "--from-block") {
            const auto block = countValue(value, 1, kMaxBlock);
            parsed_.fromBlock = block.value_or(1);
            return block ? "" : count(1, kMaxBlock);
        } else if (name == "--family") {
            parsed_.family = link::findCardFamily(value);
            return parsed_.family ? "" : oneOf(choices(link::cardFamilies()));
        } else if (name == "--memory") {
            const auto kb = countValue(value, 1, kMaxMemoryKb);
            parsed_.memoryKb = kb.value_or(0);
            return kb ? "" : count(1, kMaxMemoryKb);
        } else if (name == "-o") {
            parsed_.output = std::string(value);
        }
        // Names not listed here are taken with no change. parseLinkArgs keeps --lang out, since
        // the language was chosen before parsing.
        return {};
    }

    // The preset with the options over it.
    void finish() {
        for (const auto& apply : later_) {
            // Applied in the order typed, so a setting given twice keeps its last value.
            apply(parsed_.settings);
        }
        // Set after the queued options, so the port survives any preset.
        parsed_.settings.port = port_;
    }

private:
    template <class T, class Told>
    std::string set(std::optional<T> value, T link::LinkSettings::*field, Told told) {
        if (!value) {
            return told();
        }
        later_.push_back([field, v = *value](link::LinkSettings& t) { t.*field = v; });
        return {};
    }

    LinkArgs& parsed_;
    std::string port_;
    std::vector<std::function<void(link::LinkSettings&)>> later_;
};

// The options `command` takes by the option table, and one file when it
// takes one; the problem told, in the chosen language, on failure.
bool parseLinkArgs(Command command, std::span<const std::string_view> args, LinkArgs& parsed,
                   std::ostream& err) {
    // For example, "tesmara-cli send: ", put before every message of this command.
    const std::string prefix = "tesmara-cli " + std::string(commandName(command)) + ": ";
    // The language is found before any other parsing, so even readArguments' own errors are
    // written in it.
    parsed.language = chosenLanguage(args);
    const Language l = parsed.language;
    // Receive takes no FILE argument, so a plain argument there is reported as an unknown option.
    const bool takesFile = command != Command::Receive;
    LinkParser parser(parsed);
    const auto read = readArguments(command, args, l, prefix, err);
    if (!read) {
        return false;
    }
    bool haveInput = false;
    for (const CliArgument& argument : *read) {
        // For an option this is its name, and `argument.text` holds its value. For a plain
        // argument it is the text itself.
        const std::string_view arg = argument.option ? argument.option->name : argument.text;
        if (argument.option != nullptr) {
            const std::string refused = arg == "--lang" ? "" : parser.take(arg, argument.text);
            if (!refused.empty()) {
                err << prefix
                    << usageText(UsageText::ValueRefused, l,
                                 {std::string(arg), refused, shownPiece(argument.text)})
                    << "\n";
                return false;
            }
        } else if (!takesFile) {
            err << prefix
                << usageText(UsageText::UnknownOption, l, {shownText(arg), optionList(command)})
                << "\n";
            return false;
        } else if (haveInput) {
            err << prefix << usageText(UsageText::OneFile, l, {shownText(arg)}) << "\n";
            return false;
        } else {
            parsed.input = std::string(arg);
            haveInput = true;
        }
    }
    // Must run before the port test below, since the port reaches `settings` only here.
    parser.finish();
    if (takesFile && !haveInput) {
        err << prefix << usageText(UsageText::NameFile, l) << "\n";
        return false;
    }
    // Card writes to a folder and never opens a port, so it returns before the port is required.
    if (command == Command::Card) {
        if (parsed.family == nullptr) {
            err << prefix
                << usageText(
                       UsageText::ValueRefused, l,
                       {"--family",
                        linkText(LinkText::TakesOneOf, l, {choices(link::cardFamilies())}), ""})
                << "\n";
            return false;
        }
        if (parsed.output.empty()) {
            err << prefix << linkText(LinkText::NeedsFolder, l) << "\n";
            return false;
        }
        return true;
    }
    // Send, dnc and receive all need --port, whatever the preset.
    if (parsed.settings.port.empty()) {
        err << prefix << linkText(LinkText::NeedsPort, l) << "\n";
        return false;
    }
    if (command == Command::Receive && parsed.output.empty()) {
        err << prefix << linkText(LinkText::NeedsOutput, l) << "\n";
        return false;
    }
    return true;
}

std::unique_ptr<link::SerialPort> openPort(std::string_view command, const LinkArgs& parsed,
                                           std::ostream& err) {
    auto opened = link::openSerialPort(parsed.settings);
    // openSerialPort gives either a failure to report or an open port. The failure is written with
    // the settings in use and null is returned.
    if (auto* failure = std::get_if<link::PortFailure>(&opened)) {
        err << "tesmara-cli " << command << ": "
            << link::portFailureText(*failure, parsed.settings, parsed.language) << "\n";
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<link::SerialPort>>(opened));
}

// The block counter on the error stream, at most once a second.
link::ProgressReport counter(std::string_view command, Language language, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    // `next` starts one second ahead, so the first report comes at least a second into the
    // transfer. `err` is held by reference and `command` as a view, so both must outlive the
    // callback. The callers pass string literals.
    return [command, language, &err, next = Clock::now() + std::chrono::seconds(1)](
               const link::TransferProgress& p) mutable {
        if (Clock::now() < next) {
            return;
        }
        next = Clock::now() + std::chrono::seconds(1);
        err << "tesmara-cli " << command << ": "
            << linkText(LinkText::Sending, language,
                        {std::to_string(p.block), std::to_string(p.bytes)})
            << "\n";
    };
}

int stream(std::string_view command, const LinkArgs& parsed, std::istream& program,
           std::ostream& err, std::span<const std::string> header = {}) {
    const auto port = openPort(command, parsed, err);
    if (!port) {
        return kFailure;
    }
    // Const and set to false, so this flag stays false for the whole transfer.
    const std::atomic<bool> goOn{false};
    const link::TransferResult r =
        link::sendProgram(*port, program, parsed.settings, parsed.fromBlock,
                          counter(command, parsed.language, err), goOn, header);
    // The prefix is written before the outcome is known. Each branch below completes the line.
    err << "tesmara-cli " << command << ": ";
    if (r.outcome != link::Outcome::Done) {
        // The file and starting block are passed along for the failure message.
        link::TransferAsked asked;
        asked.file = parsed.input;
        asked.fromBlock = parsed.fromBlock;
        err << link::transferText(r, parsed.settings, asked, parsed.language) << "\n";
        return kFailure;
    }
    err << linkText(LinkText::Sent, parsed.language,
                    {std::to_string(r.progress.block), std::to_string(r.progress.bytes),
                     parsed.settings.port})
        << "\n";
    return kOk;
}

}  // namespace

// The program is checked first: one with errors goes only with --force.
int sendCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    LinkArgs parsed;
    if (!parseLinkArgs(Command::Send, args, parsed, err)) {
        return kUsage;
    }
    std::string text;
    if (!readInput("send", parsed.input, text, err, parsed.language)) {
        return kFailure;
    }
    const check::CheckOptions options;
    const check::CheckResult checked = check::checkProgram(text, options);
    // The check uses default options. A program with errors is sent only with --force. Otherwise
    // the report goes to `out` and the refusal to `err`.
    if (checked.hasError() && !parsed.force) {
        out << check::textReport(checked, options, parsed.language, {});
        err << "tesmara-cli send: "
            << linkText(LinkText::CheckErrors, parsed.language, {parsed.input}) << "\n";
        return kFailure;
    }
    // Send has already read the whole program into `text`, so it streams from memory. Dnc streams
    // from the file instead.
    std::istringstream program(text);
    return stream("send", parsed, program, err);
}

// The program is read as it goes, never whole: it may be larger than memory.
int dncCommand(std::span<const std::string_view> args, std::ostream&, std::ostream& err) {
    LinkArgs parsed;
    if (!parseLinkArgs(Command::Dnc, args, parsed, err)) {
        return kUsage;
    }
    // Opened in binary mode so the program's bytes go out unchanged.
    std::ifstream program(utf8Path(parsed.input), std::ios::binary);
    if (!program) {
        // errno is read right after the failed open, before any other call can change it.
        const std::error_code error(errno, std::generic_category());
        err << "tesmara-cli dnc: "
            << cliText(CliText::CannotRead, parsed.language,
                       {parsed.input, systemReason(error, parsed.language)})
            << "\n";
        return kFailure;
    }
    std::vector<std::string> header;
    // The header applies only with --restart-header and a --from-block above 1. With block 1 the
    // whole program is sent and there is nothing before it.
    if (parsed.restartHeader && parsed.fromBlock > 1) {
        // A second stream scans the blocks before fromBlock, so `program` still stands at its
        // start for the transfer.
        std::ifstream before(utf8Path(parsed.input), std::ios::binary);
        const link::RestartHeader restart =
            link::restartHeader(before, parsed.settings, parsed.fromBlock);
        // A nonzero unknownAt stops the command before anything is sent, and the message reports
        // it together with the file and the block asked for.
        if (restart.unknownAt > 0) {
            err << "tesmara-cli dnc: "
                << linkText(LinkText::RestartUnknown, parsed.language,
                            {parsed.input, std::to_string(restart.unknownAt),
                             std::to_string(parsed.fromBlock)})
                << "\n";
            return kFailure;
        }
        header = restart.blocks;
        std::string shown;
        for (const std::string& block : header) {
            // Joins the blocks for display only. For example, "T1 M6" and "G54" show as "T1 M6 /
            // G54".
            shown += (shown.empty() ? "" : " / ") + block;
        }
        err << "tesmara-cli dnc: "
            << linkText(LinkText::RestartHeader, parsed.language,
                        {std::to_string(parsed.fromBlock), shown})
            << "\n";
    }
    return stream("dnc", parsed, program, err, header);
}

// What arrives is saved whole or not at all, then checked like `check` would.
int receiveCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    LinkArgs parsed;
    if (!parseLinkArgs(Command::Receive, args, parsed, err)) {
        return kUsage;
    }
    const auto port = openPort("receive", parsed, err);
    if (!port) {
        return kFailure;
    }
    link::TransferAsked asked;
    asked.file = parsed.output;
    // --timeout is in seconds and the limit in milliseconds, so the default 60 becomes 60000.
    asked.limits.firstByteMs = parsed.timeout * 1000;
    const std::atomic<bool> goOn{false};
    // No progress callback is given, so receive prints no counter while it waits.
    const link::Received got =
        link::receiveProgram(*port, parsed.settings, asked.limits, nullptr, goOn);
    if (got.result.outcome != link::Outcome::Done) {
        err << "tesmara-cli receive: "
            << link::transferText(got.result, parsed.settings, asked, parsed.language) << "\n";
        return kFailure;
    }
    // The program is written before it is checked, so a program with errors is still kept. The
    // check decides only the exit status.
    if (emit(got.program, parsed.output, parsed.language, out, err) != kOk) {
        return kFailure;
    }
    err << "tesmara-cli receive: "
        << linkText(
               LinkText::Received, parsed.language,
               {std::to_string(got.result.progress.block),
                std::to_string(got.result.progress.bytes), parsed.settings.port, parsed.output})
        << "\n";
    const check::CheckOptions options;
    const check::CheckResult checked = check::checkProgram(got.program, options);
    out << check::textReport(checked, options, parsed.language, {});
    // A successful receive still returns kFailure when the received program has errors.
    return checked.hasError() ? kFailure : kOk;
}

// One file in the folder, named and framed for the control family.
int cardCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    LinkArgs parsed;
    if (!parseLinkArgs(Command::Card, args, parsed, err)) {
        return kUsage;
    }
    std::string text;
    if (!readInput("card", parsed.input, text, err, parsed.language)) {
        return kFailure;
    }
    // Kilobytes become bytes, for example 64 becomes 65536. Without --memory this is 0.
    const auto file = link::cardFile(text, *parsed.family, parsed.memoryKb * 1024);
    if (const auto* refusal = std::get_if<link::CardRefusal>(&file)) {
        err << "tesmara-cli card: "
            << link::cardRefusalText(*refusal, *parsed.family, parsed.input, parsed.language)
            << "\n";
        return kFailure;
    }
    const link::CardFile& card = std::get<link::CardFile>(file);
    // The file name comes from the card family's rules and is joined to the -o folder with "/".
    const std::string path = parsed.output + "/" + card.name;
    if (emit(card.bytes, path, parsed.language, out, err) != kOk) {
        return kFailure;
    }
    err << "tesmara-cli card: " << linkText(LinkText::CardWritten, parsed.language, {path}) << "\n";
    return kOk;
}

}  // namespace tesmara::cli
