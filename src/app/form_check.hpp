#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/multi/multi_hole.hpp"
#include "operations/operation.hpp"

// The check beside a form: it reads the texts the generators paste, says
// which field will trouble the control and why, and changes nothing.
namespace tesmara {

// Stable codes: their ids name them in machine-readable output.
enum class FormCode {
    Empty,
    NotANumber,
    ForeignCharacter,
    FullWidth,
    DecimalComma,
    NotWhole,
    NotProgramNumber,
    NotPositive,
    AngleOutOfRange,
    DeeperThan,
    ToolTooLarge,
    TableToolTooLarge,
    ToolWiderThanGroove,
    MinorNotBelowMajor,
    InnerAboveOuter,
    SizeBeyondMachine,
    FeedBeyondMachine,
    SpeedBeyondMachine,
    FeedZero,
    BelowPartTop,
    NotAChoice,
    BottomNotBelowLevel,
    WiderThanTool,
    ToolDiameterDiffers,
    ToolAngleDiffers,
    ToolPitchDiffers,
    ToolHandDiffers,
};

constexpr int kFormCodeCount = static_cast<int>(FormCode::ToolHandDiffers) + 1;

// A warning names a value that may be meant but that no machining centre
// holds; the program is generated as typed. Every other code is a fault.
bool isFormWarning(FormCode code);

// Beyond these a plain number is told as a warning.
constexpr double kLargestSize = 2000;    // mm: diameters, lengths, depths
constexpr double kFastestFeed = 50000;   // mm/min
constexpr double kFastestSpeed = 60000;  // rpm

// One problem of one field; `args` are texts as typed or numbers worked out,
// `others` the fields the message names beside it.
struct FieldProblem {
    std::string_view field;
    FormCode code;
    std::vector<std::string> args;
    std::array<std::string_view, 2> others = {};
};

// The diameter of a tool number, when the operator's tool table has it.
using ToolDiameter = std::function<std::optional<double>(int tool)>;

// A text counts as a number when it is one ("12", "-0.5", ".5", "3."), blanks
// around it allowed. A text that is not a number but that the control would
// evaluate ("#5", "[#1+2]", "-#3") is taken as meant: it is never "not a
// number", and the relations that need its value are not checked. Empty texts
// are problems except in the coordinate boxes, which Generate fills with "0".
std::vector<FieldProblem> checkForm(const Operation& op, const FieldValues& texts,
                                    const ToolDiameter& toolDiameter = {});

// A problem of one hole in a multi-hole window's list (0-based).
struct HoleProblem {
    int hole;
    FieldProblem problem;
};

// Each hole's texts as the list keeps them, with the form's other fields:
// the problems that name a field of the hole block. "下一孔" keeps the
// coordinates as typed, so an empty one is a problem here.
std::vector<HoleProblem> checkHoles(const Operation& op, const std::vector<Hole>& holes,
                                    const FieldValues& formTexts,
                                    const ToolDiameter& toolDiameter = {});

}  // namespace tesmara
