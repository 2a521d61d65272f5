// "孔口倒角": a chamfer or countersink at the mouth of every hole of the list,
// the pointed tool plunged (G82, with a dwell to clean the cone) to the depth
// at which its cone is as wide as the chamfer asked: the radius over the
// tangent of half the tool's angle, worked out by the control.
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
    {"分组框3", GroupBox, "", "倒角参数", {8, 208, 176, 244}},
    {"标签6", Label, "分组框3", "倒角直径：", {8, 20, 80, 20}},
    {"倒角直径", EditBox, "分组框3", "", {88, 20, 80, 20}},
    {"标签7", Label, "分组框3", "刀尖角：", {8, 48, 80, 20}},
    {"刀尖角", EditBox, "分组框3", "", {88, 48, 80, 20}},
    {"标签8", Label, "分组框3", "刀具直径：", {8, 76, 80, 20}},
    {"刀具直径", EditBox, "分组框3", "", {88, 76, 80, 20}},
    {"标签9", Label, "分组框3", "R平面：", {8, 104, 80, 20}},
    {"R平面", EditBox, "分组框3", "", {88, 104, 80, 20}},
    {"标签10", Label, "分组框3", "暂停(毫秒)：", {8, 132, 80, 20}},
    {"暂停", EditBox, "分组框3", "", {88, 132, 80, 20}},
    {"标签11", Label, "分组框3", "G98/G99：", {8, 160, 80, 20}},
    {"返回平面", EditBox, "分组框3", "", {88, 160, 80, 20}},
    {"标签12", Label, "分组框3", "子程序号：", {8, 188, 80, 20}},
    {"子程序号", EditBox, "分组框3", "", {88, 188, 80, 20}},
    {"按钮_下一孔", Button, "分组框3", "下一孔", {8, 212, 80, 24}},
    {"标签13", Label, "分组框3", "孔数：", {96, 214, 40, 20}},
    {"标签14", Label, "分组框3", "0", {136, 214, 32, 20}},
    {"按钮_生成程序", Button, "", "生成程序", {8, 460, 80, 32}},
    {"选择框_头部", CheckBox, "", "头部", {104, 460, 56, 24}},
    {"选择框_尾部", CheckBox, "", "尾部", {104, 484, 56, 24}},
    {"按钮_出程序", Button, "", "出程序", {8, 500, 80, 32}},
    {"按钮_程序连接", Button, "", "多出", {8, 540, 80, 32}},
    {"编辑框1", OutputBox, "", "", {192, 0, 272, 580}},
    {"通用对话框1", SaveDialog, "", "", {240, 432, 26, 26}},
};

constexpr Field kFields[] = {
    {"coordX", "坐标X"},      {"coordY", "坐标Y"},           {"chamferDiameter", "倒角直径"},
    {"pointAngle", "刀尖角"}, {"drillDiameter", "刀具直径"}, {"rPlane", "R平面"},
    {"dwell", "暂停"},        {"returnLevel", "返回平面"},   {"subprogramNumber", "子程序号"},
    {"toolNumber", "刀具号"}, {"spindleSpeed", "转速"},      {"feedRate", "进给"},
};

// The tool's values once, before the holes: #4 its diameter, #6 its angle,
// #7 the R plane, #8 the dwell.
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
    lit(" M08{&}#4="),
    field("drillDiameter"),
    lit("{&}#6="),
    field("pointAngle"),
    lit("{&}#7="),
    field("rPlane"),
    lit("{&}#8="),
    field("dwell"),
    kHoleList,
    lit("{&}M05{&}M09{&}G91 G28 Z0{&}"),
    kTrailer,
};

// Each hole its place and its chamfer's diameter #5.
constexpr Piece kHoleBlock[] = {
    lit("{&}#30="), field("coordX"),          lit("{&}#31="),  field("coordY"),
    lit("{&}#5="),  field("chamferDiameter"), lit("{&}M98 P"), field("subprogramNumber"),
};

// #2: the tip's depth below the top, where the cone is #5 wide. A chamfer
// wider than the tool stops the control, as the groove windows do.
constexpr Piece kBody[] = {
    lit("{&}IF[#5GT#4] THEN #3000=1(DAO JU TAI XIAO){&}#2=[#5/2]/TAN[#6/2]{&}G"),
    field("returnLevel"),
    lit(" G82 X#30 Y#31 Z-#2 R#7 P#8 F"),
    field("feedRate"),
    lit("{&}G80"),
};

constexpr MultiHole kMulti{kHoleBlock, kBody, "标签14", SubprogramFrame::Bare};

}  // namespace

constinit const Operation kChamfer{
    .id = "chamfer",
    .title = "孔口倒角",
    .launcher = {"按钮_孔口倒角", Button, "分组框_孔加工", "孔口倒角", {184, 60, 80, 32}},
    .mode = WindowMode::Modeless,
    .window = {50, 50, 464, 580},
    .controls = kControls,
    .fields = kFields,
    .coordinateRule = CoordinateRule::EmptyToZero,
    .generateButton = "按钮_生成程序",
    .saveButton = "按钮_出程序",
    .appendButton = "按钮_程序连接",
    .program = kMain,
    .multiHole = &kMulti,
    .makes = &kChamferHole,
};

}  // namespace tesmara
