// System variables, G10 and G53 in the common numbering of the Fanuc-style
// controls, as the Fanuc 0i-MF operator's manual (B-64604EN, custom macro:
// system variables; programmable data input G10; machine coordinate system
// G53) describes them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "check/check.hpp"

namespace tesmara::check {
namespace {

struct Expect {
    int variable;
    double value;
};

struct SystemCase {
    const char* name;
    const char* source;
    const char* program;
    std::vector<Expect> expect;
};

void PrintTo(const SystemCase& c, std::ostream* os) {
    *os << c.name;
}

// G54 at X100 Y50 Z-200, G55 at X-10; tool 3 of 10 mm keeps its radius in D3.
CheckOptions shop() {
    CheckOptions options;
    options.workOffsets[0] = {100.0, 50.0, -200.0};
    options.workOffsets[1] = {-10.0, 0.0, 0.0};
    options.tools.tools.push_back({3, 10.0, 0});
    return options;
}

const SystemCase kCases[] = {
    {"PositionsInWorkAndMachineCoordinates",
     "#5001-#5003 block end point, #5021-#5023 machine, #5041-#5043 work",
     "G90 G54 G0 X10. Y20. Z5.\n#101=#5001\n#102=#5002\n#103=#5003\n#104=#5041\n#121=#5021\n"
     "#122=#5022\n#123=#5023\n",
     {{101, 10}, {102, 20}, {103, 5}, {104, 10}, {121, 110}, {122, 70}, {123, -195}}},
    {"ALocalZeroShiftsTheWorkPosition",
     "#5041: in the coordinates G52 sets",
     "G0 X0 Y0 Z5.\nG52 X5.\nG0 X10.\n#101=#5041\n#102=#5021\n",
     {{101, 10}, {102, 115}}},
    {"ModalGroupsAndTheLastWords",
     "#4001-#4022 modal G codes, #4102-#4120 B D F H M N O S T",
     "G0 X0 Y0 Z5.\nN40 G91 G1 X1. F200. S900 M3\nD7 H3 T5\n#101=#4001\n#102=#4003\n"
     "#103=#4109\n#104=#4119\n#105=#4014\n#106=#4113\n#107=#4107\n#108=#4111\n#109=#4120\n"
     "#110=#4009\n#111=#4115\n#112=#4114\nG90 G55\n#113=#4003\n#114=#4014\n",
     {{101, 1},
      {102, 91},
      {103, 200},
      {104, 900},
      {105, 54},
      {106, 3},
      {107, 7},
      {108, 3},
      {109, 5},
      {110, 80},
      {111, 0},
      {112, 40},
      {113, 90},
      {114, 55}}},
    {"WorkOffsetVariablesMoveTheWorkZero",
     "#5201-#5203 external shift, #5221 G54, #5241 G55 (X, Y, Z each)",
     "#5221=20.\n#5201=1.\nG54 G0 X0 Y0 Z0\n#101=#5021\n#102=#5022\n#103=#5241\n",
     {{101, 21}, {102, 50}, {103, -10}}},
    {"G10L2SetsAWorkOffset",
     "G10 L2 P1..P6 (P0 the external shift), incremental under G91",
     "G10 L2 P2 X-100. Y-50. Z-20.\nG55 G0 X0 Y0 Z0\n#101=#5021\n#102=#5022\n#103=#5243\n"
     "G91 G10 L2 P2 X5.\nG90 G0 X0\n#104=#5021\n",
     {{101, -100}, {102, -50}, {103, -20}, {104, -95}}},
    {"G10L10ToL13SetToolOffsets",
     "G10 L10 length geometry, L11 length wear, L12 radius geometry, L13 radius wear; "
     "#2001 and #2201 are #10001 and #11001",
     "G10 L10 P3 R120.5\n#101=#11003\n#102=#2203\nG10 L11 P3 R-0.1\nG91 G10 L11 P3 R-0.1\n"
     "#103=#2003\n#2001=0.3\n#104=#10001\n#105=#13003\nG90 G10 L12 P3 R4.9\nG10 L13 P3 R0.02\n"
     "#106=#13003\n#107=#12003\n",
     {{101, 120.5}, {102, 120.5}, {103, -0.2}, {104, 0.3}, {105, 5}, {106, 4.9}, {107, 0.02}}},
    {"TimersCountTheRunAndPartsAreKept",
     "#3001 ms timer, #3002 hours, #3901 parts machined",
     "G0 X0 Y0 Z0\n#3001=0\n#3002=1.\nG1 X60. F600.\n#101=#3001\n#102=#3002\n"
     "#3901=#3901+1\n#103=#3901\n",
     {{101, 6000}, {102, 1.0 + 6.0 / 3600.0}, {103, 1}}},
    {"G53MovesInMachineCoordinates",
     "G53: a rapid to machine coordinates, one block only",
     "G54 G0 X0 Y0 Z0\nG53 Z0\n#101=#5023\n#102=#5003\nG53 X10. Y-5.\n#103=#5001\n#104=#5022\n",
     {{101, 0}, {102, 200}, {103, -90}, {104, -5}}},
    {"AComputedNumberReadsAndSetsThemToo",
     "#[expression] for system variables",
     "G0 X3. Y0 Z0\n#1=5041\n#101=#[#1]\n#[5221]=1.\n#102=#5221\n",
     {{101, 3}, {102, 1}}},
};

class SystemVariables : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemVariables, ReadAndSetAsTheManualDescribes) {
    const SystemCase& c = GetParam();
    const CheckResult r = checkProgram(std::string(c.program) + "M30\n", shop());
    for (const Diagnostic& d : r.diagnostics) {
        if (d.severity == Severity::Error) {
            ADD_FAILURE() << c.source << ": line " << d.line << ": " << renderMessage(d);
        }
    }
    for (const Expect& e : c.expect) {
        const std::optional<double> v = r.variable(e.variable);
        ASSERT_TRUE(v.has_value()) << c.source << ": #" << e.variable << " is vacant";
        EXPECT_NEAR(*v, e.value, 1e-9) << c.source << ": #" << e.variable;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SystemVariables, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unknown numbers and wrong G10 words are named; #3006 stops with its
// message and #3003/#3004 change nothing the check sees, both told.
TEST(SystemVariables, UnknownNumbersAndWrongDataAreNamed) {
    struct Case {
        const char* program;
        Code code;
        const char* says;
        int column;
    } const cases[] = {
        {"#1=#5004\n", Code::BadVariable,
         "#5004 cannot be read: the control's profile has no such variable", 4},
        {"#5001=1.\n", Code::BadVariable,
         "#5001 cannot be set: the control's profile has no such variable, or it is read only", 1},
        {"#1=6000\n#2=#[#1]\n", Code::BadVariable, "#[6000] is not a variable", 0},
        {"G10 P1 X0\n", Code::DataSetting,
         "G10 needs L: L2 sets a work offset, L10 to L13 a tool offset", 0},
        {"G10 L3 P1 X0\n", Code::DataSetting,
         "G10 L3 is not known: L2 sets a work offset, L10 to L13 a tool offset", 5},
        {"G10 L2 P7 X0\n", Code::DataSetting, "G10 L2 P7: there is no such offset (P0 to P6)", 8},
        {"G10 L12 P201 R1.\n", Code::DataSetting,
         "G10 L12 P201: there is no such offset (P1 to P200)", 9},
        {"G10 L10 P1\n", Code::DataSetting, "G10 L10 needs R with the offset's value", 0},
        {"#3006=1 (TURN THE PART)\n", Code::StopWithMessage,
         "#3006: the program stops here with the message \"TURN THE PART\" until cycle start is "
         "pressed",
         0},
        {"#3004=3\n", Code::NoEffect,
         "#3004=3 changes how the control treats single blocks, feed hold or overrides; the "
         "check runs the program the same either way",
         0},
    };
    for (const Case& c : cases) {
        const CheckResult r = checkProgram(std::string(c.program) + "M30\n");
        ASSERT_FALSE(r.diagnostics.empty()) << c.program;
        const Diagnostic& d = r.diagnostics.back();
        EXPECT_EQ(d.code, c.code) << c.program << renderMessage(d);
        EXPECT_EQ(renderMessage(d), c.says) << c.program;
        EXPECT_EQ(d.column, c.column) << c.program;
        EXPECT_FALSE(renderMessage(d, Language::Chinese).empty());
        EXPECT_EQ(r.summary.ended, d.severity == Severity::Warning) << c.program;
    }
}

}  // namespace
}  // namespace tesmara::check
