#pragma once

#include <span>
#include <string_view>

#include "operations/operation.hpp"

namespace tesmara {

// What the form check may expect of a field's text. The generators paste
// every text as it stands; these rows only say what the control will make of it.
enum class FieldKind {
    Coordinate,     // may be empty: Generate turns an empty coordinate into "0"
    Value,          // a number or an expression the control evaluates
    Whole,          // as Value, but a plain number must have no decimal point (T, H, D)
    ProgramNumber,  // digits only: it becomes an O number, which takes no expression
};

// How a plain number must lie to make sense in the template.
enum class FieldBound {
    None,
    Positive,  // a step: zero or less and the loop never ends
    Angle,     // strictly between 0 and 180: TAN of the half angle's complement
    AboveTop,  // a level at or above the part's top (Z0): the tool comes down to it by rapid
    OneOf,     // one of the row's choices: a flag, or the number of a G word
};

// Where a field gives the tool's diameter.
enum class ToolSize {
    None,
    Number,    // a tool number: its diameter comes from the tool table
    Diameter,  // the diameter itself
    Radius,    // the radius: the diameter is twice it
};

// What a plain number in the field measures, for the shop-floor sanity
// check: a value no machining centre can hold is more likely a slip.
enum class FieldMeasure {
    None,
    Size,   // a diameter, length or depth in mm
    Feed,   // mm/min
    Speed,  // rpm
};

struct FieldRule {
    std::string_view field;
    FieldKind kind;
    FieldBound bound = FieldBound::None;
    ToolSize tool = ToolSize::None;
    FieldMeasure measure = FieldMeasure::None;
    std::string_view label = {};        // the label's caption where it is not the control's name
    std::span<const int> choices = {};  // OneOf's
};

// Relations between two (or three) fields of one form; a row applies to every
// operation that has all the fields it names.
enum class Relation {
    NotDeeper,           // `field` no deeper than `other` (depths count down)
    ToolFitsHole,        // the tool of `field` smaller than the diameter in `other`
    ToolFitsGroove,      // the tool of `field` no wider than the groove between `other` and `third`
    MinorBelowMajor,     // `field` smaller than `other`
    InnerNotAboveOuter,  // `field` not larger than `other` (equal: one ring)
    BelowLevel,          // the depth `field` (down, above 0) below the level `other` (up from Z0)
    WithinTool,          // the diameter `field` a pointed tool cuts not wider than the tool `other`
};

struct FieldRelation {
    Relation relation;
    std::string_view field;  // the field that is marked
    std::string_view other;
    std::string_view third = {};
};

std::span<const FieldRule> fieldRules();
std::span<const FieldRelation> fieldRelations();

// Null for a field no row names.
const FieldRule* findFieldRule(std::string_view field);

// The name the operator reads beside the field's box, e.g. "起始深度" for 第一刀.
std::string_view fieldCaption(const Field& field);

}  // namespace tesmara
