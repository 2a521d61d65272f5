// What the setup sheet reads off a run: the work offsets the moves run in
// and each tool's H register, however the program spells them.
#include <gtest/gtest.h>

#include <numbers>

#include "app/setup_sheet.hpp"
#include "app/timed_check.hpp"
#include "playback/run_recording.hpp"
#include "sim/simulation.hpp"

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

// The cycle time follows the tool centre, on the sheet, in the preview and
// in tesmara-cli check alike: with a Ø10 tool in the table the compensated
// circle is cut on half the programmed radius, with a Ø4 one on 8 mm; a
// tool the table lacks is the Ø10 stand-in for its offsets as for the cut.
TEST(SetupSheet, CuttingTimeFollowsTheToolCentre) {
    const char* program =
        "M6 T3\nG0 G90 G54 X0 Y0 S1000 M3\nG43 H3 Z3.\nG1 Z-6. F300\nG41 G1 X10. Y0 D3\n"
        "G3 I-10.\nG40 G1 X0 Y0\nG0 Z30.\nM30\n";
    struct Case {
        const char* name;
        std::vector<check::ToolEntry> tools;
        double radius;  // of the circle the centre runs on
    };
    const Case cases[] = {
        {"a Ø10 tool", {{3, 10.0, 0}}, 5.0},
        {"a Ø4 tool", {{3, 4.0, 0}}, 8.0},
        {"no table: the Ø10 stand-in", {}, 5.0},
    };
    double perMm = 0.0;  // seconds a mm of feed
    for (const Case& c : cases) {
        SheetRequest request;
        request.text = program;
        request.options.tools = check::ToolTable{c.tools};
        const std::optional<CycleTime> sheet = buildSetupSheet(request).time;
        ASSERT_TRUE(sheet) << c.name;
        // 9 mm down, to the circle and back, and round it.
        const double feed = 9 + 2 * c.radius + 2 * std::numbers::pi * c.radius;
        perMm = perMm > 0.0 ? perMm : sheet->cutting / feed;
        EXPECT_NEAR(sheet->cutting, perMm * feed, 0.05 * sheet->cutting) << c.name;

        SlotText slot;
        slot.text = program;
        const SlotCheck played = playSlotText(slot, request.options);
        EXPECT_NEAR(played.machineTime.cutting, sheet->cutting, 1e-9) << c.name;
        CycleTime checked;
        checkTimedOnCentre(program, request.options, {}, sim::standInTool(std::nullopt), checked);
        EXPECT_NEAR(checked.cutting, sheet->cutting, 1e-9) << c.name;
        EXPECT_NEAR(checkSlotText(slot, request.options).machineTime.cutting, sheet->cutting, 1e-9)
            << c.name;
    }
}

}  // namespace
}  // namespace tesmara
