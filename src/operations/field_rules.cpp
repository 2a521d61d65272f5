#include "operations/field_rules.hpp"

namespace tesmara {

namespace {

using enum FieldKind;
using enum FieldBound;

// One row per field name of every form; a name means the same in every window.
constexpr FieldRule kRules[] = {
    {"coordX", Coordinate},
    {"coordY", Coordinate},
    {"toolNumber", Whole, None, ToolSize::Number},
    {"spindleSpeed", Value},
    {"feedRate", Value},
    {"startDepth", Value, None, ToolSize::None, "起始深度"},
    {"finalDepth", Value},
    {"depthPerCut", Value, Positive},
    {"circleDiameter", Value},
    {"holeDiameter", Value},
    {"mouthDiameter", Value},
    {"angle", Value, Angle},
    {"stepOver", Value},
    {"passCount", Value},
    {"workpieceLength", Value},
    {"planeHeight", Value},
    {"threadMinorDiameter", Value},
    {"threadMajorDiameter", Value},
    {"threadDepthOfCut", Value, Positive},
    {"threadPitch", Value, Positive},
    {"toolRadius", Value, None, ToolSize::Radius},
    {"toolDiameter", Value, None, ToolSize::Diameter},
    {"grooveInnerDiameter", Value},
    {"grooveOuterDiameter", Value},
    {"radialStep", Value, Positive},
    {"subprogramNumber", ProgramNumber},
};

using enum Relation;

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
};

}  // namespace

std::span<const FieldRule> fieldRules() {
    return kRules;
}

std::span<const FieldRelation> fieldRelations() {
    return kRelations;
}

const FieldRule* findFieldRule(std::string_view field) {
    for (const FieldRule& rule : kRules) {
        if (rule.field == field) {
            return &rule;
        }
    }
    return nullptr;
}

std::string_view fieldCaption(const Field& field) {
    const FieldRule* rule = findFieldRule(field.name);
    return rule != nullptr && !rule->label.empty() ? rule->label : field.control;
}

}  // namespace tesmara
