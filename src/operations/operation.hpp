#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "program/template.hpp"

namespace tesmara {

enum class ControlKind {
    Label,
    EditBox,
    OutputBox,  // the multi-line, editable output box "编辑框1"
    Button,
    CheckBox,
    GroupBox,
    SaveDialog,  // not visible; stands for the window's save-file dialog
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One row of a window's form: the object name, its parent group box (empty for
// the window itself, positions then relative to the window), caption and place.
struct Control {
    std::string_view name;
    ControlKind kind;
    std::string_view parent;
    std::string_view caption;
    Rect rect;
};

// A field name as the templates and the command line use it, and its edit box.
struct Field {
    std::string_view name;
    std::string_view control;
};

enum class CoordinateRule {
    None,              // the window has no coordinate boxes
    EmptyToZero,       // an empty coordX or coordY becomes "0"
    EmptyToZeroPoint,  // as above, then ensureDecimalPoint on both
};

enum class WindowMode { Modeless, Modal };

// How a subprogram ends after its body. The milling windows shift the zero to
// the hole (G52) and climb to the safe height; a drilling cycle leaves the tool
// at the level G98 or G99 chose and sets no shift.
enum class SubprogramFrame {
    SafeHeight,  // the safe height completes the body's last line, then G52 X0 Y0, M99
    Bare,        // M99 right after the body
};

// What a multi-hole window adds: the hole block joined at every "下一孔", the
// subprogram body after "O" + number, and the count label.
struct MultiHole {
    Template holeBlock;
    Template subprogramBody;
    std::string_view countLabel;
    SubprogramFrame frame = SubprogramFrame::SafeHeight;
};

// What an operation makes, for its simulated part to be measured against:
// the feature and the fields its asked sizes come from. An empty name: the
// form does not ask that size. A face runs along X from coordX; cut in passes
// across Y it has its first pass at `passStep` and `passCount` of them, each
// `passStep` further.
enum class Makes : std::uint8_t { Hole, Groove, Face, Thread, Taper };
struct FeatureFields {
    Makes makes = Makes::Hole;
    std::string_view diameter{};       // a hole's; a thread's major; a taper's mouth
    std::string_view innerDiameter{};  // a groove's
    std::string_view outerDiameter{};
    std::string_view angle{};         // a taper's included angle, degrees
    std::string_view toolDiameter{};  // the tool that cuts it
    std::string_view toolRadius{};    // or its radius, where the form asks for that
    std::string_view planeHeight{};   // a thread's: the depth its climb goes up to
    std::string_view pitch{};         // a thread's
    // A pointed tool's included angle, degrees; the depth typed is then the
    // tip's below where the point is `pointWidth` wide, or the diameter wide
    // where `toFullDiameter` holds 1.
    std::string_view pointAngle{};
    std::string_view pointWidth{};
    std::string_view toFullDiameter{};
    std::string_view length{};  // a face's along X
    double fixedLength = 0.0;   // a face whose template always runs this far
    std::string_view passStep{};
    std::string_view passCount{};
    std::string_view depth = "finalDepth";
    std::string_view stepDown = "depthPerCut";
    std::string_view startDepth = "startDepth";
};

// The hole a canned cycle's drill makes: as wide as the drill, to the depth
// typed, the tip's when typed to the full diameter.
inline constexpr FeatureFields kDrilledHole{.makes = Makes::Hole,
                                            .diameter = "drillDiameter",
                                            .toolDiameter = "drillDiameter",
                                            .pointAngle = "pointAngle",
                                            .toFullDiameter = "depthToFullDiameter",
                                            .depth = "holeDepth",
                                            .stepDown = {},
                                            .startDepth = {}};
// The hole a reamer, a tap or a boring bar leaves: as wide as the tool, to
// the depth typed.
inline constexpr FeatureFields kToolHole{.makes = Makes::Hole,
                                         .diameter = "drillDiameter",
                                         .toolDiameter = "drillDiameter",
                                         .depth = "holeDepth",
                                         .stepDown = {},
                                         .startDepth = {}};
// A hole-mouth chamfer: the tool's tip goes down until its cone is as wide
// as asked; the cut is the tool's cylinder, so the hole it leaves is the
// tool's diameter to the tip's depth.
inline constexpr FeatureFields kChamferHole{.makes = Makes::Hole,
                                            .diameter = "drillDiameter",
                                            .toolDiameter = "drillDiameter",
                                            .pointAngle = "pointAngle",
                                            .pointWidth = "chamferDiameter",
                                            .depth = {},
                                            .stepDown = {},
                                            .startDepth = {}};

struct Operation {
    std::string_view id;     // command-line name, e.g. "circle-hole"
    std::string_view title;  // window title
    Control launcher;        // its button in the main window
    WindowMode mode;
    Rect window;
    std::span<const Control> controls;
    std::span<const Field> fields;
    CoordinateRule coordinateRule;
    std::string_view generateButton;
    std::string_view saveButton;
    std::string_view appendButton;
    Template program;
    const MultiHole* multiHole = nullptr;  // null for single-operation windows
    // What it makes; null: nothing measured against the form (the part is
    // then measured about the program's local zeros).
    const FeatureFields* makes = nullptr;
};

// Control names every operation window shares.
constexpr std::string_view kOutputBox = "编辑框1";
constexpr std::string_view kHeaderBox = "选择框_头部";
constexpr std::string_view kTrailerBox = "选择框_尾部";
constexpr std::string_view kSaveDialog = "通用对话框1";
constexpr std::string_view kNextHoleButton = "按钮_下一孔";

// Field names the framework itself reads.
constexpr std::string_view kCoordX = "coordX";
constexpr std::string_view kCoordY = "coordY";
constexpr std::string_view kSubprogramNumber = "subprogramNumber";

// Generate's coordinate steps, applied to the texts the window then writes back.
void applyCoordinateRule(CoordinateRule rule, FieldValues& fields);

// The Generate procedure without a window: the coordinate rule is applied to
// `fields` (the window shows the changed texts), then the program is built.
std::string generateOperation(const Operation& op, FieldValues& fields,
                              const GlobalSettings& settings, bool header, bool trailer,
                              HoleValues holes = {});

const Field* findField(const Operation& op, std::string_view name);
const Control* findControl(const Operation& op, std::string_view name);

}  // namespace tesmara
