#include "app/setup_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

#include "app/session.hpp"
#include "check/sink.hpp"

#include "check/report.hpp"
#include "check/text/format.hpp"
#include "check/text/messages.hpp"
#include "machine/cycle_time_text.hpp"
#include "render/part_field.hpp"
#include "render/part_render.hpp"
#include "sim/report.hpp"
#include "sim/simulation.hpp"

namespace tesmara {

namespace {

// Centres closer than this (mm) are one hole.
constexpr double kSameCentre = 1e-3;
// The part's picture, about the size it is printed at 300 dpi.
constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 820;
// A little coarser than the budget allows, so that the second plan fits.
constexpr double kCoarser = 1.02;

// What the moves alone do not say, from the run's modes: the work offsets
// the moves run in, in order, and the H register each tool's G43 uses.
class ModesFacts final : public check::MoveSink {
public:
    // A tool's H is the one set while it is in the spindle: the register
    // left on from the tool before is not its own.
    void modes(const check::Modes& modes, const check::Place&) override {
        // Only a change of the compensation state or register counts as setting one, and
        // try_emplace keeps a tool's first H. If T1 runs with G43 H1 and T2 is loaded while H1 is
        // still on, T2 gets no entry until an H is set while it is in the spindle.
        const bool set =
            modes.lengthComp != m_last.lengthComp || modes.lengthRegister != m_last.lengthRegister;
        if (set && modes.lengthComp && modes.lengthRegister > 0 && modes.tool > 0) {
            m_lengthRegisters.try_emplace(modes.tool, modes.lengthRegister);
        }
        // move() uses the last modes to know the offset each move runs in.
        m_last = modes;
    }
    void move(const check::Segment&, const check::Place&) override {
        // Each offset is kept once, in the order it is first moved in.
        if (std::find(m_offsets.begin(), m_offsets.end(), m_last.workOffset) == m_offsets.end()) {
            m_offsets.push_back(m_last.workOffset);
        }
    }

    // "G54", or "G54、G55" for a program that moves in more than one.
    std::string workOffsets() const {
        std::string text;
        for (const int offset : m_offsets) {
            // Offsets are counted from 0, so {0, 1} gives "G54、G55".
            text += (text.empty() ? "G" : "、G") + std::to_string(kFirstWorkOffset + offset);
        }
        return text;
    }
    int lengthRegister(int tool) const {
        const auto h = m_lengthRegisters.find(tool);
        // 0 for a tool that never set an H of its own.
        return h != m_lengthRegisters.end() ? h->second : 0;
    }

private:
    static constexpr int kFirstWorkOffset = 54;
    check::Modes m_last;
    std::vector<int> m_offsets;
    std::map<int, int> m_lengthRegisters;  // tool → H
};

std::vector<SheetProgram> programsOf(const check::CompiledText& compiled,
                                     const check::CheckResult& result) {
    std::vector<SheetProgram> programs;
    for (std::size_t i = 0; i < compiled.programs.size(); ++i) {
        const int number = compiled.programs[i].number;
        // Entry 0 is the main program; a later entry numbered 0 is left out, and segments are
        // matched to programs by number.
        if (number == 0 && i > 0) {
            continue;
        }
        SheetProgram p;
        p.number = number;
        p.main = i == 0;
        for (const check::Segment& s : result.segments) {
            if (s.program != number) {
                continue;
            }
            ++p.moves;
            if (s.kind == check::MoveKind::Feed) {
                // A straight feed counts its 3D length, so (0,0,0) to (3,0,-4) adds 5 mm. An arc
                // counts |sweep|·radius together with its Z change.
                p.feedLength +=
                    s.shape == check::Shape::Arc
                        ? std::hypot(std::fabs(s.sweep) * s.radius, s.end.z - s.start.z)
                        : std::hypot(s.end.x - s.start.x, s.end.y - s.start.y, s.end.z - s.start.z);
            }
            // Tools in the order first used; tool 0 is not listed.
            if (s.tool != 0 && std::find(p.tools.begin(), p.tools.end(), s.tool) == p.tools.end()) {
                p.tools.push_back(s.tool);
            }
        }
        programs.push_back(std::move(p));
    }
    return programs;
}

std::vector<SheetTool> toolsOf(const check::CheckResult& result, const ModesFacts& facts) {
    std::vector<SheetTool> tools;
    // One entry per tool in the summary's order. The radius register comes from the tool's first
    // compensated segment, and the depth is left empty when the tool never feeds.
    for (const int number : result.summary.toolsUsed) {
        SheetTool t;
        t.number = number;
        t.diameter = result.tools.diameter(number);
        t.lengthRegister = facts.lengthRegister(number);
        for (const check::Segment& s : result.segments) {
            if (s.tool != number) {
                continue;
            }
            if (t.radiusRegister == 0 && s.compensation != check::Compensation::Off) {
                t.radiusRegister = s.compensationRegister;
            }
            if (s.kind == check::MoveKind::Feed) {
                const double z = std::min(s.start.z, s.end.z);
                t.deepestZ = t.deepestZ ? std::min(*t.deepestZ, z) : z;
            }
        }
        tools.push_back(t);
    }
    return tools;
}

// The local zeros the program sets are its hole centres; without any, the
// centres of its full circles.
std::vector<SheetHole> holesOf(const check::CheckResult& result) {
    std::vector<SheetHole> holes;
    const auto add = [&holes](double x, double y) {
        const bool known = std::any_of(holes.begin(), holes.end(), [&](const SheetHole& h) {
            return std::hypot(h.x - x, h.y - y) < kSameCentre;
        });
        if (!known) {
            holes.push_back({x, y, std::nullopt, std::nullopt});
        }
    };
    // Local zeros come first; circle centres are used only when the program sets none.
    for (const check::Point3& p : result.summary.localOrigins) {
        add(p.x, p.y);
    }
    if (holes.empty()) {
        for (const check::CircleCut& c : result.summary.circles) {
            add(c.x, c.y);
        }
    }
    // Diameter from the first circle within kSameCentre, preferring its finished diameter; a hole
    // with no circle there keeps none.
    for (SheetHole& h : holes) {
        for (const check::CircleCut& c : result.summary.circles) {
            if (!h.diameter && std::hypot(c.x - h.x, c.y - h.y) < kSameCentre) {
                h.diameter = c.finishedDiameter().value_or(c.outerDiameter);
            }
        }
    }
    // Each feed move belongs to the hole nearest its end.
    for (const check::Segment& s : result.segments) {
        if (s.kind != check::MoveKind::Feed || holes.empty()) {
            continue;
        }
        // Nearest by the move's end in XY, and a tie goes to the earlier hole. With holes at (0,0)
        // and (10,0), a feed ending at (4,0,-3) deepens the first hole to at most -3.
        const auto nearest = std::min_element(holes.begin(), holes.end(),
                                              [&s](const SheetHole& a, const SheetHole& b) {
                                                  return std::hypot(a.x - s.end.x, a.y - s.end.y) <
                                                         std::hypot(b.x - s.end.x, b.y - s.end.y);
                                              });
        const double z = std::min(s.start.z, s.end.z);
        nearest->deepestZ = nearest->deepestZ ? std::min(*nearest->deepestZ, z) : z;
    }
    return holes;
}

// The highest Z the rapids go to, other than the reference point: where the
// program lifts the tool between cuts.
std::optional<double> safeHeightOf(const check::CheckResult& result,
                                   const check::CheckOptions& options) {
    std::optional<double> safe;
    for (const check::Segment& s : result.segments) {
        // Only rapids that change Z and do not end at the reference Z count. Rapids ending at 100
        // (the reference), 5 and 2 give 5.
        if (s.kind == check::MoveKind::Rapid && std::fabs(s.end.z - options.reference.z) > 1e-9 &&
            std::fabs(s.end.z - s.start.z) > 1e-9) {
            safe = safe ? std::max(*safe, s.end.z) : s.end.z;
        }
    }
    return safe;
}

// The part as the pane first shows it, at the sheet's picture size.
SheetPicture partPicture(const sim::HeightField& field) {
    render::PartRenderer renderer;
    renderer.setField(render::viewOf(field));
    const render::Camera camera;
    render::Picture picture;
    renderer.render(camera, kPictureWidth, kPictureHeight, picture);
    SheetPicture out{picture.width, picture.height, std::move(picture.pixels), {}};
    // The field's far edges, one cell width past the last column and row.
    const double x1 = field.x0() + field.cell() * static_cast<double>(field.columns());
    const double y1 = field.y0() + field.cell() * static_cast<double>(field.rows());
    // Bit 0 picks the X edge, bit 1 the Y edge and bit 2 top or bottom, so corner 5 (binary 101)
    // is (x1, y0, bottom) → wait, bit 2 set picks top: corner 5 is (x1, y0, top).
    for (int corner = 0; corner < 8; ++corner) {
        const render::ScreenPoint p = renderer.project(
            camera, kPictureWidth, kPictureHeight, (corner & 1) != 0 ? x1 : field.x0(),
            (corner & 2) != 0 ? y1 : field.y0(), (corner & 4) != 0 ? field.top() : field.bottom());
        out.corners.emplace_back(p.x, p.y);
    }
    return out;
}

// The stock cut as the run cut it, within the simulation's budget of cells
// (a larger part is cut on coarser cells rather than left out).
std::optional<sim::SimOutcome> cutPart(const sim::MoveList& moves, const FormIntent& form,
                                       sim::SimOptions& options) {
    options.defaultTool = formTool(form);
    sim::SimOutcome outcome = sim::simulate(moves, options);
    // A height field's cells grow with its area, so the cell side is scaled by the square root of
    // the overshoot. A planned cell of 0.1 mm with 4,000,000 cells needed and 1,000,000 allowed
    // becomes 0.1·2·1.02 = 0.204 mm.
    if (outcome.status == sim::SimStatus::TooManyCells) {
        if (const auto plan = sim::planStock(moves, options)) {
            options.cell = plan->cell *
                           std::sqrt(static_cast<double>(outcome.cellsNeeded) /
                                     static_cast<double>(options.maxCells)) *
                           kCoarser;
            outcome = sim::simulate(moves, options);
        }
    }
    // Any status other than Done gives no part, so the sheet keeps no picture, notes or
    // measurements of it.
    if (outcome.status != sim::SimStatus::Done) {
        return std::nullopt;
    }
    return outcome;
}

void addPart(const sim::MoveList& moves, const check::CheckResult& result, const FormIntent& form,
             SetupSheet& sheet) {
    sim::SimOptions options;
    std::optional<sim::SimOutcome> outcome = cutPart(moves, form, options);
    if (!outcome) {
        return;
    }
    sheet.part = partPicture(outcome->field);
    for (const sim::Fault& f : outcome->faults) {
        sheet.partNotes.push_back(sim::faultLineText(f, Language::Chinese));
    }
    // Faults go on the sheet both as note lines and as they are.
    sheet.partFaults = outcome->faults;
    for (const int tool : outcome->nominalTools) {
        sheet.partNotes.push_back(
            sim::nominalToolText(tool, outcome->nominalDiameter, Language::Chinese));
    }
    sim::SimReport report;
    const sim::MoveSource source = listSource(moves, options);
    measurePart(outcome->field, form, result.summary.localOrigins,
                cuttingTool(firstFeedTool(moves.moves), moves.tools, outcome->nominalDiameter),
                report, moves.moves, &source, kMostMeasured);
    for (const sim::SimReport::ToolDiffers& d : report.toolsDiffer) {
        sheet.partNotes.push_back(toolDiffersText(d));
    }
    for (const sim::Measurement& m : report.measurements) {
        const MeasurementWords words = measurementWords(m);
        const check::Point3 at = measuredPlace(report, m);
        // Each measurement's place is written as "X… Y…" to three decimals.
        sheet.measurements.push_back(
            {words.quantity, "X" + check::formatShort(at.x, 3) + " Y" + check::formatShort(at.y, 3),
             words.measured, words.asked, words.ok});
    }
    if (report.gouge) {
        sheet.partNotes.push_back(gougeText(*report.gouge));
    }
    for (std::string& text : templateAngleTexts(report)) {
        sheet.partNotes.push_back(std::move(text));
    }
    if (auto fewer = measuredFewerText(form, report, kMostMeasured)) {
        sheet.partNotes.push_back(std::move(*fewer));
    }
    // The field is moved out last, after the picture and the measuring have read it.
    sheet.partField = std::make_shared<const sim::HeightField>(std::move(outcome->field));
}

}  // namespace

SetupSheet buildSetupSheet(const SheetRequest& request) {
    SetupSheet sheet;
    sheet.jobName = request.jobName;
    sheet.date = request.date;
    sheet.machineSource = request.machineSource;
    const check::CompiledText compiled = check::compileText(request.text);
    // Raised for the text's length like the preview's; the centre's tool table starts as the
    // operator's.
    const check::CheckOptions options = optionsForText(request.options, request.text);
    check::ToolTable centreTools = request.options.tools;
    sim::MoveList moves;
    CycleTime time;
    std::optional<ModesFacts> facts;
    // Each run starts with fresh moves, facts and result, so a second run replaces the first's
    // output. The Tee feeds the tool-centre moves to both the recorder and the timer.
    const auto run = [&] {
        CycleTimer timer(request.machine);
        moves = sim::MoveList{};
        moves.tools = request.options.tools;
        sim::MoveRecorder recorder(moves);
        // The cycle time follows the tool centre, as the part is cut.
        sim::Tee centreListeners({&recorder, &timer});
        check::ToolCentre centre(centreTools, centreListeners);
        facts.emplace();
        check::MoveSink* const listeners[] = {&centre, &*facts};
        sheet.result = check::CheckResult{};
        check::run(compiled, options, sheet.result, listeners);
        time = timer.time();
    };
    run();
    // A tool the table lacks is the stand-in for its offsets as for the cut:
    // run again with the tool centre worked out on it; the check still tells
    // what the operator's table lacks.
    std::vector<int> used;
    // Repeats in a row are collapsed, so tools 1, 1, 2, 1 give {1, 2, 1}.
    for (const sim::SimMove& m : moves.moves) {
        if (used.empty() || used.back() != m.segment.tool) {
            used.push_back(m.segment.tool);
        }
    }
    // The run is repeated only when withStandIns returns a completed table.
    if (const auto completed = sim::withStandIns(
            request.options.tools, used, sim::standInTool(formTool(request.form.intent())))) {
        centreTools = *completed;
        run();
    }
    // The facts and the moves are those of the last run.
    sheet.workOffset = facts->workOffsets();
    sheet.safeHeight = safeHeightOf(sheet.result, request.options);
    sheet.programs = programsOf(compiled, sheet.result);
    sheet.tools = toolsOf(sheet.result, *facts);
    sheet.holes = holesOf(sheet.result);
    sheet.time = knownCycleTime(sheet.result, time);
    sheet.feedTimeAtF = sheet.result.summary.cycleSeconds;
    addPart(moves, sheet.result, request.form.intent(), sheet);
    // Each diagnostic becomes one line: a label that tells errors from other severities, its
    // place, then its message.
    for (const check::Diagnostic& d : sheet.result.diagnostics) {
        sheet.diagnostics.push_back(
            std::string(d.severity == check::Severity::Error ? "错误" : "警告") + "  " +
            check::whereText(d, Language::Chinese) + "：" +
            check::renderMessage(d, Language::Chinese));
    }
    return sheet;
}

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    // localtime_s and localtime_r fill this local struct rather than a shared one.
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // "YYYY-MM-DD" takes 10 characters and a terminator for a four-digit year.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace tesmara
