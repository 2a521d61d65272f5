#include "playback/run_recording.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/form_measure.hpp"
#include "check/text/format.hpp"
#include "machine/cycle_time.hpp"
#include "sim/measure.hpp"

namespace tesmara {

namespace {

// A first look at the part: about a seventh of the cells, for runs where
// that is much quicker than the whole cut.
constexpr std::int64_t kSketchCells = 150'000;
constexpr std::size_t kMostSketchedMoves = 200'000;

std::string mm(double v) {
    return check::formatShort(v, 3);
}

enum class MeasureText { Place, Quantity, Asked, Between };

constexpr TextRow<MeasureText> kRows[] = {
    {MeasureText::Place, "X{0} Y{1}: ", "X{0} Y{1}："},
    {MeasureText::Quantity, "{0} {1}", "{0} {1}"},
    {MeasureText::Asked, " (asked {0})", "（要求 {0}）"},
    {MeasureText::Between, ", ", "，"},
};
static_assert(rowsIndexedByKey(kRows, 4), "one row per text, indexed by it");

std::string measureText(MeasureText key, const std::vector<std::string>& args) {
    return fillTemplate(textOf(kRows, key, Language::Chinese), args);
}

std::optional<int> firstFeedTool(const MoveTape& tape) {
    for (std::size_t i = 0; i < tape.cutMoves(); ++i) {
        if (tape.cutMove(i).kind == check::MoveKind::Feed) {
            return tape.cutMove(i).tool;
        }
    }
    return std::nullopt;
}

// The tape's feed arcs about the threads that are measured, where a
// thread's climb is read: a run of a million circles keeps no others.
std::vector<sim::SimMove> threadArcs(const MoveTape& tape, const FormIntent& form) {
    constexpr double kNear = 0.01;  // mm; the climb itself takes those within a micrometre
    std::vector<std::pair<double, double>> threads;
    const std::size_t measured = std::min(form.features.size(), kMostMeasured);
    for (std::size_t i = 0; i < measured; ++i) {
        const sim::FormFeature& f = form.features[i];
        if (f.kind == sim::FeatureKind::Thread) {
            threads.emplace_back(f.x, f.y);
        }
    }
    std::sort(threads.begin(), threads.end());
    std::vector<sim::SimMove> arcs;
    tape.forEachCut([&](const sim::MoveRecord& m) {
        if (threads.empty() || m.kind != check::MoveKind::Feed || m.shape != check::Shape::Arc) {
            return;
        }
        const double x = m.centre[0];
        const double y = m.centre[1];
        for (auto t = std::lower_bound(threads.begin(), threads.end(),
                                       std::pair(x - kNear, -std::numeric_limits<double>::max()));
             t != threads.end() && t->first <= x + kNear; ++t) {
            if (std::hypot(t->first - x, t->second - y) <= kNear) {
                arcs.push_back({m.segment(), m.place()});
                break;
            }
        }
    });
    return arcs;
}

// One line a place (a feature of the form, else a local zero), its
// quantities after each other, what the form asked beside each.
std::vector<MeasurementLine> placeLines(const sim::SimReport& report) {
    std::vector<MeasurementLine> lines;
    std::size_t feature = 0;
    for (const sim::Measurement& m : report.measurements) {
        const MeasurementWords words = measurementWords(m);
        std::string text = measureText(MeasureText::Quantity, {words.quantity, words.measured});
        if (!words.asked.empty()) {
            text += measureText(MeasureText::Asked, {words.asked});
        }
        if (lines.empty() || m.feature != feature) {
            const check::Point3 at = measuredPlace(report, m);
            lines.push_back({measureText(MeasureText::Place, {mm(at.x), mm(at.y)}), true});
            feature = m.feature;
        } else {
            lines.back().text += measureText(MeasureText::Between, {});
        }
        lines.back().text += text;
        lines.back().ok = lines.back().ok && words.ok;
    }
    return lines;
}

// The finished part measured against the form, or about each local zero
// (the holes' and grooves' centres) when the program has no form.
std::vector<MeasurementLine> measure(const PartHistory& history, const RunRecording& run) {
    const render::PartField& part = history.finished();
    if (part.empty()) {
        return {};
    }
    const sim::HeightField& field = *part.field;
    const CuttingTool tool =
        cuttingTool(firstFeedTool(*run.moves), run.tools, history.standInDiameter());
    sim::SimReport report;
    const MoveTape& tape = *run.moves;
    sim::ToolShape standIn;
    standIn.diameter = history.standInDiameter();
    const sim::MoveSource source{tape.cutMoves(),
                                 [&tape](std::size_t i) {
                                     const sim::MoveRecord& m = tape.cutMove(i);
                                     return sim::SimMove{m.segment(), m.place()};
                                 },
                                 run.tools, standIn};
    measurePart(field, run.form.intent(), run.origins, tool, report,
                threadArcs(*run.moves, run.form.intent()), &source, kMostMeasured);
    std::vector<MeasurementLine> lines;
    for (const sim::SimReport::ToolDiffers& d : report.toolsDiffer) {
        lines.push_back({toolDiffersText(d), false});
    }
    for (MeasurementLine& line : placeLines(report)) {
        lines.push_back(std::move(line));
    }
    if (report.gouge) {
        lines.push_back({gougeText(*report.gouge), false});
    }
    for (std::string& text : templateAngleTexts(report)) {
        lines.push_back({std::move(text), true});
    }
    if (auto fewer = measuredFewerText(run.form.intent(), report, kMostMeasured)) {
        lines.push_back({std::move(*fewer), true});
    }
    return lines;
}

}  // namespace

namespace {

// One run with the timeline, the tape and the timer listening. The check
// takes the operator's table (`options.tools`), the tool centre `centreTools`,
// which may complete it with stand-ins.
SlotCheck playWith(const SlotText& slot, const check::CheckOptions& options,
                   const check::ToolTable& centreTools) {
    SlotCheck played;
    played.slotLines = slot.slotLines;
    auto run = std::make_shared<RunRecording>();
    auto moves = std::make_shared<MoveTape>();
    CycleTimer timer(slot.machine);
    timer.keepBlockTimes();
    // The part is cut and the time taken on the tool centre's path, as
    // tesmara-cli and the setup sheet take them.
    sim::Tee centreListeners({&moves->centre(), &timer});
    check::ToolCentre centre(centreTools, centreListeners);
    const std::array<check::MoveSink*, 3> listeners{&run->timeline, &moves->programmed(), &centre};
    check::run(check::compileText(slot.text), optionsForText(options, slot.text), played.result,
               listeners);
    played.machineTime = timer.time();
    // A cancelled run has nothing worth playing.
    if (played.result.cancelled) {
        return played;
    }
    run->timeline.setBlockEnds(timer.takeBlockEnds(run->timeline.blocks()));
    run->moves = std::move(moves);
    run->tools = options.tools;
    run->origins = played.result.summary.localOrigins;
    run->form = slot.form;
    played.run = std::move(run);
    return played;
}

}  // namespace

// A tool the table lacks is the stand-in for its offsets as for the cut:
// the run is played again with the tool centre worked out on it; the check
// still tells what the operator's table lacks.
SlotCheck playSlotText(const SlotText& slot, const check::CheckOptions& options) {
    SlotCheck played = playWith(slot, options, options.tools);
    if (!played.run) {
        return played;
    }
    std::vector<int> used;
    played.run->moves->forEachCut([&](const sim::MoveRecord& m) {
        if (used.empty() || used.back() != m.tool) {
            used.push_back(m.tool);
        }
    });
    const std::optional<check::ToolTable> completed =
        sim::withStandIns(options.tools, used, sim::standInTool(formTool(slot.form.intent())));
    if (!completed) {
        return played;
    }
    return playWith(slot, options, *completed);
}

sim::SimOptions RunRecording::cutOptions(std::int64_t maxCells) const {
    sim::SimOptions options;
    options.maxCells = maxCells;
    options.defaultTool = formTool(form.intent());
    return options;
}

SlotPart sketchSlotPart(const RunRecording& run, const std::atomic<bool>& cancel) {
    SlotPart part;
    if (run.moves->cutMoves() > kMostSketchedMoves) {
        return part;
    }
    PartHistory::Limits limits;
    limits.visitsPerCopy = std::numeric_limits<std::int64_t>::max();
    part.history =
        PartHistory::build(run.moves, run.tools, run.cutOptions(kSketchCells), limits, &cancel);
    return part;
}

SlotPart cutSlotPart(const RunRecording& run, const std::atomic<bool>& cancel) {
    SlotPart part;
    part.history = PartHistory::build(run.moves, run.tools,
                                      run.cutOptions(RunRecording::kPartCells), {}, &cancel);
    if (part.history) {
        part.measurements = measure(*part.history, run);
    }
    return part;
}

}  // namespace tesmara
