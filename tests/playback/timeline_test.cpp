// The timeline's record of a run, fed by hand as the interpreter tells it:
// what a variable, the modes, the line and the tool are after block k.
#include "playback/timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>

#include "playback/move_tape.hpp"

namespace tesmara {
namespace {

check::Place at(std::int64_t block, int line) {
    return {0, line, block};
}

struct Write {
    int number;
    double value;
};

// One block of a run: its line and the variables it writes.
struct Step {
    int line;
    std::vector<Write> writes;
};

Timeline record(const std::vector<Step>& steps) {
    Timeline t;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const check::Place place = at(static_cast<std::int64_t>(k), steps[k].line);
        t.block(place);
        for (const Write& w : steps[k].writes) {
            t.variable(w.number, w.value, place);
        }
    }
    t.end(check::EndReason::Ended, static_cast<std::int64_t>(steps.size()));
    return t;
}

std::map<int, double> valuesAt(const Timeline& t, std::int64_t k) {
    std::map<int, double> values;
    for (const VariableAt& v : t.variablesAt(k)) {
        values[v.number] = v.value;
    }
    return values;
}

constexpr double kVacant = std::numeric_limits<double>::quiet_NaN();

TEST(Timeline, VariablesAfterEachBlockOfADepthLoop) {
    // #1 the depth, #2 the final depth, #3 the step, as the depth loops write them.
    const Timeline t = record({{1, {{1, 0.0}, {2, 3.0}, {3, 1.0}}},
                               {2, {{1, 1.0}}},
                               {3, {}},
                               {2, {{1, 2.0}}},
                               {4, {{1, kVacant}, {3000, 1.0}, {50, 7.0}}}});
    struct Case {
        std::int64_t block;
        std::map<int, double> values;
    };
    const Case cases[] = {{0, {{1, 0.0}, {2, 3.0}, {3, 1.0}}},
                          {1, {{1, 1.0}, {2, 3.0}, {3, 1.0}}},
                          {2, {{1, 1.0}, {2, 3.0}, {3, 1.0}}},
                          {3, {{1, 2.0}, {2, 3.0}, {3, 1.0}}}};
    for (const Case& c : cases) {
        EXPECT_EQ(valuesAt(t, c.block), c.values) << "block " << c.block;
    }
    // Made vacant is still listed; #3000 and #50 are not watched.
    const std::vector<VariableAt> last = t.variablesAt(4);
    ASSERT_EQ(last.size(), 3U);
    EXPECT_TRUE(std::isnan(last[0].value));
    EXPECT_EQ(last[0].block, 4);
    EXPECT_EQ(last[0].line, 4);
    EXPECT_EQ(last[1].number, 2);
    EXPECT_EQ(last[1].line, 1);
}

// Across many checkpoints the rebuilt state equals a plain replay.
TEST(Timeline, VariablesFromCheckpointsMatchAReplay) {
    std::mt19937 random(7);
    const int numbers[] = {1, 2, 33, 100, 150, 199, 500, 999};
    std::vector<Step> steps(30'000);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k].line = static_cast<int>(k % 17) + 1;
        for (std::uint32_t w = random() % 3; w > 0; --w) {
            steps[k].writes.push_back(
                {numbers[random() % 8], static_cast<double>(random() % 1000)});
        }
    }
    const Timeline t = record(steps);
    std::map<int, double> replay;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        for (const Write& w : steps[k].writes) {
            replay[w.number] = w.value;
        }
        if (k % 997 == 0 || k + 1 == steps.size()) {
            ASSERT_EQ(valuesAt(t, static_cast<std::int64_t>(k)), replay) << "block " << k;
        }
    }
}

// A run through a main program, a subprogram called again and again, jumps
// back and blocks that repeat their line: the line of every block and the
// next run of a line are those of the plain list of lines.
TEST(Timeline, LinesOfEveryBlockMatchTheListOfThem) {
    std::mt19937 random(3);
    std::vector<int> lines;
    int line = 1;
    while (lines.size() < 20'000) {
        lines.push_back(line);
        // A jump or a call, the line again, else the next line.
        const std::uint32_t next = random() % 8;
        if (next == 0) {
            line = static_cast<int>(random() % 60) + 1;
        } else if (next > 1) {
            ++line;
        }
    }
    std::vector<Step> steps;
    for (const int l : lines) {
        steps.push_back({l, {}});
    }
    const Timeline t = record(steps);
    ASSERT_EQ(t.blocks(), static_cast<std::int64_t>(lines.size()));
    EXPECT_EQ(t.lineAt(-1), 0);
    EXPECT_EQ(t.lineAt(t.blocks()), 0);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(t.lineAt(static_cast<std::int64_t>(k)), lines[k]) << "block " << k;
    }
    for (std::int64_t after = -1; after < t.blocks(); after += 97) {
        for (const int asked : {1, 7, 30, 60, 61, 500}) {
            const auto from = lines.begin() + after + 1;
            const auto found = std::find(from, lines.end(), asked);
            const std::optional<std::int64_t> expected =
                found == lines.end() ? std::nullopt : std::optional(found - lines.begin());
            ASSERT_EQ(t.nextBlockOfLine(asked, after), expected) << asked << " after " << after;
        }
    }
}

// A program of many holes: each hole is a G52 shift of a few modal states,
// some blocks tell their modes twice and many blocks none. The modes after
// every block are those of a plain replay.
TEST(Timeline, ModesAndShiftsMatchAReplay) {
    std::mt19937 random(17);
    const check::Motion motions[] = {check::Motion::Rapid, check::Motion::Linear,
                                     check::Motion::ArcCw};
    Timeline t;
    std::vector<check::Modes> replay;
    check::Modes now;
    for (std::int64_t k = 0; k < 5'000; ++k) {
        const check::Place place = at(k, 1);
        t.block(place);
        const int tells = static_cast<int>(random() % 4) - 1;  // -1 and 0: none
        for (int i = 0; i < tells; ++i) {
            now.motion = motions[random() % 3];
            now.feed = random() % 2 == 0 ? 100.0 : 250.0;
            if (random() % 3 == 0) {
                now.shift = {static_cast<double>(random() % 50) + 0.5,
                             static_cast<double>(random() % 50) * 0.001, 0.0};
            }
            t.modes(now, place);
        }
        replay.push_back(k == 0 && tells <= 0 ? check::Modes{} : now);
    }
    t.end(check::EndReason::Ended, static_cast<std::int64_t>(replay.size()));
    for (std::size_t k = 0; k < replay.size(); ++k) {
        const check::Modes m = t.modesAt(static_cast<std::int64_t>(k));
        ASSERT_EQ(m.motion, replay[k].motion) << "block " << k;
        ASSERT_EQ(m.feed, replay[k].feed) << "block " << k;
        ASSERT_EQ(m.shift.x, replay[k].shift.x) << "block " << k;
        ASSERT_EQ(m.shift.y, replay[k].shift.y) << "block " << k;
    }
}

TEST(Timeline, ModesLinesMovesAndTheNextRunOfALine) {
    Timeline t;
    MoveTape moves;
    check::Modes feed;
    feed.motion = check::Motion::Linear;
    feed.feed = 300.0;
    check::Modes arc = feed;
    arc.motion = check::Motion::ArcCcw;
    const int lines[] = {1, 2, 3, 2, 3, 4};
    for (std::int64_t k = 0; k < 6; ++k) {
        const check::Place place = at(k, lines[k]);
        t.block(place);
        if (lines[k] == 2 || lines[k] == 3) {
            t.modes(lines[k] == 2 ? feed : arc, place);
            check::Segment s;
            s.end = {static_cast<double>(k), 0.0, -1.0};
            moves.programmed().move(s, place);
            moves.centre().move(s, place);
        }
    }
    EXPECT_EQ(t.modesAt(0).motion, check::Motion::Rapid);
    EXPECT_EQ(t.modesAt(1).motion, check::Motion::Linear);
    EXPECT_EQ(t.modesAt(2).motion, check::Motion::ArcCcw);
    EXPECT_EQ(t.modesAt(3).motion, check::Motion::Linear);
    EXPECT_EQ(t.modesAt(5).motion, check::Motion::ArcCcw);
    EXPECT_DOUBLE_EQ(t.modesAt(5).feed, 300.0);
    EXPECT_EQ(moves.movesUpTo(0), 0);
    EXPECT_EQ(moves.movesUpTo(3), 3);
    EXPECT_FALSE(moves.toolAt(0));
    ASSERT_TRUE(moves.toolAt(5));
    EXPECT_DOUBLE_EQ(moves.toolAt(5)->x, 4.0);
    EXPECT_EQ(t.lineAt(4), 3);
    EXPECT_EQ(t.nextBlockOfLine(3, -1), 2);
    EXPECT_EQ(t.nextBlockOfLine(3, 2), 4);
    EXPECT_FALSE(t.nextBlockOfLine(3, 4));
    EXPECT_FALSE(t.nextBlockOfLine(9, -1));
}

}  // namespace
}  // namespace tesmara
