// One part everywhere: a program cut for the window's timeline (at its end
// and at every block), for tesmara-cli simulate and for the setup sheet is
// the same field with the same faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/setup_sheet.hpp"
#include "playback/part_history.hpp"
#include "playback/run_recording.hpp"

namespace tesmara {
namespace {

struct Case {
    const char* name;
    const char* program;
    std::vector<check::ToolEntry> tools;
    std::size_t faults;
};

// Returns a copy of the entry with its flute length set, so the case that plunges to Z-5 goes
// deeper than its 2 mm flutes.
check::ToolEntry withFlutes(check::ToolEntry tool, double flutes) {
    tool.fluteLength = flutes;
    return tool;
}

const Case kCases[] = {
    {"a compensated circle",
     "M6 T1\nG0 G90 G54 X0 Y0 S1000 M3\nG43 H1 Z3.\nG1 Z-3. F100\nG41 G1 X10. Y0 D1\n"
     "G3 I-10.\nG40 G1 X0 Y0\nG0 Z30.\nM30\n",
     {{1, 6.0, 0}},
     0},
    {"a rapid through the stock",
     "M6 T2\nG0 G90 X0 Y0 Z3.\nG1 Z-2. F100\nG1 X12.\nG0 X0 Y8.\nG0 Z30.\nM30\n",
     {{2, 4.0, 0}},
     1},
    {"deeper than the flutes",
     "M6 T3\nG0 G90 X0 Y0 Z3.\nG1 Z-5. F100\nG1 X15. Y4.\nG0 Z30.\nM30\n",
     {withFlutes({3, 5.0, 0}, 2.0)},
     1},
    {"a helical ring groove in steps",
     "M6 T4\nG0 G90 X12. Y0 Z1.\nG1 Z0 F100\n#1=0\nWHILE[#1 LT 3]DO1\n#1=#1+1\n"
     "G3 I-12. Z-#1\nEND1\nG3 I-12.\nG0 Z30.\nM30\n",
     {{4, 4.0, 0}},
     0},
    {"no tool table: the stand-in",
     "M6 T5\nG0 G90 X0 Y0 Z3.\nG1 Z-4. F100\nG1 X18. Y6.\nG1 Y-6.\nG0 Z30.\nM30\n",
     {},
     0},
};

// Reads columns × rows floats from row 0 on, so two fields compare equal only when their sizes and
// every height match.
std::vector<float> heights(const sim::HeightField& f) {
    return {f.rowData(0), f.rowData(0) + f.columns() * f.rows()};
}

void expectSameFaults(const std::vector<sim::Fault>& a, const std::vector<sim::Fault>& b,
                      const std::string& where) {
    // An ASSERT failing here returns from this helper only, and the test goes on to its next
    // check.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].code, b[i].code) << where;
        EXPECT_EQ(a[i].line, b[i].line) << where;
        EXPECT_EQ(a[i].block, b[i].block) << where;
        EXPECT_DOUBLE_EQ(a[i].x, b[i].x) << where;
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y) << where;
        EXPECT_DOUBLE_EQ(a[i].depth, b[i].depth) << where;
    }
}

TEST(OnePart, TheWindowTheCliAndTheSheetCutTheSamePart) {
    for (const Case& c : kCases) {
        check::CheckOptions options;
        options.tools = check::ToolTable{c.tools};

        // tesmara-cli simulate: the moves recorded, then cut.
        sim::MoveList moves;
        check::CheckResult result;
        sim::recordMoves(check::compileText(c.program), options, sim::standInTool(std::nullopt),
                         moves, result);
        const sim::SimOutcome cli = sim::simulate(moves, {});
        ASSERT_EQ(cli.status, sim::SimStatus::Done) << c.name;
        EXPECT_EQ(cli.faults.size(), c.faults) << c.name;

        // The setup sheet.
        SheetRequest request;
        request.text = c.program;
        request.options = options;
        const SetupSheet sheet = buildSetupSheet(request);
        ASSERT_TRUE(sheet.partField) << c.name;
        EXPECT_EQ(heights(*sheet.partField), heights(cli.field)) << c.name;
        expectSameFaults(sheet.partFaults, cli.faults, c.name);

        // The window: its history copies the field often, to cut from copies.
        SlotText slot;
        slot.text = c.program;
        const SlotCheck played = playSlotText(slot, options);
        ASSERT_TRUE(played.run) << c.name;
        PartHistory::Limits often;
        // A copy every 500 cell visits makes the history keep more than two copies (checked
        // below), so fieldAt has copies to cut from.
        often.visitsPerCopy = 500;
        const auto history =
            PartHistory::build(played.run->moves, played.run->tools,
                               played.run->cutOptions(RunRecording::kPartCells), often, nullptr);
        ASSERT_TRUE(history) << c.name;
        EXPECT_GT(history->copies(), 2U) << c.name;
        EXPECT_EQ(heights(*history->finished().field), heights(cli.field)) << c.name;
        expectSameFaults(history->faults(), cli.faults, c.name);

        // At every block: the part after it, as `--to-block` cuts it.
        const std::atomic<bool> go{false};
        const std::int64_t blocks = played.run->timeline.blocks();
        for (std::int64_t k = 0; k < blocks; ++k) {
            sim::SimOptions upTo;
            // untilBlock is k + 1 so that the cut takes in block k itself, the part that
            // fieldAt(k) must equal.
            upTo.untilBlock = k + 1;
            const sim::SimOutcome part = sim::simulate(moves, upTo);
            const std::string where = std::string(c.name) + ", block " + std::to_string(k);
            ASSERT_EQ(heights(*history->fieldAt(k, go).field), heights(part.field)) << where;
        }
    }
}

}  // namespace
}  // namespace tesmara
