// "钻孔" and "点孔": a drill or a spot drill at every hole of the list, one
// canned cycle (G81, G82 with its dwell) per call of the subprogram. The depth
// is typed to the tip, or to where the drill reaches its full diameter, which
// the control turns into the tip's depth with the point angle.
#include "operations/catalog.hpp"

namespace tesmara {

namespace {

using enum ControlKind;

// The drill form's layout, with coordinates, then spindle and feed, then the hole parameters. 标签14
// starts at "0" and is the counter label named by kDrillMulti. The output box's 192 + 272 matches
// the window's width of 464, and its 616 matches the window's height.
constexpr Control kDrillControls[] = {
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
    {"分组框3", GroupBox, "", "钻孔参数", {8, 208, 176, 280}},
    {"标签6", Label, "分组框3", "孔深：", {8, 20, 80, 20}},
    {"孔深", EditBox, "分组框3", "", {88, 20, 80, 20}},
    {"标签7", Label, "分组框3", "深度到全径：", {8, 48, 80, 20}},
    {"深度到全径", EditBox, "分组框3", "", {88, 48, 80, 20}},
    {"标签8", Label, "分组框3", "R平面：", {8, 76, 80, 20}},
    {"R平面", EditBox, "分组框3", "", {88, 76, 80, 20}},
    {"标签9", Label, "分组框3", "钻头直径：", {8, 104, 80, 20}},
    {"钻头直径", EditBox, "分组框3", "", {88, 104, 80, 20}},
    {"标签10", Label, "分组框3", "钻尖角：", {8, 132, 80, 20}},
    {"钻尖角", EditBox, "分组框3", "", {88, 132, 80, 20}},
    {"标签11", Label, "分组框3", "G98/G99：", {8, 160, 80, 20}},
    {"返回平面", EditBox, "分组框3", "", {88, 160, 80, 20}},
    {"标签12", Label, "分组框3", "子程序号：", {8, 188, 80, 20}},
    {"子程序号", EditBox, "分组框3", "", {88, 188, 80, 20}},
    {"按钮_下一孔", Button, "分组框3", "下一孔", {48, 216, 80, 24}},
    {"标签13", Label, "分组框3", "孔数：", {48, 248, 40, 20}},
    {"标签14", Label, "分组框3", "0", {88, 248, 40, 20}},
    {"按钮_生成程序", Button, "", "生成程序", {8, 496, 80, 32}},
    {"选择框_头部", CheckBox, "", "头部", {104, 496, 56, 24}},
    {"选择框_尾部", CheckBox, "", "尾部", {104, 520, 56, 24}},
    {"按钮_出程序", Button, "", "出程序", {8, 536, 80, 32}},
    {"按钮_程序连接", Button, "", "多出", {8, 576, 80, 32}},
    {"编辑框1", OutputBox, "", "", {192, 0, 272, 616}},
    {"通用对话框1", SaveDialog, "", "", {240, 432, 26, 26}},
};

// The spot drill's form: the drill's, with the dwell at the bottom.
constexpr Control kSpotControls[] = {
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
    {"分组框3", GroupBox, "", "点孔参数", {8, 208, 176, 308}},
    {"标签6", Label, "分组框3", "孔深：", {8, 20, 80, 20}},
    {"孔深", EditBox, "分组框3", "", {88, 20, 80, 20}},
    {"标签7", Label, "分组框3", "深度到全径：", {8, 48, 80, 20}},
    {"深度到全径", EditBox, "分组框3", "", {88, 48, 80, 20}},
    {"标签8", Label, "分组框3", "R平面：", {8, 76, 80, 20}},
    {"R平面", EditBox, "分组框3", "", {88, 76, 80, 20}},
    {"标签9", Label, "分组框3", "钻头直径：", {8, 104, 80, 20}},
    {"钻头直径", EditBox, "分组框3", "", {88, 104, 80, 20}},
    {"标签10", Label, "分组框3", "钻尖角：", {8, 132, 80, 20}},
    {"钻尖角", EditBox, "分组框3", "", {88, 132, 80, 20}},
    {"标签15", Label, "分组框3", "暂停(毫秒)：", {8, 160, 80, 20}},
    {"暂停", EditBox, "分组框3", "", {88, 160, 80, 20}},
    {"标签11", Label, "分组框3", "G98/G99：", {8, 188, 80, 20}},
    {"返回平面", EditBox, "分组框3", "", {88, 188, 80, 20}},
    {"标签12", Label, "分组框3", "子程序号：", {8, 216, 80, 20}},
    {"子程序号", EditBox, "分组框3", "", {88, 216, 80, 20}},
    {"按钮_下一孔", Button, "分组框3", "下一孔", {48, 244, 80, 24}},
    {"标签13", Label, "分组框3", "孔数：", {48, 276, 40, 20}},
    {"标签14", Label, "分组框3", "0", {88, 276, 40, 20}},
    {"按钮_生成程序", Button, "", "生成程序", {8, 524, 80, 32}},
    {"选择框_头部", CheckBox, "", "头部", {104, 524, 56, 24}},
    {"选择框_尾部", CheckBox, "", "尾部", {104, 548, 56, 24}},
    {"按钮_出程序", Button, "", "出程序", {8, 564, 80, 32}},
    {"按钮_程序连接", Button, "", "多出", {8, 604, 80, 32}},
    {"编辑框1", OutputBox, "", "", {192, 0, 272, 644}},
    {"通用对话框1", SaveDialog, "", "", {240, 432, 26, 26}},
};

// Maps each field name, which is the key into the rule table and into the templates' field(...)
// pieces, to the edit box that holds its text. There is no dwell here, because the drill's G81
// line takes no P word.
constexpr Field kDrillFields[] = {
    {"coordX", "坐标X"},
    {"coordY", "坐标Y"},
    {"holeDepth", "孔深"},
    {"depthToFullDiameter", "深度到全径"},
    {"rPlane", "R平面"},
    {"drillDiameter", "钻头直径"},
    {"pointAngle", "钻尖角"},
    {"returnLevel", "返回平面"},
    {"subprogramNumber", "子程序号"},
    {"toolNumber", "刀具号"},
    {"spindleSpeed", "转速"},
    {"feedRate", "进给"},
};

// The drill's fields plus dwell, which kSpotMain stores in #8 and kSpotBody passes to G82 as P#8.
constexpr Field kSpotFields[] = {
    {"coordX", "坐标X"},         {"coordY", "坐标Y"},
    {"holeDepth", "孔深"},       {"depthToFullDiameter", "深度到全径"},
    {"rPlane", "R平面"},         {"drillDiameter", "钻头直径"},
    {"pointAngle", "钻尖角"},    {"dwell", "暂停"},
    {"returnLevel", "返回平面"}, {"subprogramNumber", "子程序号"},
    {"toolNumber", "刀具号"},    {"spindleSpeed", "转速"},
    {"feedRate", "进给"},
};

// The tool's values once, before the holes: #4 1 when the depth is to the
// full diameter, #5 the drill's diameter, #6 its point angle, #7 the R plane;
// the spot drill's #8 its dwell.
constexpr Piece kDrillMain[] = {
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
    field("depthToFullDiameter"),
    lit("{&}#5="),
    field("drillDiameter"),
    lit("{&}#6="),
    field("pointAngle"),
    lit("{&}#7="),
    field("rPlane"),
    kHoleList,
    lit("{&}M05{&}M09{&}G91 G28 Z0{&}"),
    kTrailer,
};

// The same as kDrillMain except for the extra "#8=" line that carries the dwell. For example, a
// dwell of 500 adds the line "#8=500" before the holes, and every subprogram call then reuses it.
constexpr Piece kSpotMain[] = {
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
    field("depthToFullDiameter"),
    lit("{&}#5="),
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

// Each hole its place and its depth.
constexpr Piece kHoleBlock[] = {
    lit("{&}#30="), field("coordX"),    lit("{&}#31="),  field("coordY"),
    lit("{&}#1="),  field("holeDepth"), lit("{&}M98 P"), field("subprogramNumber"),
};

// #2: the tip's depth; the cone below the full diameter is the radius over
// the tangent of half the point angle.
constexpr Piece kDrillBody[] = {
    lit("{&}#2=#1+#4*[#5/2]/TAN[#6/2]{&}G"),
    field("returnLevel"),
    lit(" G81 X#30 Y#31 Z-#2 R#7 F"),
    field("feedRate"),
    lit("{&}G80"),
};

// Works out the tip depth for each hole, then plunges with G82, dwelling P#8 at the bottom. For
// example, with #1=10, #4=1, a 10 mm drill and a 118° point, #2 = 10 + 5/TAN[59], which is about
// 10 + 3.0 = 13.0. With #4=0, #2 stays at 10. Z-#2 turns that positive depth into a move below Z0,
// and G80 cancels the cycle so the next call starts clean.
constexpr Piece kSpotBody[] = {
    lit("{&}#2=#1+#4*[#5/2]/TAN[#6/2]{&}G"),
    field("returnLevel"),
    lit(" G82 X#30 Y#31 Z-#2 R#7 P#8 F"),
    field("feedRate"),
    lit("{&}G80"),
};

// Both cycles share kHoleBlock, so each listed hole keeps only coordX, coordY, holeDepth and
// subprogramNumber. The tool values go out once, from the main program. "标签14" is the hole counter
// label in both forms.
constexpr MultiHole kDrillMulti{kHoleBlock, kDrillBody, "标签14", SubprogramFrame::Bare};
constexpr MultiHole kSpotMulti{kHoleBlock, kSpotBody, "标签14", SubprogramFrame::Bare};

}  // namespace

// Its launcher sits first in the 孔加工 group at x 8. The spot drill's launcher sits beside it at 96
// and the bore's at 96 on the next row. Both drill kinds record kDrilledHole as what they make.
constinit const Operation kDrill{
    .id = "drill",
    .title = "钻孔",
    .launcher = {"按钮_钻孔", Button, "分组框_孔加工", "钻孔", {8, 20, 80, 32}},
    .mode = WindowMode::Modeless,
    .window = {50, 50, 464, 616},
    .controls = kDrillControls,
    .fields = kDrillFields,
    .coordinateRule = CoordinateRule::EmptyToZero,
    .generateButton = "按钮_生成程序",
    .saveButton = "按钮_出程序",
    .appendButton = "按钮_程序连接",
    .program = kDrillMain,
    .multiHole = &kDrillMulti,
    .makes = &kDrilledHole,
};

// The window is 644 high against the drill's 616. That difference of 28 is the one extra dwell
// row, which is also why the group box grows from 280 to 308 and the buttons move down by 28.
constinit const Operation kSpotDrill{
    .id = "spot-drill",
    .title = "点孔",
    .launcher = {"按钮_点孔", Button, "分组框_孔加工", "点孔", {96, 20, 80, 32}},
    .mode = WindowMode::Modeless,
    .window = {50, 50, 464, 644},
    .controls = kSpotControls,
    .fields = kSpotFields,
    .coordinateRule = CoordinateRule::EmptyToZero,
    .generateButton = "按钮_生成程序",
    .saveButton = "按钮_出程序",
    .appendButton = "按钮_程序连接",
    .program = kSpotMain,
    .multiHole = &kSpotMulti,
    .makes = &kDrilledHole,
};

}  // namespace tesmara
