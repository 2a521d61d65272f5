// The part at any block of a run: cut again from the nearest copy, it is
// the same part as cut from the start, and each cell names its last cutter.
#include "playback/part_history.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "feed_moves.hpp"
#include "playback/run_recording.hpp"

namespace tesmara {
namespace {

// A Ø6 tool plunges to Z-2 and zigzags over a 30 × 30 mm pocket, one move a
// block, stepping 1 mm deeper after each pass.
std::shared_ptr<const MoveTape> pocket() {
    auto tape = std::make_shared<MoveTape>();
    std::int32_t block = 0;
    check::Point3 at{0.0, 0.0, 5.0};
    const auto go = [&](check::Point3 to) {
        tape->add(feedLine(at, to), {0, block + 1, block, 0});
        ++block;
        at = to;
    };
    for (int layer = 1; layer <= 3; ++layer) {
        go({0.0, 0.0, -layer * 1.0});
        for (int pass = 0; pass <= 10; ++pass) {
            go({pass % 2 == 0 ? 30.0 : 0.0, pass * 3.0, at.z});
            go({at.x, (pass + 1) * 3.0 > 30.0 ? 30.0 : (pass + 1) * 3.0, at.z});
        }
        go({0.0, 0.0, at.z});
    }
    return tape;
}

check::ToolTable sixMm() {
    check::ToolTable tools;
    tools.tools.push_back({1, 6.0, 0});
    return tools;
}

sim::SimOptions window() {
    sim::SimOptions options;
    options.maxCells = RunRecording::kPartCells;
    return options;
}

double heightAt(const render::PartField& f, double x, double y) {
    const int c = static_cast<int>(std::lround((x - f.shape.originX) / f.shape.cell));
    const int r = static_cast<int>(std::lround((y - f.shape.originY) / f.shape.cell));
    return f.heightAt(r * f.shape.columns + c);
}

// A copy every 2,000 cell visits: within a roomy budget they all stay, within
// a tight one they are thinned out as the run goes, down to the first two.
TEST(PartHistory, FromCopiesItIsThePartCutFromTheStart) {
    PartHistory::Limits fromStart;
    fromStart.visitsPerCopy = std::numeric_limits<std::int64_t>::max();
    const auto plain = PartHistory::build(pocket(), sixMm(), window(), fromStart, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->copies(), 1U);
    const std::atomic<bool> go{false};
    const std::int64_t blocks = static_cast<std::int64_t>(pocket()->cutMoves());
    struct Case {
        std::size_t budget;
        std::size_t fewest;
        std::size_t most;
    };
    for (const Case& c : {Case{40'000'000, 10, 1000}, Case{1, 2, 2}}) {
        const std::size_t budget = c.budget;
        PartHistory::Limits copies;
        copies.visitsPerCopy = 2'000;
        copies.copyBytes = budget;
        const auto copied = PartHistory::build(pocket(), sixMm(), window(), copies, nullptr);
        ASSERT_TRUE(copied);
        EXPECT_GE(copied->copies(), c.fewest) << budget;
        EXPECT_LE(copied->copies(), c.most) << budget;
        for (std::int64_t k = 0; k < blocks; k += 5) {
            const render::PartField a = plain->fieldAt(k, go);
            const render::PartField b = copied->fieldAt(k, go);
            ASSERT_TRUE(std::equal(a.shape.heights.begin(), a.shape.heights.end(),
                                   b.shape.heights.begin(), b.shape.heights.end()))
                << "block " << k << ", budget " << budget;
            ASSERT_EQ(*a.cutBy, *b.cutBy) << "block " << k << ", budget " << budget;
        }
    }
    // The plunge of block 0 is there at block 0, the second layer only later.
    EXPECT_NEAR(heightAt(plain->fieldAt(0, go), 0.0, 0.0), -1.0, 1e-6);
    EXPECT_NEAR(heightAt(plain->finished(), 15.0, 15.0), -3.0, 1e-6);
    const render::PartField end = plain->finished();
    const std::int32_t centre = static_cast<std::int32_t>(
        std::lround((15.0 - end.shape.originY) / end.shape.cell) * end.shape.columns +
        std::lround((15.0 - end.shape.originX) / end.shape.cell));
    EXPECT_GE(end.cutAt(centre), 2 * blocks / 3);  // the third layer cut it last
    EXPECT_TRUE(plain->standInTools().empty());
}

// Coarser cells for a smaller budget (the preview's first look takes one),
// never no part because whole cells round the field's sides up past it.
TEST(PartHistory, EveryBudgetGivesThePart) {
    for (const std::int64_t budget : {1'000'000, 150'000, 12'345, 1'000}) {
        sim::SimOptions options;
        options.maxCells = budget;
        const auto built = PartHistory::build(pocket(), sixMm(), options, {}, nullptr);
        ASSERT_TRUE(built) << budget;
        const render::PartField& part = built->finished();
        EXPECT_LE(std::int64_t{part.shape.columns} * part.shape.rows, budget) << budget;
        EXPECT_NEAR(heightAt(part, 15.0, 15.0), -3.0, 1e-6) << budget;
    }
}

TEST(PartHistory, CancelledOrNothingCutGivesNothing) {
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(PartHistory::build(pocket(), sixMm(), window(), {}, &stop));
    auto above = std::make_shared<MoveTape>();
    above->add(feedLine({0.0, 0.0, 5.0}, {10.0, 0.0, 5.0}), {});
    EXPECT_FALSE(PartHistory::build(above, sixMm(), window(), {}, nullptr));
    const auto built = PartHistory::build(pocket(), {}, window(), {}, nullptr);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->standInTools(), std::vector<int>{1});
    EXPECT_TRUE(built->fieldAt(3, stop).empty());
}

}  // namespace
}  // namespace tesmara
