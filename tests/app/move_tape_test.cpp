// The moves of a run as kept for the timeline and the part: arcs come back
// as they were told, and the tool centre path takes the place of the moves
// it stands for only among the moves that cut.
#include "app/move_tape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "feed_moves.hpp"

namespace tesmara {
namespace {

TEST(MoveTape, ArcsAndLinesComeBackAsTold) {
    constexpr double pi = std::numbers::pi;
    const check::Segment told[] = {
        feedArc(10, -5, 4, 0.3, pi / 2, -1, -1, 7),
        feedArc(-250.5, 80.25, 12.5, 2.9, -pi, -1, -1.5, 7),
        feedArc(0, 0, 3, -pi / 2, 2 * pi, -1, -2.25, 7),  // a full circle of a helix
        feedArc(1200, 900, 0.5, pi, -2 * pi, -1, -1, 7),
        feedLine({1, 2, 3}, {4, 5, -6}, 2),
    };
    MoveTape tape;
    for (const check::Segment& s : told) {
        tape.add(s, 0);
    }
    ASSERT_EQ(tape.told().size(), std::size(told));
    for (std::size_t i = 0; i < std::size(told); ++i) {
        const check::Segment& a = told[i];
        const check::Segment b = MoveTape::segmentOf(tape.told()[i]);
        EXPECT_EQ(b.shape, a.shape) << i;
        EXPECT_EQ(b.kind, a.kind) << i;
        EXPECT_EQ(b.tool, a.tool) << i;
        EXPECT_EQ(b.clockwise, a.clockwise) << i;
        for (const auto& [got, want] : {std::pair(b.start.x, a.start.x),
                                        {b.start.y, a.start.y},
                                        {b.end.z, a.end.z},
                                        {b.centreX, a.centreX},
                                        {b.centreY, a.centreY},
                                        {b.radius, a.radius}}) {
            EXPECT_NEAR(got, want, 2e-4) << i;
        }
        EXPECT_NEAR(b.sweep, a.sweep, 1e-6) << i;
        // The same direction from the centre, whichever way the angle is written.
        EXPECT_NEAR(std::remainder(b.startAngle - a.startAngle, 2 * pi), 0.0, 1e-4) << i;
    }
}

// Told moves of blocks 0, 1, 2, 2, 3, 5, 6; the result keeps the first three
// with their centre path (two pieces, one, three).
TEST(MoveTape, TheCentrePathCutsInPlaceOfTheMovesItStandsFor) {
    const std::int64_t blocks[] = {0, 1, 2, 2, 3, 5, 6};
    MoveTape tape;
    check::CheckResult result;
    for (std::size_t i = 0; i < std::size(blocks); ++i) {
        const double x = static_cast<double>(i);
        tape.add(feedLine({x, 0, -1}, {x + 1, 0, -1}), blocks[i]);
        if (i < 3) {
            result.segments.push_back(feedLine({x, 0, -1}, {x + 1, 0, -1}));
        }
    }
    const MoveTape plain = tape;
    for (const double y : {10.0, 11.0, 20.0, 30.0, 31.0, 32.0}) {
        result.centrePath.push_back(feedLine({0, y, -1}, {1, y, -1}));
    }
    result.centreFirst = {0, 2, 3, 6};
    tape.takeCentre(result);

    // What is told stays for the timeline.
    ASSERT_EQ(tape.told().size(), std::size(blocks));
    EXPECT_EQ(tape.movesUpTo(2), 4);
    ASSERT_TRUE(tape.toolAt(4));
    EXPECT_DOUBLE_EQ(tape.toolAt(4)->x, 5.0);
    EXPECT_FALSE(tape.toolAt(-1));

    // What cuts: the centre path, then the told moves from the fourth on.
    const std::vector<double> cutY = {10, 11, 20, 30, 31, 32, 0, 0, 0, 0};
    const std::vector<std::int32_t> cutBlock = {0, 0, 1, 2, 2, 2, 2, 3, 5, 6};
    ASSERT_EQ(tape.cutMoves(), cutY.size());
    for (std::size_t i = 0; i < cutY.size(); ++i) {
        EXPECT_EQ(tape.cutMove(i).start[1], cutY[i]) << i;
        EXPECT_EQ(tape.cutMove(i).block, cutBlock[i]) << i;
    }
    for (std::int64_t k = -1; k <= 7; ++k) {
        std::size_t upTo = 0;
        while (upTo < cutBlock.size() && cutBlock[upTo] <= k) {
            ++upTo;
        }
        EXPECT_EQ(tape.cutMovesUpTo(k), upTo) << "block " << k;
    }

    // A result whose centre path does not fit its moves leaves the told ones to cut.
    result.centreFirst.pop_back();
    tape.takeCentre(result);
    ASSERT_EQ(tape.cutMoves(), plain.cutMoves());
    EXPECT_EQ(tape.cutMove(0).start[1], 0.0F);
}

}  // namespace
}  // namespace tesmara
