/*
 * Draws a checked program as a 900 by 900 picture, SVG or PNG as the output name's extension says.
 * After the arguments parse and the output type passes its checks, it reads the program, tool
 * table and machine profile, then runs the timed check. The scene gets the cycle time only when
 * knownCycleTime gives one. A program with errors still gets its picture written, but the command
 * then prints the report and returns kFailure.
 */
#include "app/output.hpp"
#include "app/timed_check.hpp"
#include "check/check.hpp"
#include "check/plot.hpp"
#include "check/report.hpp"
#include "cli/check_args.hpp"
#include "cli/cli.hpp"
#include "cli/cli_text.hpp"
#include "cli/png.hpp"
#include "machine/cycle_time.hpp"
#include "machine/cycle_time_text.hpp"
#include "sim/simulation.hpp"

namespace tesmara::cli {

namespace {

constexpr double kWidth = 900.0;
constexpr double kHeight = 900.0;

}  // namespace

int plotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CheckArgs parsed;
    if (!parseCheckArgs(Command::Plot, args, parsed, err)) {
        return kUsage;
    }
    // The extension is matched ignoring case, so "PART.SVG" counts; a name ending in neither is a
    // usage error raised before any file is read.
    const bool svg = endsWithIgnoringCase(parsed.output, ".svg");
    const bool png = endsWithIgnoringCase(parsed.output, ".png");
    if (!svg && !png) {
        err << "tesmara-cli plot: " << usageText(UsageText::PlotOutput, parsed.language) << "\n";
        return kUsage;
    }
    if (png && !pngSupported()) {
        err << "tesmara-cli plot: " << usageText(UsageText::PlotSvgOnly, parsed.language) << "\n";
        return kUsage;
    }
    std::string text;
    if (!readInput("plot", parsed.input, text, err, parsed.language) ||
        !loadToolTable("plot", parsed, err) || !loadMachineProfile("plot", parsed, err)) {
        return kFailure;
    }
    CycleTime machine;
    const check::CheckResult result = checkTimedOnCentre(text, parsed.options, parsed.profile,
                                                         sim::standInTool(std::nullopt), machine);
    const std::optional<CycleTime> time = knownCycleTime(result, machine);
    const check::PlotScene scene =
        check::buildScene(result, kWidth, kHeight, parsed.language,
                          time ? std::optional(time->total()) : std::nullopt);
    // An empty picture is reported as the PNG failure whichever renderer produced it.
    const std::string picture = svg ? check::renderSvg(scene) : renderPng(scene);
    if (picture.empty()) {
        err << "tesmara-cli plot: " << usageText(UsageText::PlotPngFailed, parsed.language) << "\n";
        return kFailure;
    }
    // The picture is emitted before the error check, so a faulty program is still plotted; emit's
    // status is returned only when the check found no error.
    const int status = emit(picture, parsed.output, parsed.language, out, err);
    if (result.hasError()) {
        err << "tesmara-cli plot: " << cliText(CliText::PlotHasErrors, parsed.language) << "\n"
            << check::textReport(result, parsed.options, parsed.language);
        return kFailure;
    }
    return status;
}

}  // namespace tesmara::cli
