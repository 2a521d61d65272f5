/*
 * Holds one rule row per form field name and a list of relations between fields of one form, both
 * as constant tables that are never changed while the program runs. `fieldRules` and
 * `fieldRelations` return the whole tables. `findFieldRule` looks up one row by name.
 * `fieldCaption` uses that row to pick the text shown beside a field's box.
 */
#include "operations/field_rules.hpp"

namespace tesmara {

namespace {

using enum FieldKind;
using enum FieldBound;
// Short names so each row of kRules stays on one line.
constexpr auto kSize = FieldMeasure::Size;
constexpr auto kFeed = FieldMeasure::Feed;
constexpr auto kSpeed = FieldMeasure::Speed;

// Choices for depthToFullDiameter, which the drilling templates put into #4 as a multiplier: 0
// keeps the typed depth, 1 adds the cone below the full diameter.
constexpr int kFlag[] = {0, 1};
// Each of these choice lists holds G-word numbers that a template pastes after "G", so 98 becomes
// "G98" in the cycle line.
constexpr int kReturnLevels[] = {98, 99};
constexpr int kPeckCycles[] = {83, 73};
constexpr int kTapCycles[] = {84, 74};
constexpr int kBoreCycles[] = {76, 86, 89};
// Used for flags, G numbers and the dwell, which are not a size, feed or speed, so no shop-floor
// range check applies to them.
constexpr auto kNoMeasure = FieldMeasure::None;

// One row per field name of every form; a name means the same in every window.
constexpr FieldRule kRules[] = {
    {"coordX", Coordinate},
    {"coordY", Coordinate},
    {"toolNumber", Whole, None, ToolSize::Number},
    {"spindleSpeed", Value, None, ToolSize::None, kSpeed},
    {"feedRate", Value, None, ToolSize::None, kFeed},
    {"startDepth", Value, None, ToolSize::None, kSize, "起始深度"},
    {"finalDepth", Value, None, ToolSize::None, kSize},
    {"depthPerCut", Value, Positive, ToolSize::None, kSize},
    {"circleDiameter", Value, None, ToolSize::None, kSize},
    {"holeDiameter", Value, None, ToolSize::None, kSize},
    {"mouthDiameter", Value, None, ToolSize::None, kSize},
    {"angle", Value, Angle},
    {"stepOver", Value, None, ToolSize::None, kSize},
    {"passCount", Value},
    {"workpieceLength", Value, None, ToolSize::None, kSize},
    {"planeHeight", Value, None, ToolSize::None, kSize},
    {"threadMinorDiameter", Value, None, ToolSize::None, kSize},
    {"threadMajorDiameter", Value, None, ToolSize::None, kSize},
    {"threadDepthOfCut", Value, Positive, ToolSize::None, kSize},
    {"threadPitch", Value, Positive, ToolSize::None, kSize},
    {"toolRadius", Value, None, ToolSize::Radius, kSize},
    {"toolDiameter", Value, None, ToolSize::Diameter, kSize},
    {"grooveInnerDiameter", Value, None, ToolSize::None, kSize},
    {"grooveOuterDiameter", Value, None, ToolSize::None, kSize},
    {"radialStep", Value, Positive, ToolSize::None, kSize},
    {"subprogramNumber", ProgramNumber},
    {"holeDepth", Value, None, ToolSize::None, kSize},
    {"depthToFullDiameter", Value, OneOf, ToolSize::None, kNoMeasure, {}, kFlag},
    {"rPlane", Value, AboveTop, ToolSize::None, kSize},
    {"drillDiameter", Value, Positive, ToolSize::Diameter, kSize},
    {"pointAngle", Value, Angle},
    {"returnLevel", Value, OneOf, ToolSize::None, kNoMeasure, "G98/G99", kReturnLevels},
    {"dwell", Whole, None, ToolSize::None, kNoMeasure, "暂停(毫秒)"},
    {"peckDepth", Value, Positive, ToolSize::None, kSize},
    {"peckCycle", Value, OneOf, ToolSize::None, kNoMeasure, "G83/G73", kPeckCycles},
    {"tapCycle", Value, OneOf, ToolSize::None, kNoMeasure, "G84/G74", kTapCycles},
    {"boreCycle", Value, OneOf, ToolSize::None, kNoMeasure, "G76/86/89", kBoreCycles},
    {"boreShift", Value, Positive, ToolSize::None, kSize, "退刀量Q"},
    {"chamferDiameter", Value, Positive, ToolSize::None, kSize},
};

using enum Relation;

// A form is checked only against the rows whose fields it all has. For example, the drill form has
// holeDepth and rPlane, so it gets BelowLevel, but it has no peckDepth or chamferDiameter, so it
// skips those rows.
constexpr FieldRelation kRelations[] = {
    {NotDeeper, "startDepth", "finalDepth"},
    // The thread climbs from the final depth up to the plane height.
    {NotDeeper, "planeHeight", "finalDepth"},
    {ToolFitsHole, "toolNumber", "circleDiameter"},
    {ToolFitsHole, "toolNumber", "holeDiameter"},
    {ToolFitsHole, "toolNumber", "mouthDiameter"},
    {ToolFitsHole, "toolRadius", "threadMinorDiameter"},
    {ToolFitsGroove, "toolDiameter", "grooveInnerDiameter", "grooveOuterDiameter"},
    {MinorBelowMajor, "threadMinorDiameter", "threadMajorDiameter"},
    {InnerNotAboveOuter, "grooveInnerDiameter", "grooveOuterDiameter"},
    {BelowLevel, "holeDepth", "rPlane"},
    // A peck deeper than the hole is one plunge: the chips stay in.
    {NotDeeper, "peckDepth", "holeDepth"},
    // A chamfer wider than the tool needs a circle, not a plunge.
    {WithinTool, "chamferDiameter", "drillDiameter"},
};

}  // namespace

// Both spans view static arrays, so they stay valid for the whole run.
std::span<const FieldRule> fieldRules() {
    return kRules;
}

std::span<const FieldRelation> fieldRelations() {
    return kRelations;
}

// A linear scan over about forty rows. Each name appears in only one row, so the first match is
// the only one.
const FieldRule* findFieldRule(std::string_view field) {
    for (const FieldRule& rule : kRules) {
        if (rule.field == field) {
            return &rule;
        }
    }
    return nullptr;
}

// Falls back to the control's own name when the field has no row or its row has no label. For
// example, the bore form's 退刀量 box reads "退刀量Q" from the boreShift row, while holeDepth has no
// label and shows "孔深".
std::string_view fieldCaption(const Field& field) {
    const FieldRule* rule = findFieldRule(field.name);
    return rule != nullptr && !rule->label.empty() ? rule->label : field.control;
}

}  // namespace tesmara
