/*
 * Runs the check and expand commands, which share one order: parse the arguments by the option
 * table, read the program, load the tool table, then act. A usage error returns kUsage before any
 * file is touched, and a failed read or load returns kFailure. check also loads a machine profile,
 * runs the program timed on the centre line and reports as JSON or text. expand compiles the text
 * once and runs it first to find errors, then again with a writer for its moves.
 */
#include <optional>
#include <vector>

#include "app/timed_check.hpp"
#include "check/check.hpp"
#include "machine/cycle_time.hpp"
#include "machine/cycle_time_text.hpp"
#include "sim/simulation.hpp"

#include "check/report.hpp"
#include "cli/check_args.hpp"
#include "cli/cli.hpp"
#include "cli/cli_text.hpp"

namespace tesmara::cli {

int checkCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CheckArgs parsed;
    std::string text;
    if (!parseCheckArgs(Command::Check, args, parsed, err)) {
        return kUsage;
    }
    // The reads run left to right and stop at the first failure, because || short-circuits, so a
    // missing program is told before a bad tool table or machine profile.
    if (!readInput("check", parsed.input, text, err, parsed.language) ||
        !loadToolTable("check", parsed, err) || !loadMachineProfile("check", parsed, err)) {
        return kFailure;
    }
    CycleTime machineTime;
    const check::CheckResult result = checkTimedOnCentre(
        text, parsed.options, parsed.profile, sim::standInTool(std::nullopt), machineTime);
    // time is empty when knownCycleTime finds no cycle time for this result; JSON then gets the
    // literal null and the text report gets no cycle-time line.
    const std::optional<CycleTime> time = knownCycleTime(result, machineTime);
    if (parsed.json) {
        out << check::jsonReport(result, parsed.options, parsed.language,
                                 time ? cycleTimeJson(*time) : "null");
    } else {
        std::vector<std::string> lines;
        if (time) {
            lines.push_back(cycleTimeLine(*time, parsed.machine, parsed.language));
        }
        out << check::textReport(result, parsed.options, parsed.language, lines);
    }
    // The exit status follows only the report's errors, in text and JSON alike.
    return result.hasError() ? kFailure : kOk;
}

// The program is run twice: once to find its errors, and only when it has none
// again to write its moves as they come, so that a faulty program writes
// nothing. Standard output gets them piece by piece; a file is replaced whole.
int expandCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CheckArgs parsed;
    std::string text;
    if (!parseCheckArgs(Command::Expand, args, parsed, err)) {
        return kUsage;
    }
    if (!readInput("expand", parsed.input, text, err, parsed.language) ||
        !loadToolTable("expand", parsed, err)) {
        return kFailure;
    }
    // Compiled once, so both runs below work on the same compiled program.
    const check::CompiledText compiled = check::compileText(text);
    const check::CheckResult result = check::run(compiled, parsed.options);
    if (result.hasError()) {
        err << "tesmara-cli expand: " << cliText(CliText::ExpandHasErrors, parsed.language) << "\n"
            << check::textReport(result, parsed.options, parsed.language);
        return kFailure;
    }
    // With --centre-line, a D register without a radius in the tool table stops expand before
    // anything is written; only the first such register is named.
    if (parsed.options.centreLine && !result.summary.registersWithoutRadius.empty()) {
        err << "tesmara-cli expand: "
            << cliText(CliText::ExpandNoRadius, parsed.language,
                       {parsed.toolTable,
                        std::to_string(result.summary.registersWithoutRadius.front())})
            << "\n";
        return kFailure;
    }
    std::string whole;
    // A copy, so that the first run's options stay without a writer.
    check::CheckOptions streaming = parsed.options;
    if (parsed.output.empty()) {
        // Standard output gets each piece as it comes.
        streaming.expandTo = [&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        };
    } else {
        // For a file, the pieces are gathered and emit replaces the file with them at the end.
        streaming.expandTo = [&whole](std::string_view piece) { whole.append(piece); };
    }
    // Its result is not looked at: the first run found no error.
    check::run(compiled, streaming);
    return parsed.output.empty() ? kOk : emit(whole, parsed.output, parsed.language, out, err);
}

}  // namespace tesmara::cli
