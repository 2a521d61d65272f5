// Finding a multi-hole main program's hole blocks, and the one nearest a place.
#include "ui/hole_blocks.hpp"

#include <gtest/gtest.h>

namespace tesmara::ui {
namespace {

TEST(HoleBlocksTest, FindsEachBlockFromItsX30ToItsCall) {
    const std::string program =
        "M01\r\nM6 T1\r\nG0 G90 G54 X10. Y5. M3 S900\r\n"
        "#30=10\r\n#31=5\r\n#1=2\r\nM98 P20\r\n"
        "#30=-40.5\r\n#31=abc\r\nM98 P20\r\n"
        "#30=0\r\n#31=0\r\nM98 P20\r\nM05\r\n";
    const std::vector<HoleBlock> blocks = holeBlocks(program);
    ASSERT_EQ(blocks.size(), 3u);
    const int lines[][2] = {{4, 7}, {8, 10}, {11, 13}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].firstLine, lines[i][0]) << i;
        EXPECT_EQ(blocks[i].lastLine, lines[i][1]) << i;
    }
    EXPECT_EQ(blocks[0].x, 10.0);
    EXPECT_EQ(blocks[0].y, 5.0);
    EXPECT_FALSE(blocks[1].y.has_value()) << "a #31 that is no number";

    struct Case {
        double x, y;
        int nearest;
    };
    for (const Case& c : {Case{9, 4, 0}, Case{1, -1, 2}, Case{-40, 5, 2}, Case{6, 3, 0}}) {
        EXPECT_EQ(nearestHoleBlock(blocks, c.x, c.y), c.nearest) << c.x << "," << c.y;
    }
    EXPECT_EQ(nearestHoleBlock(holeBlocks("M01\nG0 X1\n"), 0, 0), -1);
}

}  // namespace
}  // namespace tesmara::ui
