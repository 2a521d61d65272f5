// "攻丝": rigid tapping at every hole of the list, G84 for a right-hand tap
// and G74 for a left-hand one. The feed is the pitch times the speed, worked
// out by the control, so the two cannot disagree.
#include "operations/catalog.hpp"

namespace tesmara {

namespace {

using enum ControlKind;

// Form rows for the tapping window; boxes inside a group box are placed relative to it. The 旋向 and
// 返回平面 boxes are written right after a "G" in the subprogram body, so they take the cycle number
// itself: 84 or 74, and 98 or 99. 标签14 starts at "0" and is the count label that kMulti names.
constexpr Control kControls[] = {
    {"分组框1", GroupBox, "", "坐标", {8, 8, 176, 80}},
    {"标签1", Label, "分组框1", "X", {16, 24, 16, 20}},
    {"坐标X", EditBox, "分组框1", "", {40, 24, 80, 20}},
    {"标签2", Label, "分组框1", "Y", {16, 52, 16, 20}},
    {"坐标Y", EditBox, "分组框1", "", {40, 52, 80, 20}},
    {"分组框2", GroupBox, "", "参数", {8, 96, 176, 104}},
    {"标签3", Label, "分组框2", "刀具号：", {8, 20, 80, 20}},
    {"刀具号", EditBox, "分组框2", "", {88, 20, 80, 20}},
    {"标签4", Label, "分组框2", "转速：", {8, 48, 80, 20}},
    {"转速", EditBox, "分组框2", "", {88, 48, 80, 20}},
    {"分组框3", GroupBox, "", "攻丝参数", {8, 208, 176, 276}},
    {"标签6", Label, "分组框3", "螺纹深度：", {8, 20, 80, 20}},
    {"螺纹深度", EditBox, "分组框3", "", {88, 20, 80, 20}},
    {"标签7", Label, "分组框3", "R平面：", {8, 48, 80, 20}},
    {"R平面", EditBox, "分组框3", "", {88, 48, 80, 20}},
    {"标签8", Label, "分组框3", "丝锥直径：", {8, 76, 80, 20}},
    {"丝锥直径", EditBox, "分组框3", "", {88, 76, 80, 20}},
    {"标签9", Label, "分组框3", "螺距：", {8, 104, 80, 20}},
    {"螺距", EditBox, "分组框3", "", {88, 104, 80, 20}},
    {"标签10", Label, "分组框3", "G84/G74：", {8, 132, 80, 20}},
    {"旋向", EditBox, "分组框3", "", {88, 132, 80, 20}},
    {"标签11", Label, "分组框3", "G98/G99：", {8, 160, 80, 20}},
    {"返回平面", EditBox, "分组框3", "", {88, 160, 80, 20}},
    {"标签12", Label, "分组框3", "子程序号：", {8, 188, 80, 20}},
    {"子程序号", EditBox, "分组框3", "", {88, 188, 80, 20}},
    {"按钮_下一孔", Button, "分组框3", "下一孔", {48, 212, 80, 24}},
    {"标签13", Label, "分组框3", "孔数：", {48, 244, 40, 20}},
    {"标签14", Label, "分组框3", "0", {88, 244, 40, 20}},
    {"按钮_生成程序", Button, "", "生成程序", {8, 492, 80, 32}},
    {"选择框_头部", CheckBox, "", "头部", {104, 492, 56, 24}},
    {"选择框_尾部", CheckBox, "", "尾部", {104, 516, 56, 24}},
    {"按钮_出程序", Button, "", "出程序", {8, 532, 80, 32}},
    {"按钮_程序连接", Button, "", "多出", {8, 572, 80, 32}},
    {"编辑框1", OutputBox, "", "", {192, 0, 272, 612}},
    {"通用对话框1", SaveDialog, "", "", {240, 432, 26, 26}},
};

// Binds template field names to edit boxes. coordX, coordY and subprogramNumber are also read by
// the framework, and kToolHole reads drillDiameter and holeDepth. Renaming any of these breaks
// more than this window.
constexpr Field kFields[] = {
    {"coordX", "坐标X"},      {"coordY", "坐标Y"},           {"holeDepth", "螺纹深度"},
    {"rPlane", "R平面"},      {"drillDiameter", "丝锥直径"}, {"threadPitch", "螺距"},
    {"tapCycle", "旋向"},     {"returnLevel", "返回平面"},   {"subprogramNumber", "子程序号"},
    {"toolNumber", "刀具号"}, {"spindleSpeed", "转速"},
};

// No M3: M29 readies the spindle for rigid tapping at the speed of #10. #5 the
// tap's size, #7 the R plane, #9 the pitch.
constexpr Piece kMain[] = {
    kHeader,
    lit("M01{&}M6 T"),
    field("toolNumber"),
    lit("{&}G0 G90 G"),
    kWorkOffset,
    lit(" X"),
    kFirstHoleX,
    lit(" Y"),
    kFirstHoleY,
    lit("{&}G43 H"),
    field("toolNumber"),
    lit(" Z"),
    kSafeHeight,
    lit(" M08{&}#5="),
    field("drillDiameter"),
    lit("{&}#7="),
    field("rPlane"),
    lit("{&}#9="),
    field("threadPitch"),
    lit("{&}#10="),
    field("spindleSpeed"),
    kHoleList,
    lit("{&}M05{&}M09{&}G91 G28 Z0{&}"),
    kTrailer,
};

// Each hole its place and its depth.
constexpr Piece kHoleBlock[] = {
    lit("{&}#30="), field("coordX"),    lit("{&}#31="),  field("coordY"),
    lit("{&}#1="),  field("holeDepth"), lit("{&}M98 P"), field("subprogramNumber"),
};

// The subprogram body, run by the M98 in each hole's block: it goes to that hole's #30, #31 and
// taps from the R plane #7 down to Z-#1. #9 and #10 are set in the main program before the hole
// list, so the feed is pitch times speed. For example, a 1.5 pitch at S400 gives F600. G80 ends
// the cycle before the M99.
constexpr Piece kBody[] = {
    lit("{&}M29 S#10{&}G"),
    field("returnLevel"),
    lit(" G"),
    field("tapCycle"),
    lit(" X#30 Y#31 Z-#1 R#7 F[#9*#10]{&}G80"),
};

// With the Bare frame, M99 follows the G80 directly. No G52 shift is needed because the body
// reaches each hole by its absolute X#30 Y#31. Each 下一孔 adds one kHoleBlock, and 标签14 is the count
// label.
constexpr MultiHole kMulti{kHoleBlock, kBody, "标签14", SubprogramFrame::Bare};

}  // namespace

// Its launcher sits in the main window's 分组框_孔加工 group. Empty coordinates become "0". kToolHole
// measures the part as a hole as wide as 丝锥直径, down to 螺纹深度.
constinit const Operation kTap{
    .id = "tap",
    .title = "攻丝",
    .launcher = {"按钮_攻丝", Button, "分组框_孔加工", "攻丝", {272, 20, 80, 32}},
    .mode = WindowMode::Modeless,
    .window = {50, 50, 464, 612},
    .controls = kControls,
    .fields = kFields,
    .coordinateRule = CoordinateRule::EmptyToZero,
    .generateButton = "按钮_生成程序",
    .saveButton = "按钮_出程序",
    .appendButton = "按钮_程序连接",
    .program = kMain,
    .multiHole = &kMulti,
    .makes = &kToolHole,
};

}  // namespace tesmara
