/*
 * Carries out the simulate command. simulateCommand parses the shared check arguments, then
 * takeSimOptions fills the SimOptions and RunView from them; the program text and tool table are
 * read next. When --to-block or --vars is given, the program is run once for the variables view
 * and its block becomes untilBlock. simulateProgram then records the moves, simulates them into a
 * height field and measures the part against the form. It prints a text or JSON report and can
 * write the part as PNG or STL.
 */
#include <algorithm>
#include <cmath>

#include "app/output.hpp"
#include "base/number_read.hpp"
#include "check/report.hpp"
#include "cli/cli.hpp"
#include "cli/png.hpp"
#include "cli/simulate.hpp"
#include "cli/variables_report.hpp"
#include "sim/export.hpp"
#include "sim/report.hpp"

namespace tesmara::cli {

namespace {

constexpr double kMaxLength = 1e5;  // mm: beyond it a value is a typing slip
constexpr double kFinestCell = 0.001;

// Reads values.size() comma-separated numbers in order, and the last one is read from all the text
// that remains. Fewer commas than needed makes find return npos, which refuses the input. With one
// value, as for --cell "0.5", comma is text.size(), so the whole text is read as that value.
bool parseNumbers(std::string_view text, std::span<double> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = i + 1 < values.size() ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return false;
        }
        const std::optional<double> value = finiteNumber(text.substr(0, comma));
        if (!value || std::fabs(*value) > kMaxLength) {
            return false;
        }
        values[i] = *value;
        // After the last value comma equals text.size(), so comma + 1 would run past the end; the
        // min clamps it to the size.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return true;
}

// Returns an empty string when -o may be written, else the message to print.
std::string validFormat(std::string_view output) {
    if (endsWithIgnoringCase(output, ".png")) {
        return pngSupported() ? "" : "this build writes no PNG: -o names an .stl file";
    }
    return endsWithIgnoringCase(output, ".stl") ? "" : "-o names the part: it ends in .png or .stl";
}

// Each place measured, with its quantities after each other.
std::vector<PartLabel> partLabels(const sim::SimReport& report) {
    std::vector<PartLabel> labels;
    std::size_t feature = 0;
    for (const sim::Measurement& m : report.measurements) {
        const MeasurementWords words = measurementWords(m);
        const std::string text = words.quantity + " " + words.measured;
        // A label starts at the first measurement and whenever the feature changes, so labels
        // group only adjacent measurements of one feature. Features 0, 0, 1 give two labels, the
        // first holding two texts joined by the full-width comma.
        if (labels.empty() || m.feature != feature) {
            const check::Point3 at = measuredPlace(report, m);
            labels.push_back({at.x, at.y, text});
            feature = m.feature;
        } else {
            labels.back().text += "，" + text;
        }
    }
    return labels;
}

// The Y of the section drawn in the PNG. It is the middle of a first face feature (yFrom 10, yTo
// 30 gives 20), else that feature's y, else the first origin's y, else the middle of the height
// field.
double sectionY(const sim::SimReport& report) {
    if (!report.features.empty()) {
        const sim::FormFeature& f = report.features.front();
        return f.kind == sim::FeatureKind::Face ? (f.yFrom + f.yTo) / 2 : f.y;
    }
    if (!report.origins.empty()) {
        return report.origins.front().y;
    }
    const sim::HeightField& f = report.outcome->field;
    return f.y0() + f.rows() * f.cell() / 2;
}

}  // namespace

bool takeSimOptions(std::string_view command, const CheckArgs& parsed, sim::SimOptions& options,
                    RunView& view, std::ostream& err) {
    for (const CliArgument& argument : parsed.own) {
        const std::string_view name = argument.option->name;
        std::optional<UsageText> refused;
        if (name == "--cell") {
            double cell = 0.0;
            // --cell must lie between kFinestCell and 10. The value is stored even when refused,
            // but the false return stops its use.
            if (!parseNumbers(argument.text, {&cell, 1}) || cell < kFinestCell || cell > 10.0) {
                refused = UsageText::TakesCell;
            }
            options.cell = cell;
        } else if (name == "--stock") {
            double v[6] = {};
            // Six values, where the first must be below the third, the second below the fourth,
            // and the fifth above the sixth.
            if (!parseNumbers(argument.text, v) || v[0] >= v[2] || v[1] >= v[3] || v[5] >= v[4]) {
                refused = UsageText::TakesStock;
            }
            options.stock = sim::StockBox{v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (!takeRunView(argument, view)) {
            refused = UsageText::TakesToBlock;
        }
        if (refused) {
            err << "tesmara-cli " << command << ": "
                << usageText(UsageText::ValueRefused, parsed.language,
                             {std::string(name), usageText(*refused, parsed.language),
                              shownPiece(argument.text)})
                << "\n";
            return false;
        }
    }
    return true;
}

int simulateProgram(std::string_view command, const std::string& text, CheckArgs& parsed,
                    sim::SimOptions options, const FormIntent& form, std::ostream& out,
                    std::ostream& err, std::int32_t linesBefore) {
    const std::string prefix = "tesmara-cli " + std::string(command) + ": ";
    // -o is checked before anything is simulated, so a bad name ends the command with kUsage at
    // once.
    if (const std::string refused = parsed.output.empty() ? "" : validFormat(parsed.output);
        !refused.empty()) {
        err << prefix << refused << "\n";
        return kUsage;
    }
    options.defaultTool = formTool(form);
    sim::MoveList moves;
    check::CheckResult result;
    sim::recordMoves(check::compileText(text), parsed.options,
                     sim::standInTool(options.defaultTool), moves, result);
    for (check::Diagnostic& d : result.diagnostics) {
        d.line = std::max(d.line - linesBefore, 0);
    }
    const sim::SimOutcome outcome = sim::simulate(moves, options);
    // planStock's cell, or 0.0 without a plan, goes into the refusal text. Check errors are
    // printed after it as well.
    if (outcome.status != sim::SimStatus::Done) {
        const auto plan = sim::planStock(moves, options);
        err << prefix
            << sim::refusalText(outcome, plan ? plan->cell : 0.0, options.maxCells, parsed.language)
            << "\n";
        if (result.hasError()) {
            err << check::textReport(result, parsed.options, parsed.language);
        }
        return kFailure;
    }
    sim::SimReport report;
    const sim::MoveSource source = listSource(moves, options);
    // report holds pointers to the local moves and outcome, so it must not outlive this call.
    report.moves = &moves;
    report.outcome = &outcome;
    report.blockLimit = parsed.options.blockLimit;
    report.programHasErrors = result.hasError();
    report.linesBefore = linesBefore;
    measurePart(outcome.field, form, result.summary.localOrigins,
                cuttingTool(firstFeedTool(moves.moves), moves.tools, outcome.nominalDiameter),
                report, moves.moves, &source);
    if (report.gouge) {
        // The height at the gouge point is passed to moveThatCut to find the move that cut it
        // there, and that move's line is reported.
        const float h = outcome.field.heightAt(report.gouge->x, report.gouge->y);
        if (const auto m = sim::moveThatCut(moves, options, report.gouge->x, report.gouge->y, h)) {
            report.gougeLine = m->place.line;
        }
    }
    out << (parsed.json ? sim::simJsonReport(report, parsed.language)
                        : sim::simTextReport(report, parsed.language));
    if (report.programHasErrors && !parsed.json) {
        out << check::textReport(result, parsed.options, parsed.language);
    }
    if (!parsed.output.empty()) {
        const std::string bytes =
            endsWithIgnoringCase(parsed.output, ".stl")
                ? sim::partStl(outcome.field)
                : partPng(outcome.field, sectionY(report), partLabels(report));
        // A failed write ends with kFailure even when the part itself is as asked.
        if (emit(bytes, parsed.output, parsed.language, out, err) != kOk) {
            return kFailure;
        }
    }
    return sim::reportOk(report) ? kOk : kFailure;
}

int simulateCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CheckArgs parsed;
    sim::SimOptions options;
    RunView view;
    if (!parseCheckArgs(Command::Simulate, args, parsed, err) ||
        !takeSimOptions("simulate", parsed, options, view, err)) {
        return kUsage;
    }
    std::string text;
    if (!readInput("simulate", parsed.input, text, err, parsed.language) ||
        !loadToolTable("simulate", parsed, err)) {
        return kFailure;
    }
    // The part and the variables at a block, as the preview's timeline shows them.
    if (view.wanted()) {
        options.untilBlock =
            showRunView(view, check::compileText(text), parsed.options, parsed.language, out);
    }
    // An empty form: simulate alone measures against no form intent.
    return simulateProgram("simulate", text, parsed, options, {}, out, err);
}

}  // namespace tesmara::cli
