/*
 * Works out from an operation's form what the part should look like, measures the simulated part
 * against it, and words the results in Chinese. formIntent reads each feature's sizes off the
 * field texts, one per listed hole when there is a hole list. SharedFormIntent computes that
 * intent once, on the first call to intent(), and its copies share it. The caller first picks the
 * cutting tool with firstFeedTool and cuttingTool, then calls measurePart to fill a SimReport. The
 * text functions read that filled report, so they must run after it.
 */
#include "app/form_measure.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "base/number_read.hpp"
#include "check/text/format.hpp"
#include "program/language.hpp"
#include "sim/measure.hpp"
#include "sim/tool_shape.hpp"

namespace tesmara {

namespace {

// Each value indexes kRows, so the rows must stay in this order; adding a text means adding its
// row in the same place and raising the count checked below.
enum class MeasureText { Gouge, ToolDiffers, FirstMeasured, TemplateAngle };

constexpr TextRow<MeasureText> kRows[] = {
    {MeasureText::Gouge, "material removed outside the feature: X{0} Y{1}, {2} mm deep",
     "在特征之外切除了材料：X{0} Y{1}，深 {2} mm"},
    {MeasureText::ToolDiffers, "the form plans for a tool of Ø{1}, T{0} is Ø{2}: cut with T{0}",
     "表单按 Ø{1} 的刀具编程，T{0} 为 Ø{2}：按 T{0} 模拟"},
    {MeasureText::FirstMeasured, "{0} features measured, {1} not measured ({2} in all)",
     "测量了 {0} 个特征，未测量 {1} 个（共 {2} 个）"},
    {MeasureText::TemplateAngle,
     "X{0} Y{1}: the template shrinks each pass by the start depth: from {2} with cuts of {3} it "
     "cuts about {4}°; a start depth of {3} gives the {5}° asked",
     "X{0} Y{1}：模板每刀的收缩按起始深度计算：起始深度 {2}、每刀 {3} 时切出约 {4}°；起始深度取 "
     "{3} 才是要求的 {5}°"},
};
static_assert(rowsIndexedByKey(kRows, 4), "one row per text, indexed by it");

// Every size in these messages goes through this one call, so the pane and the sheet print a
// figure the same way.
std::string mm(double v) {
    return check::formatShort(v, 3);
}

// The number a field's text says, 0 when it says none.
double number(const FieldValues& fields, std::string_view name) {
    const auto it = fields.find(name);
    if (it == fields.end()) {
        return 0.0;
    }
    std::string_view text = it->second;
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return finiteNumber(text, PlusSign::Taken).value_or(0.0);
}

// The number a field names, 0 when the operation names no field for it.
double sizeOf(const FieldValues& f, std::string_view field) {
    // An empty field name means the operation declares no such size; the map is then never
    // searched.
    return field.empty() ? 0.0 : number(f, field);
}

// Makes::Hole and any value not listed both map to a hole.
sim::FeatureKind kindOf(Makes makes) {
    switch (makes) {
        case Makes::Groove:
            return sim::FeatureKind::Groove;
        case Makes::Face:
            return sim::FeatureKind::Face;
        case Makes::Thread:
            return sim::FeatureKind::Thread;
        case Makes::Taper:
            return sim::FeatureKind::Taper;
        case Makes::Hole:
            break;
    }
    return sim::FeatureKind::Hole;
}

// The feature an operation declares it makes, its sizes read off the fields.
sim::FormFeature featureOf(const FeatureFields& made, const FieldValues& f) {
    sim::FormFeature feature;
    feature.kind = kindOf(made.makes);
    feature.x = number(f, kCoordX);
    feature.y = number(f, kCoordY);
    feature.diameter = sizeOf(f, made.diameter);
    feature.depth = sizeOf(f, made.depth);
    // A pointed tool's depth given where its point is a width wide, turned
    // to the tip's as the control turns it.
    const double halfAngle = sizeOf(f, made.pointAngle) / 2 * std::numbers::pi / 180;
    // A toFullDiameter field holding exactly 1 makes the width the feature's diameter instead of
    // the pointWidth field.
    const double pointWidth =
        sizeOf(f, made.toFullDiameter) == 1 ? feature.diameter : sizeOf(f, made.pointWidth);
    if (halfAngle > 0) {
        feature.depth += pointWidth / 2 / std::tan(halfAngle);
    }
    feature.stepDown = sizeOf(f, made.stepDown);
    feature.startDepth = sizeOf(f, made.startDepth);
    feature.innerDiameter = sizeOf(f, made.innerDiameter);
    feature.outerDiameter = sizeOf(f, made.outerDiameter);
    feature.angle = sizeOf(f, made.angle);
    // When the operation names a radius field, that radius doubled wins over any diameter field.
    feature.toolDiameter =
        made.toolRadius.empty() ? sizeOf(f, made.toolDiameter) : 2 * sizeOf(f, made.toolRadius);
    feature.planeHeight = sizeOf(f, made.planeHeight);
    feature.pitch = sizeOf(f, made.pitch);
    // A positive fixed length from the operation overrides the field.
    feature.length = made.fixedLength > 0 ? made.fixedLength : sizeOf(f, made.length);
    feature.yFrom = feature.y;
    feature.yTo = feature.y;
    // For multi-pass features, yFrom becomes the step itself and yTo becomes step × passCount,
    // with at least one pass. For example, step 5 with count 4 gives 5 to 20, and count 0 gives 5
    // to 5.
    if (!made.passStep.empty()) {
        feature.passes = true;
        feature.yFrom = sizeOf(f, made.passStep);
        feature.yTo = feature.yFrom * std::max(1.0, sizeOf(f, made.passCount));
    }
    return feature;
}

// Without a form: what the program left about each local zero it set.
void measureAtOrigins(const sim::HeightField& field, const std::vector<check::Point3>& origins,
                      const sim::MoveSource* source, sim::SimReport& report) {
    // An origin is skipped if one with the same x and y is already reported, whatever its z. The
    // index passed is the origin's future position in report.origins. It is pushed only when
    // something was found, so measuredPlace can map m.feature back to the right origin.
    for (const check::Point3& p : origins) {
        const bool seen =
            std::any_of(report.origins.begin(), report.origins.end(),
                        [&](const check::Point3& q) { return q.x == p.x && q.y == p.y; });
        if (seen) {
            continue;
        }
        auto found = sim::measureAroundFinely(field, p.x, p.y, report.origins.size(), source);
        if (!found.empty()) {
            report.origins.push_back(p);
            report.measurements.insert(report.measurements.end(), found.begin(), found.end());
        }
    }
}

}  // namespace

// An operation with no makes gives an empty intent, which is the no-form case. A single-feature
// form yields its own feature; a multi-hole one yields one per hole. Holes are merged
// cumulatively, so a field a hole does not write keeps the previous hole's text or the form's. The
// intent's tool diameter is the largest over all features.
FormIntent formIntent(const Operation& op, const FieldValues& fields, std::span<const Hole> holes) {
    FormIntent intent;
    if (op.makes == nullptr) {
        return intent;
    }
    intent.features.reserve(holes.size() + 1);
    if (op.multiHole == nullptr) {
        intent.features.push_back(featureOf(*op.makes, fields));
    }
    FieldValues merged = fields;  // each hole writes all its fields over the last one's
    for (const Hole& hole : holes) {
        hole.eachText([&merged](std::string_view name, std::string_view text) {
            setFieldText(merged, name, text);
        });
        intent.features.push_back(featureOf(*op.makes, merged));
    }
    for (const sim::FormFeature& f : intent.features) {
        intent.toolDiameter = std::max(intent.toolDiameter, f.toolDiameter);
    }
    return intent;
}

// Holds copies of the fields and a shared hole list, but only a pointer to the operation, so the
// Operation must outlive every SharedFormIntent that refers to it.
struct SharedFormIntent::Lazy {
    Lazy(const Operation& op, FieldValues fields, std::shared_ptr<const std::vector<Hole>> holes)
        : op(&op), fields(std::move(fields)), holes(std::move(holes)) {}

    const Operation* op;
    FieldValues fields;
    std::shared_ptr<const std::vector<Hole>> holes;
    std::once_flag once;
    FormIntent intent;
};

SharedFormIntent::SharedFormIntent(const Operation& op, FieldValues fields,
                                   std::shared_ptr<const std::vector<Hole>> holes)
    : m_lazy(std::make_shared<Lazy>(op, std::move(fields), std::move(holes))) {}

// A default-made object returns the shared empty kNoForm. Otherwise call_once runs formIntent
// exactly once; concurrent callers wait for it and then share the same reference. A null hole list
// counts as no holes.
const FormIntent& SharedFormIntent::intent() const {
    static const FormIntent kNoForm;
    if (!m_lazy) {
        return kNoForm;
    }
    std::call_once(m_lazy->once, [lazy = m_lazy.get()] {
        lazy->intent =
            formIntent(*lazy->op, lazy->fields,
                       lazy->holes ? std::span<const Hole>(*lazy->holes) : std::span<const Hole>());
    });
    return m_lazy->intent;
}

CuttingTool cuttingTool(std::optional<int> firstFeedTool, const check::ToolTable& tools,
                        double standInDiameter) {
    if (!firstFeedTool) {
        return {};
    }
    const auto shape = sim::toolShape(tools, *firstFeedTool);
    return {*firstFeedTool, shape ? shape->diameter : standInDiameter};
}

// Only the diameter is set; every other field of the shape keeps its default.
std::optional<sim::ToolShape> formTool(const FormIntent& form) {
    if (form.toolDiameter <= 0) {
        return std::nullopt;
    }
    sim::ToolShape tool;
    tool.diameter = form.toolDiameter;
    return tool;
}

// The lambda captures the list by reference, so the source must not be used after `moves` is
// destroyed.
sim::MoveSource listSource(const sim::MoveList& moves, const sim::SimOptions& options) {
    return {moves.moves.size(), [&moves](std::size_t i) { return moves.moves[i]; }, moves.tools,
            options.defaultTool};
}

// Rapid and other non-feed moves are passed over; only the first feed decides.
std::optional<int> firstFeedTool(const std::vector<sim::SimMove>& moves) {
    for (const sim::SimMove& m : moves) {
        if (m.segment.kind == check::MoveKind::Feed) {
            return m.segment.tool;
        }
    }
    return std::nullopt;
}

void measurePart(const sim::HeightField& field, const FormIntent& form,
                 const std::vector<check::Point3>& origins, const CuttingTool& tool,
                 sim::SimReport& report, std::span<const sim::SimMove> moves,
                 const sim::MoveSource* source, std::size_t mostMeasured) {
    report.features = form.features;
    if (form.features.empty()) {
        measureAtOrigins(field, origins, source, report);
        return;
    }
    // Each feature's tool diameter is replaced by the one that actually cut. A mismatch beyond
    // 1e-6 is reported once per distinct form diameter. For example, features planned at Ø8 and
    // cut with T3 at Ø10 give a single entry {3, 8, 10}, and every feature is then measured as
    // Ø10.
    for (sim::FormFeature& f : report.features) {
        if (f.toolDiameter > 0 && std::fabs(f.toolDiameter - tool.diameter) > 1e-6 &&
            std::none_of(report.toolsDiffer.begin(), report.toolsDiffer.end(),
                         [&](const auto& d) { return d.form == f.toolDiameter; })) {
            report.toolsDiffer.push_back({tool.number, f.toolDiameter, tool.diameter});
        }
        f.toolDiameter = tool.diameter;
    }
    // Only the first mostMeasured features are measured, but findGouge checks all of them.
    const std::span<const sim::FormFeature> measured(report.features);
    report.measurements = sim::measureFinely(
        field, measured.first(std::min(mostMeasured, measured.size())), moves, source);
    report.gouge = sim::findGouge(field, report.features, tool.diameter);
}

// Form features take precedence over origins. An index matching neither falls back to the
// measurement's own x and y, all with z 0.
check::Point3 measuredPlace(const sim::SimReport& report, const sim::Measurement& m) {
    if (!report.features.empty() && m.feature < report.features.size()) {
        const sim::FormFeature& f = report.features[m.feature];
        return {f.x, f.y, 0.0};
    }
    if (m.feature < report.origins.size()) {
        return report.origins[m.feature];
    }
    return {m.x, m.y, 0.0};
}

// The asked figure is left empty when the measurement has no target.
MeasurementWords measurementWords(const sim::Measurement& m) {
    return {std::string(sim::quantityName(m.quantity, Language::Chinese)), mm(m.measured),
            m.asked ? mm(*m.asked) : std::string(), m.ok()};
}

std::string toolDiffersText(const sim::SimReport::ToolDiffers& differs) {
    const std::vector<std::string> args{std::to_string(differs.tool), mm(differs.form),
                                        mm(differs.table)};
    return fillTemplate(textOf(kRows, MeasureText::ToolDiffers, Language::Chinese), args);
}

// Features past the cap are added to those the report could not measure. For example, 100000
// features with a cap of 500 and none unmeasured within it give 99500 unmeasured, and the text
// reads 500, 99500, 100000.
std::optional<std::string> measuredFewerText(const FormIntent& form, const sim::SimReport& report,
                                             std::size_t mostMeasured) {
    const std::size_t all = form.features.size();
    const std::size_t unmeasured =
        (all > mostMeasured ? all - mostMeasured : 0) + sim::unmeasuredCount(report.measurements);
    if (unmeasured == 0) {
        return std::nullopt;
    }
    const std::vector<std::string> args{std::to_string(all - unmeasured),
                                        std::to_string(unmeasured), std::to_string(all)};
    return fillTemplate(textOf(kRows, MeasureText::FirstMeasured, Language::Chinese), args);
}

// Only angle measurements whose feature index is in range are considered, and one text is added
// per measurement for which templateAngle returns a value. The cut angle is printed with one
// decimal, the sizes as elsewhere.
std::vector<std::string> templateAngleTexts(const sim::SimReport& report) {
    std::vector<std::string> texts;
    for (const sim::Measurement& m : report.measurements) {
        if (m.quantity != sim::Quantity::Angle || m.feature >= report.features.size()) {
            continue;
        }
        const sim::FormFeature& f = report.features[m.feature];
        if (const std::optional<double> angle = sim::templateAngle(f)) {
            const std::vector<std::string> args{mm(f.x),
                                                mm(f.y),
                                                mm(f.startDepth),
                                                mm(f.stepDown),
                                                check::formatShort(*angle, 1),
                                                mm(f.angle)};
            texts.push_back(
                fillTemplate(textOf(kRows, MeasureText::TemplateAngle, Language::Chinese), args));
        }
    }
    return texts;
}

std::string gougeText(const sim::Gouge& gouge) {
    const std::vector<std::string> args{mm(gouge.x), mm(gouge.y), mm(gouge.depth)};
    return fillTemplate(textOf(kRows, MeasureText::Gouge, Language::Chinese), args);
}

}  // namespace tesmara
