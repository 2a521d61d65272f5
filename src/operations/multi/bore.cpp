// "镗孔": a boring bar at every hole of the list. G76 fine boring stops the
// spindle oriented at the bottom and shifts the tip off the wall by Q before
// the rapid out, so the finished bore is not marked; G86 stops the spindle
// and comes out by rapid; G89 dwells at the bottom and feeds out.
#include "operations/catalog.hpp"

namespace tesmara {

namespace {

using enum ControlKind;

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
    {"标签5", Label, "分组框2", "进给：", {8, 76, 80, 20}},
    {"进给", EditBox, "分组框2", "", {88, 76, 80, 20}},
    {"分组框3", GroupBox, "", "镗孔参数", {8, 208, 176, 272}},
    {"标签6", Label, "分组框3", "孔深：", {8, 20, 80, 20}},
    {"孔深", EditBox, "分组框3", "", {88, 20, 80, 20}},
    {"标签7", Label, "分组框3", "R平面：", {8, 48, 80, 20}},
    {"R平面", EditBox, "分组框3", "", {88, 48, 80, 20}},
    {"标签8", Label, "分组框3", "镗孔直径：", {8, 76, 80, 20}},
    {"镗孔直径", EditBox, "分组框3", "", {88, 76, 80, 20}},
    {"标签9", Label, "分组框3", "G76/86/89：", {8, 104, 80, 20}},
    {"镗孔方式", EditBox, "分组框3", "", {88, 104, 80, 20}},
    {"标签10", Label, "分组框3", "退刀量Q：", {8, 132, 80, 20}},
    {"退刀量", EditBox, "分组框3", "", {88, 132, 80, 20}},
    {"标签11", Label, "分组框3", "暂停(毫秒)：", {8, 160, 80, 20}},
    {"暂停", EditBox, "分组框3", "", {88, 160, 80, 20}},
    {"标签12", Label, "分组框3", "G98/G99：", {8, 188, 80, 20}},
    {"返回平面", EditBox, "分组框3", "", {88, 188, 80, 20}},
    {"标签13", Label, "分组框3", "子程序号：", {8, 216, 80, 20}},
    {"子程序号", EditBox, "分组框3", "", {88, 216, 80, 20}},
    {"按钮_下一孔", Button, "分组框3", "下一孔", {8, 240, 80, 24}},
    {"标签14", Label, "分组框3", "孔数：", {96, 242, 40, 20}},
    {"标签15", Label, "分组框3", "0", {136, 242, 32, 20}},
    {"按钮_生成程序", Button, "", "生成程序", {8, 488, 80, 32}},
    {"选择框_头部", CheckBox, "", "头部", {104, 488, 56, 24}},
    {"选择框_尾部", CheckBox, "", "尾部", {104, 512, 56, 24}},
    {"按钮_出程序", Button, "", "出程序", {8, 528, 80, 32}},
    {"按钮_程序连接", Button, "", "多出", {8, 568, 80, 32}},
    {"编辑框1", OutputBox, "", "", {192, 0, 272, 608}},
    {"通用对话框1", SaveDialog, "", "", {240, 432, 26, 26}},
};

constexpr Field kFields[] = {
    {"coordX", "坐标X"},           {"coordY", "坐标Y"},
    {"holeDepth", "孔深"},         {"rPlane", "R平面"},
    {"drillDiameter", "镗孔直径"}, {"boreCycle", "镗孔方式"},
    {"boreShift", "退刀量"},       {"dwell", "暂停"},
    {"returnLevel", "返回平面"},   {"subprogramNumber", "子程序号"},
    {"toolNumber", "刀具号"},      {"spindleSpeed", "转速"},
    {"feedRate", "进给"},
};

// #5 the bore's diameter, #7 the R plane, #8 the dwell at the bottom, #9
// the shift off the wall (G76 uses it; the control keeps it for the others).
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
    lit(" M3 S"),
    field("spindleSpeed"),
    lit("{&}G43 H"),
    field("toolNumber"),
    lit(" Z"),
    kSafeHeight,
    lit(" M08{&}#5="),
    field("drillDiameter"),
    lit("{&}#7="),
    field("rPlane"),
    lit("{&}#8="),
    field("dwell"),
    lit("{&}#9="),
    field("boreShift"),
    kHoleList,
    lit("{&}M05{&}M09{&}G91 G28 Z0{&}"),
    kTrailer,
};

// Each hole its place and its depth.
constexpr Piece kHoleBlock[] = {
    lit("{&}#30="), field("coordX"),    lit("{&}#31="),  field("coordY"),
    lit("{&}#1="),  field("holeDepth"), lit("{&}M98 P"), field("subprogramNumber"),
};

constexpr Piece kBody[] = {
    lit("{&}G"),
    field("returnLevel"),
    lit(" G"),
    field("boreCycle"),
    lit(" X#30 Y#31 Z-#1 R#7 Q#9 P#8 F"),
    field("feedRate"),
    lit("{&}G80"),
};

constexpr MultiHole kMulti{kHoleBlock, kBody, "标签15", SubprogramFrame::Bare};

}  // namespace

constinit const Operation kBore{
    .id = "bore",
    .title = "镗孔",
    .launcher = {"按钮_镗孔", Button, "分组框_孔加工", "镗孔", {96, 60, 80, 32}},
    .mode = WindowMode::Modeless,
    .window = {50, 50, 464, 608},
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
