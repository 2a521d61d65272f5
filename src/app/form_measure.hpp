#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "operations/multi/multi_hole.hpp"
#include "sim/local_measure.hpp"
#include "sim/report.hpp"

// The simulated part measured against what the form asked for, the same way
// for tesmara-cli, the preview's part view and the setup sheet.
namespace tesmara {

// What an operation's form asks of the part: its own feature, or each listed
// hole's; empty when the program did not come from a form.
struct FormIntent {
    std::vector<sim::FormFeature> features;
    double toolDiameter = 0.0;  // the form's tool diameter (or radius × 2), 0 when none
};

FormIntent formIntent(const Operation& op, const FieldValues& fields, std::span<const Hole> holes);

// The tool that stands in for one the table lacks: the form's, when it names
// one; none leaves the simulation's nominal tool.
std::optional<sim::ToolShape> formTool(const FormIntent& form);

// A form's intent shared by its copies and worked out once, by the first
// that asks for it: a hundred thousand holes take tens of milliseconds,
// which "生成程序" leaves to the check beside the window. Several threads
// may ask at once. Default-made: no form.
class SharedFormIntent {
public:
    SharedFormIntent() = default;
    SharedFormIntent(const Operation& op, FieldValues fields,
                     std::shared_ptr<const std::vector<Hole>> holes);
    const FormIntent& intent() const;

private:
    struct Lazy;
    std::shared_ptr<Lazy> m_lazy;
};

// The tool that cuts the part, as the simulation took it: its number and
// diameter, 0 when nothing cuts.
struct CuttingTool {
    int number = 0;
    double diameter = 0.0;
};

// The tool of the first feed move (none: nothing cuts) with the table's
// diameter, else the stand-in the simulation used for it.
CuttingTool cuttingTool(std::optional<int> firstFeedTool, const check::ToolTable& tools,
                        double standInDiameter);

std::optional<int> firstFeedTool(const std::vector<sim::SimMove>& moves);

// Fills the report's features, origins, measurements, gouge and tools that
// differ: against the form's features when there are any (each judged with
// the tool that cut it), else a round cut about each of the run's local zeros.
// The moves that cut the part tell what the field cannot (a thread's climb).
// A field coarser than a measurement needs is cut again about each feature
// from `source` (sim::measureFinely); without one such a feature is told
// as not measured. Only the first `mostMeasured` features are measured; the
// gouge is looked for about all of them.
void measurePart(const sim::HeightField& field, const FormIntent& form,
                 const std::vector<check::Point3>& origins, const CuttingTool& tool,
                 sim::SimReport& report, std::span<const sim::SimMove> moves,
                 const sim::MoveSource* source,
                 std::size_t mostMeasured = std::numeric_limits<std::size_t>::max());

// The moves of a simulation's list as a source to cut features again from.
sim::MoveSource listSource(const sim::MoveList& moves, const sim::SimOptions& options);

// What the preview and the sheet measure at most: each feature takes some
// milliseconds, and a list of a hundred thousand holes is not read.
inline constexpr std::size_t kMostMeasured = 500;

// "测量了 500 个特征，未测量 99500 个（共 100000 个）", or nothing when all
// were measured: those past `mostMeasured` and those the cells could not show.
std::optional<std::string> measuredFewerText(const FormIntent& form, const sim::SimReport& report,
                                             std::size_t mostMeasured);

// Where a measurement was taken: its feature's or local zero's centre.
check::Point3 measuredPlace(const sim::SimReport& report, const sim::Measurement& m);

// A measurement's figures as the pane and the sheet write them (Chinese).
struct MeasurementWords {
    std::string quantity;  // "顶部直径"
    std::string measured;  // "20.000"
    std::string asked;     // empty when the form does not say
    bool ok = true;
};
MeasurementWords measurementWords(const sim::Measurement& m);

// "表单按 Ø8 的刀具编程，T3 为 Ø10：按 T3 模拟".
std::string toolDiffersText(const sim::SimReport::ToolDiffers& differs);

// Why an angled hole's angle differs from the form's, once for each
// measured feature the template cuts at another angle (Chinese).
std::vector<std::string> templateAngleTexts(const sim::SimReport& report);

// "在特征之外切除了材料：X12 Y3，深 0.5 mm": a gouge as the pane and the sheet tell it.
std::string gougeText(const sim::Gouge& gouge);

}  // namespace tesmara
