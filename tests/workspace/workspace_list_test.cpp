/*
 * Tests how the workspace main file is cut into a preamble and programs and joined back, and the
 * facts read from each program. Also tests the list edits that move, replace and remove programs
 * while the subprogram text stays whole, and how CollectedPrograms matches each listed program to
 * the operation and time it was recorded with. The second element given to splitWorkspace is the
 * subprogram text, and it is kept beside the programs.
 */
#include "workspace/workspace_list.hpp"

#include <gtest/gtest.h>

#include "program/layout.hpp"
#include "workspace/collected_programs.hpp"

namespace tesmara {
namespace {

// kHeaded opens with header lines before M01 and ends with M30, kPlain starts at M01 without a
// header, and kHoles calls subprogram 7 twice.
constexpr std::string_view kHeaded =
    "G40 G17 G49 G80\r\nG91 G28 Z0\r\nM01\r\nM6 T1\r\nG0 X0\r\nM05\r\nM30\r\n";
constexpr std::string_view kPlain = "M01\r\nM6 T2\r\nG0 X1\r\nM05\r\n";
constexpr std::string_view kHoles =
    "M01\r\nM06 T3\r\n#30=1.\r\nM98 P7\r\n#30=2.\r\nM98 P7\r\nM05\r\n";

// The main file cuts at each program's start, header or not, and joins back
// to the same bytes; what the list shows comes from each program.
TEST(WorkspaceListTest, SplitsAtEachProgramAndJoinsBack) {
    // The split must cut before kHeaded's first header line as well as at each bare M01.
    const std::string main = std::string(kWorkspaceMainStart) + std::string(kPlain) +
                             std::string(kHeaded) + std::string(kHoles);
    const WorkspaceList list = splitWorkspace({main, "O7\r\nM99\r\n"});
    ASSERT_EQ(list.programs.size(), 3u);
    EXPECT_EQ(list.preamble, kWorkspaceMainStart);
    EXPECT_EQ(list.programs[0], kPlain);
    EXPECT_EQ(list.programs[1], kHeaded);
    EXPECT_EQ(list.programs[2], kHoles);
    EXPECT_EQ(joinMain(list), main);
    // This is false even though kHeaded, in the middle, ends, so an ending program before the last
    // does not end the list.
    EXPECT_FALSE(listEnds(list));

    const ProgramFacts headed = programFacts(kHeaded);
    // The first lines skip the header and start at M01.
    EXPECT_EQ(headed.firstLines, (std::vector<std::string>{"M01", "M6 T1", "G0 X0"}));
    EXPECT_TRUE(headed.ends);
    const ProgramFacts holes = programFacts(kHoles);
    // Two calls to P7 count as two holes.
    EXPECT_EQ(holes.holes, 2);
    EXPECT_EQ(holes.subprogram, "7");
    EXPECT_FALSE(holes.ends);
    EXPECT_TRUE(splitWorkspace({std::string(kWorkspaceMainStart), ""}).programs.empty());
}

TEST(WorkspaceListTest, EditsKeepTheSubprogramsWhole) {
    WorkspaceList list{std::string(kWorkspaceMainStart),
                       {std::string(kPlain), std::string(kHoles)},
                       "O7\r\nG0\r\nM99\r\n"};
    // Index 1 is the last program, so moving it down fails and leaves the list as it was.
    EXPECT_FALSE(moveProgram(list, 1, 1));
    EXPECT_TRUE(moveProgram(list, 1, -1));
    EXPECT_EQ(list.programs[0], kHoles);
    EXPECT_TRUE(listEnds({"", {std::string(kHeaded)}, ""}));

    // The replacement's subprograms would add a second O7, so it is refused and program 0 stays as
    // it was.
    EXPECT_FALSE(replaceProgram(list, 0, "x", "O7\r\nG1\r\nM99\r\n").replaced)
        << "another O7 is there";
    EXPECT_EQ(list.programs[0], kHoles);
    // O8 is new, so it is appended after the existing O7 text.
    EXPECT_TRUE(replaceProgram(list, 0, std::string(kHeaded), "O8\r\nM99\r\n").replaced);
    EXPECT_EQ(list.subprograms, "O7\r\nG0\r\nM99\r\nO8\r\nM99\r\n");
    EXPECT_TRUE(removeProgram(list, 1));
    // After the first removal only index 0 is left.
    EXPECT_FALSE(removeProgram(list, 1));
    EXPECT_EQ(joinMain(list), std::string(kWorkspaceMainStart) + std::string(kHeaded));
}

// Each program finds the window and time it was collected with, whatever
// its place; the same bytes collected twice take their origins in turn;
// bytes nobody collected have none.
TEST(WorkspaceListTest, ProgramsFindWhereAndWhenTheyWereCollected) {
    using namespace std::chrono_literals;
    const std::chrono::system_clock::time_point start{};
    CollectedPrograms collected;
    collected.record(kPlain, "face", start + 1s);
    collected.record(kHoles, "multi", start + 2s);
    // kPlain is recorded twice. Its three places in the list take "face" and then "face again" in
    // order, and the third finds none.
    collected.record(kPlain, "face again", start + 3s);
    const std::vector<std::string> programs = {std::string(kHoles), std::string(kPlain),
                                               std::string(kHeaded), std::string(kPlain),
                                               std::string(kPlain)};
    // Gives one optional origin per program, in the list's order.
    const auto origins = collected.originsOf(programs);
    ASSERT_EQ(origins.size(), programs.size());
    const std::pair<const char*, std::chrono::seconds> expected[] = {
        {"multi", 2s}, {"face", 1s}, {nullptr, 0s}, {"face again", 3s}, {nullptr, 0s}};
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(origins[i].has_value(), expected[i].first != nullptr);
        if (origins[i]) {
            EXPECT_EQ(origins[i]->operation, expected[i].first);
            EXPECT_EQ(origins[i]->added, start + expected[i].second);
        }
    }
}

}  // namespace
}  // namespace tesmara
