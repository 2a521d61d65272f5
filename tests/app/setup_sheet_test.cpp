// What the setup sheet reads off a run: the work offsets the moves run in
// and each tool's H register, however the program spells them.
#include <gtest/gtest.h>

#include <numbers>

#include "app/setup_sheet.hpp"

namespace tesmara {
namespace {

struct Case {
    const char* name;
    const char* program;
    const char* workOffset;
    std::vector<std::pair<int, int>> lengthRegisters;  // tool, H
};

const Case kCases[] = {
    {"one tool, one offset",
     "M6 T3\nG0 G90 G54 X0 Y0\nG43 H3 Z30.\nG1 Z-1. F100\nM30\n",
     "G54",
     {{3, 3}}},
    {"H from a variable",
     "#7=12\nM6 T2\nG0 G90 G56 X0 Y0\nG43 H#7 Z30.\nG1 Z-1. F100\nM30\n",
     "G56",
     {{2, 12}}},
    {"a comment names neither",
     "(G55 G43 H9)\nM6 T4\nG0 X0 Y0\nG43 H4 Z5.\nG1 Z-1. F100\nM30\n",
     "G54",
     {{4, 4}}},
    {"two tools in two offsets",
     "M6 T1\nG0 G55 X0 Y0\nG43 H11 Z5.\nG1 Z-1. F100\nG0 Z5.\nM6 T2\nG0 G57 X10 Y0\nG43 H12 Z5.\n"
     "G1 Z-1. F100\nM30\n",
     "G55、G57",
     {{1, 11}, {2, 12}}},
};

TEST(SetupSheet, WorkOffsetsAndLengthRegistersComeFromTheRun) {
    for (const Case& c : kCases) {
        SheetRequest request;
        request.text = c.program;
        const SetupSheet sheet = buildSetupSheet(request);
        EXPECT_EQ(sheet.workOffset, c.workOffset) << c.name;
        ASSERT_EQ(sheet.tools.size(), c.lengthRegisters.size()) << c.name;
        for (std::size_t i = 0; i < sheet.tools.size(); ++i) {
            EXPECT_EQ(sheet.tools[i].number, c.lengthRegisters[i].first) << c.name;
            EXPECT_EQ(sheet.tools[i].lengthRegister, c.lengthRegisters[i].second) << c.name;
        }
    }
}

// The cycle time follows the tool centre: with the tool's radius in the
// table the compensated circle is cut on half the programmed radius.
TEST(SetupSheet, CuttingTimeFollowsTheToolCentre) {
    SheetRequest request;
    request.text =
        "M6 T3\nG0 G90 G54 X0 Y0 S1000 M3\nG43 H3 Z3.\nG1 Z-6. F300\nG41 G1 X10. Y0 D3\n"
        "G3 I-10.\nG40 G1 X0 Y0\nG0 Z30.\nM30\n";
    const std::optional<CycleTime> asProgrammed = buildSetupSheet(request).time;
    request.options.tools = check::ToolTable{{{3, 10.0, 0}}};
    const std::optional<CycleTime> atCentre = buildSetupSheet(request).time;
    ASSERT_TRUE(asProgrammed && atCentre);
    const double programmed = asProgrammed->cutting;
    const double centre = atCentre->cutting;
    // Feed paths of 9 + 10 + 20π + 10 mm as programmed, 9 + 5 + 10π + 5 mm at the centre.
    const double ratio = (9 + 10 + 10 * std::numbers::pi) / (9 + 20 + 20 * std::numbers::pi);
    EXPECT_GT(programmed, 0.0);
    EXPECT_NEAR(centre / programmed, ratio, 0.1) << centre << " s against " << programmed << " s";
}

}  // namespace
}  // namespace tesmara
