// The cycle time on a machine profile, against times worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "check/report.hpp"
#include "machine/cycle_time.hpp"
#include "machine/cycle_time_text.hpp"

namespace tesmara {
namespace {

using check::MoveKind;
using check::Segment;

// Every axis alike, so that a case needs only one acceleration.
MachineProfile evenMachine(double accel, double lookAhead = 0.0) {
    MachineProfile p;
    p.rapidX = p.rapidY = p.rapidZ = 36000.0;
    p.maxFeed = 10000.0;
    p.accelX = p.accelY = p.accelZ = accel;
    p.toolChangeSeconds = 4.0;
    p.spindleStartSeconds = 2.0;
    p.lookAhead = lookAhead;
    return p;
}

Segment line(check::Point3 from, check::Point3 to, double feed, MoveKind kind = MoveKind::Feed) {
    Segment s;
    s.kind = kind;
    s.start = from;
    s.end = to;
    s.feed = feed;
    return s;
}

// A full counter-clockwise circle of `diameter` starting at +X of its centre 0,0.
Segment circle(double diameter, double feed) {
    Segment s = line({diameter / 2, 0, 0}, {diameter / 2, 0, 0}, feed);
    s.shape = check::Shape::Arc;
    s.radius = diameter / 2;
    s.sweep = 2 * std::numbers::pi;
    return s;
}

CycleTime timeOf(const MachineProfile& profile, const std::vector<Segment>& moves,
                 int toolChanges = 0) {
    CycleTimer timer(profile);
    for (int i = 0; i < toolChanges; ++i) {
        timer.toolChange(i + 1, {});
    }
    for (const Segment& s : moves) {
        timer.move(s, {});
    }
    timer.end(check::EndReason::Ended, 0);
    return timer.time();
}

TEST(CycleTime, HandCalculatedMoves) {
    const double circleLength = 10 * std::numbers::pi;
    // Ø10 at 50 mm/s²: the centripetal limit sqrt(50 × 5) = 15.811 mm/s is below F1000's 16.667.
    const double circleTop = std::sqrt(50.0 * 5.0);
    struct Case {
        const char* name;
        MachineProfile profile;
        std::vector<Segment> moves;
        double cutting;
        double rapid;
    };
    const Case cases[] = {
        // 16.667 mm/s cruise; speeding up and slowing down cost v/a = 0.0167 s more.
        {"100 mm at F1000, 1000 mm/s²",
         evenMachine(1000),
         {line({0, 0, 0}, {100, 0, 0}, 1000)},
         6.0 + 1000.0 / 60 / 1000,
         0},
        // Its axes share the path: 1000 mm/s² on the diagonal would need 707 on each.
        {"the same 100 mm diagonally in X and Y",
         evenMachine(1000),
         {line({0, 0, 0}, {100 / std::sqrt(2.0), 100 / std::sqrt(2.0), 0}, 1000)},
         6.0 + 1000.0 / 60 / (1000 * std::sqrt(2.0)),
         0},
        // Never reaches F6000 (100 mm/s) in 1 mm: peak sqrt(a L) = 31.6 mm/s.
        {"1 mm at F6000",
         evenMachine(1000),
         {line({0, 0, 0}, {0, 1, 0}, 6000)},
         2 * std::sqrt(1000.0) / 1000,
         0},
        {"Ø10 circle at F1000, 1000 mm/s²: not limited",
         evenMachine(1000),
         {circle(10, 1000)},
         circleLength / (1000.0 / 60) + 1000.0 / 60 / 1000,
         0},
        {"Ø10 circle at F1000, 50 mm/s²: centripetal limit",
         evenMachine(50),
         {circle(10, 1000)},
         circleLength / circleTop + circleTop / 50,
         0},
        // F above the machine's maximum feed runs at the maximum.
        {"F20000 clamped to 10000",
         evenMachine(1000),
         {line({0, 0, 0}, {1000, 0, 0}, 20000)},
         1000 / (10000.0 / 60) + 10000.0 / 60 / 1000,
         0},
        // Exact stop: both halves speed up and slow down.
        {"two 50 mm blocks, exact stop",
         evenMachine(1000),
         {line({0, 0, 0}, {50, 0, 0}, 1000), line({50, 0, 0}, {100, 0, 0}, 1000)},
         2 * (3.0 + 1000.0 / 60 / 1000),
         0},
        {"two 50 mm blocks, blended",
         evenMachine(1000, 1.0),
         {line({0, 0, 0}, {50, 0, 0}, 1000), line({50, 0, 0}, {100, 0, 0}, 1000)},
         6.0 + 1000.0 / 60 / 1000,
         0},
        // A right angle stops even when blended.
        {"a square corner, blended",
         evenMachine(1000, 1.0),
         {line({0, 0, 0}, {50, 0, 0}, 1000), line({50, 0, 0}, {50, 50, 0}, 1000)},
         2 * (3.0 + 1000.0 / 60 / 1000),
         0},
        // X 100 at 600 mm/s and 2000 mm/s² never cruises: 2 sqrt(100/2000); Y 50 ends sooner.
        {"rapid X100 Y50, each axis on its own",
         evenMachine(2000),
         {line({0, 0, 0}, {100, 50, 0}, 0, MoveKind::Rapid)},
         0,
         2 * std::sqrt(100.0 / 2000)},
        // Z 300 at 500 mm/s: 0.25 s up, 0.25 s down, 175 mm at full rate.
        {"rapid Z300 at 30000 mm/min",
         [] {
             MachineProfile p = evenMachine(2000);
             p.rapidZ = 30000;
             return p;
         }(),
         {line({0, 0, 0}, {0, 0, 300}, 0, MoveKind::Rapid)},
         0,
         0.5 + 175.0 / 500},
    };
    for (const Case& c : cases) {
        const CycleTime t = timeOf(c.profile, c.moves);
        EXPECT_NEAR(t.cutting, c.cutting, 1e-9) << c.name;
        EXPECT_NEAR(t.rapid, c.rapid, 1e-9) << c.name;
        EXPECT_EQ(t.toolChange + t.other, 0.0) << c.name;
    }
    // The figure the shop was promised, as it prints.
    EXPECT_NEAR(timeOf(evenMachine(1000), {line({0, 0, 0}, {100, 0, 0}, 1000)}).total(), 6.017,
                5e-4);
}

TEST(CycleTime, ToolChangesSpindleStartsAndDwellsAreTheirOwnParts) {
    const MachineProfile p = evenMachine(1000);
    Segment cut = line({0, 0, 0}, {100, 0, 0}, 1000);
    cut.spindle = 1200;
    CycleTimer timer(p);
    timer.toolChange(3, {});
    timer.move(cut, {});
    timer.dwell(1.5, {});
    timer.move(line({100, 0, 0}, {0, 0, 0}, 1000), {});
    // Spindle stopped (M5), a second tool, then the spindle again: another start.
    check::Modes stopped;
    stopped.spindle = check::SpindleTurn::Stopped;
    timer.modes(stopped, {});
    timer.toolChange(5, {});
    cut.start = {0, 0, 0};
    timer.move(cut, {});
    timer.end(check::EndReason::Ended, 0);
    const CycleTime t = timer.time();
    EXPECT_NEAR(t.toolChange, 8.0, 1e-12);
    EXPECT_NEAR(t.other, 1.5 + 2 * 2.0, 1e-12);
    EXPECT_NEAR(t.cutting, 3 * (6.0 + 1000.0 / 60 / 1000), 1e-9);
    EXPECT_NEAR(t.total(), t.cutting + 8.0 + 5.5, 1e-9);
}

// The checker's G4 reaches the timer: P in milliseconds, X in seconds.
TEST(CycleTime, DwellsOfAProgramAreTimed) {
    CycleTime t;
    const check::CheckResult result =
        checkTimed("O1\nG4 P2500\nG4 X1.5\nG4\nM30\n", {}, evenMachine(1000), t);
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_NEAR(t.other, 4.0, 1e-12);
    EXPECT_NEAR(t.total(), 4.0, 1e-12);
}

// A huge value typed in a field gives a time past telling: the line and the
// parts say once that a value is too large, not once per part.
TEST(CycleTime, ATimePastTellingIsSaidOnce) {
    CycleTime t;
    t.cutting = 1e17;
    t.rapid = 1e16;
    for (const Language language : {Language::English, Language::Chinese}) {
        const std::string over = check::durationText(t.total(), language);
        for (const std::string& text :
             {cycleTimeLine(t, "", language), cycleTimeParts(t, language)}) {
            const std::size_t first = text.find(over);
            ASSERT_NE(first, std::string::npos) << text;
            EXPECT_EQ(text.find(over, first + 1), std::string::npos) << text;
        }
    }
}

// The playback's clock: each block ends when the machine has done what it
// and the blocks before asked, blocks of macro statements taking no time.
TEST(CycleTime, BlocksEndWhenTheMachineHasDoneThem) {
    CycleTimer timer(evenMachine(1000, 1.0));
    timer.keepBlockTimes();
    const auto at = [](std::int64_t block) { return check::Place{0, 0, block, 0}; };
    timer.toolChange(3, at(0));
    timer.move(line({0, 0, 0}, {100, 0, 0}, 1000), at(2));
    timer.dwell(1.5, at(3));
    // Two blocks blended into one move at the look-ahead: 200 mm, one stop.
    timer.move(line({100, 0, 0}, {200, 0, 0}, 1000), at(4));
    timer.move(line({200, 0, 0}, {300, 0, 0}, 1000), at(5));
    timer.end(check::EndReason::Ended, 7);
    const double move = 6.0 + 1000.0 / 60 / 1000;  // 100 mm at F1000 from rest to rest
    const double chain = 12.0 + 1000.0 / 60 / 1000;
    const Chunks<float> ends = timer.takeBlockEnds(7);
    const std::vector<double> expected{
        4.0, 4.0, 4.0 + move, 5.5 + move,
        // the blended pair: the first at full speed to its end
        5.5 + move + (100.0 - 1000.0 / 60 / 2 * 1000.0 / 60 / 1000) / (1000.0 / 60) +
            1000.0 / 60 / 1000,
        5.5 + move + chain, 5.5 + move + chain};
    ASSERT_EQ(ends.size(), expected.size());
    for (std::size_t k = 0; k < ends.size(); ++k) {
        EXPECT_NEAR(ends[k], expected[k], 1e-4) << "block " << k;
    }
    EXPECT_NEAR(ends.back(), timer.time().total(), 1e-4);
    EXPECT_TRUE(CycleTimer(evenMachine(1000)).takeBlockEnds(3).empty()) << "kept only when asked";
}

// The run names the tool in the spindle in its modes; a change told both
// ways, or modes repeated with the same tool, is one change.
TEST(CycleTime, ATeeInTheModesIsOneToolChange) {
    CycleTimer timer(evenMachine(1000));
    check::Modes modes;
    modes.tool = 3;
    timer.modes(modes, {});
    timer.toolChange(3, {});
    modes.feed = 300;
    timer.modes(modes, {});
    modes.tool = 5;
    timer.modes(modes, {});
    timer.end(check::EndReason::Ended, 0);
    EXPECT_NEAR(timer.time().toolChange, 8.0, 1e-12);
}

// A long blended chain is planned in pieces; its time is the one of a single
// move of the same length, a stop at either end only.
TEST(CycleTime, ALongChainOfBlocksRunsAsOneMove) {
    CycleTimer timer(evenMachine(1000, 1.0));
    constexpr int kBlocks = 5000;
    for (int i = 0; i < kBlocks; ++i) {
        timer.move(line({i * 0.1, 0, 0}, {(i + 1) * 0.1, 0, 0}, 600), {});
    }
    timer.end(check::EndReason::Ended, 0);
    EXPECT_NEAR(timer.time().cutting, kBlocks * 0.1 / 10.0 + 10.0 / 1000, 1e-6);
}

}  // namespace
}  // namespace tesmara
