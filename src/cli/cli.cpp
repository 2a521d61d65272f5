/*
 * Dispatches one command line to its command and holds the two helpers commands end with. run
 * takes the language from the whole line first, then matches help, version, list, or a name in its
 * command table, and passes the rest of the line on. emit writes bytes to a file atomically or to
 * standard output, and finishOutput turns a standard output that failed into a failing status with
 * its reason.
 */
#include "cli/cli.hpp"

#include <cerrno>
#include <string>

#include "cli/cli_text.hpp"
#include "cli/locale_language.hpp"
#include "cli/options.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"

namespace tesmara::cli {

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // Chosen before anything else, so help and the unknown-command message are already in it.
    const Language language = chosenLanguage(args);
    // No command: help goes to err with kUsage, while an asked-for --help goes to out with kOk.
    if (args.empty()) {
        err << helpText(language);
        return kUsage;
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h") {
        out << helpText(language);
        return kOk;
    }
    if (command == "--version") {
        out << versionText();
        return kOk;
    }
    const auto rest = args.subspan(1);
    if (command == "list") {
        return listCommand(rest, out, err);
    }
    struct Command {
        std::string_view name;
        int (*handler)(std::span<const std::string_view>, std::ostream&, std::ostream&);
    };
    constexpr Command kCommands[] = {
        {"generate", generateCommand}, {"check", checkCommand},       {"expand", expandCommand},
        {"plot", plotCommand},         {"simulate", simulateCommand}, {"sheet", sheetCommand},
        {"send", sendCommand},         {"receive", receiveCommand},   {"dnc", dncCommand},
        {"card", cardCommand},
    };
    // The names are distinct, so the first match is the only one.
    for (const Command& c : kCommands) {
        if (command == c.name) {
            return c.handler(rest, out, err);
        }
    }
    err << "tesmara-cli: " << usageText(UsageText::UnknownCommand, language, {std::string(command)})
        << "\n"
        << helpText(language);
    return kUsage;
}

int finishOutput(int status, Language language, std::ostream& out, std::ostream& err) {
    if (out) {
        // errno is cleared so that a nonzero value after a failing flush comes from that flush.
        errno = 0;
        out.flush();
    }
    // Checked again after flushing: a stream that failed now or before makes the command fail,
    // whatever status it had.
    if (out) {
        return status;
    }
    // When errno stays 0 the reason is the generic WriteError text.
    const int error = errno;
    const std::string reason =
        error != 0 ? systemReason(std::error_code(error, std::generic_category()), language)
                   : cliText(CliText::WriteError, language);
    err << "tesmara-cli: "
        << cliText(CliText::CannotWrite, language,
                   {cliText(CliText::StandardOutput, language), reason})
        << "\n";
    return kFailure;
}

int emit(std::string_view bytes, std::string_view path, Language language, std::ostream& out,
         std::ostream& err) {
    if (path.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return kOk;  // finishOutput tells when standard output failed
    }
    // The file is replaced whole; on failure its path and the reason are told and nothing else is
    // written.
    if (const auto failure = writeFileAtomically(utf8Path(path), bytes)) {
        err << "tesmara-cli: "
            << cliText(CliText::CannotWrite, language,
                       {shownText(path), failureReason(*failure, language)})
            << "\n";
        return kFailure;
    }
    return kOk;
}

}  // namespace tesmara::cli
