// The moves of a run as kept for the timeline and the part: arcs come back
// from the compact record as they were told, and the tape answers, block by
// block, where the path view and the tool centre stand.
#include "playback/move_tape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "feed_moves.hpp"

namespace tesmara {
namespace {

TEST(MoveRecord, ArcsAndLinesComeBackAsTold) {
    constexpr double pi = std::numbers::pi;
    const check::Segment told[] = {
        feedArc(10, -5, 4, 0.3, pi / 2, -1, -1, 7),
        feedArc(-250.5, 80.25, 12.5, 2.9, -pi, -1, -1.5, 7),
        feedArc(0, 0, 3, -pi / 2, 2 * pi, -1, -2.25, 7),  // a full circle of a helix
        feedArc(1200, 900, 0.5, pi, -2 * pi, -1, -1, 7),
        feedLine({1, 2, 3}, {4, 5, -6}, 2),
    };
    for (std::size_t i = 0; i < std::size(told); ++i) {
        const check::Segment& a = told[i];
        const check::Place place{100, 12, 123'456, 0};
        const sim::MoveRecord record = sim::MoveRecord::of(a, place);
        const check::Segment b = record.segment();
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
        EXPECT_EQ(record.place().program, place.program);
        EXPECT_EQ(record.place().line, place.line);
        EXPECT_EQ(record.place().block, place.block);
    }
}

check::Place at(std::int64_t block) {
    return {0, static_cast<std::int32_t>(block + 1), block, 0};
}

// Programmed moves of blocks 0, 1, 2, 2, 3, 5, 6; the tool centre's moves
// (a corner split in two) of blocks 0, 0, 1, 2, 2, 2, 3, 5, 6.
TEST(MoveTape, ThePathAndTheToolCentreBlockByBlock) {
    MoveTape tape;
    const std::int64_t told[] = {0, 1, 2, 2, 3, 5, 6};
    for (std::size_t i = 0; i < std::size(told); ++i) {
        const double x = static_cast<double>(i);
        tape.programmed().move(feedLine({x, 0, -1}, {x + 1, 0, -1}), at(told[i]));
    }
    const std::vector<std::int32_t> cutBlock = {0, 0, 1, 2, 2, 2, 3, 5, 6};
    for (std::size_t i = 0; i < cutBlock.size(); ++i) {
        const double y = 10.0 + static_cast<double>(i);
        tape.centre().move(feedLine({0, y, -1}, {1, y, -1}), at(cutBlock[i]));
    }
    EXPECT_EQ(tape.movesUpTo(-1), 0);
    EXPECT_EQ(tape.movesUpTo(2), 4);
    EXPECT_EQ(tape.movesUpTo(4), 5);
    EXPECT_EQ(tape.movesUpTo(6), 7);
    // The tool stands where the centre's last move so far ended.
    ASSERT_TRUE(tape.toolAt(4));
    EXPECT_DOUBLE_EQ(tape.toolAt(4)->y, 16.0);
    EXPECT_FALSE(tape.toolAt(-1));
    ASSERT_EQ(tape.cutMoves(), cutBlock.size());
    for (std::int64_t k = -1; k <= 7; ++k) {
        std::size_t upTo = 0;
        while (upTo < cutBlock.size() && cutBlock[upTo] <= k) {
            ++upTo;
        }
        EXPECT_EQ(tape.cutMovesUpTo(k), upTo) << "block " << k;
    }
    EXPECT_EQ(tape.cutMove(3).line, 3);
}

}  // namespace
}  // namespace tesmara
