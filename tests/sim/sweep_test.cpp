// The exact sweep against a brute-force sampler and against answers known
// in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "feed_moves.hpp"
#include "sim/simulation.hpp"
#include "sim/sweep.hpp"

namespace tesmara::sim {
namespace {

ToolShape tool(double diameter, double corner = 0.0) {
    ToolShape t;
    t.diameter = diameter;
    t.cornerRadius = corner;
    return t;
}

// The tool placed at many points along the move: the lowest bottom over (x, y).
double sampled(const check::Segment& s, const ToolShape& t, double x, double y, int steps) {
    double best = kNotCovered;
    for (int i = 0; i <= steps; ++i) {
        const double u = static_cast<double>(i) / steps;
        double cx = 0.0, cy = 0.0;
        if (s.shape == check::Shape::Line) {
            cx = s.start.x + u * (s.end.x - s.start.x);
            cy = s.start.y + u * (s.end.y - s.start.y);
        } else {
            const double a = s.startAngle + u * s.sweep;
            cx = s.centreX + s.radius * std::cos(a);
            cy = s.centreY + s.radius * std::sin(a);
        }
        const double z = s.start.z + u * (s.end.z - s.start.z);
        const double d = std::hypot(x - cx, y - cy);
        if (d <= t.radius()) {
            best = std::min(best, z + t.lift(d));
        }
    }
    return best;
}

TEST(Sweep, AgreesWithASamplerWithinItsError) {
    const check::Segment moves[] = {
        feedLine({0, 0, -1}, {10, 3, -1}),
        feedLine({0, 0, 0}, {8, -4, -3}),
        feedLine({2, 2, 1}, {2, 2, -2}),
        feedArc(0, 0, 5, 0.3, 2.0, -1, -1),
        feedArc(0, 0, 4, 1.0, -2 * std::numbers::pi, -1, -2),
        feedArc(1, -1, 2, -0.5, 3.5, 0, -1.5),
        feedArc(-1, 2, 3, 2.5, -2.2, -2, 0),     // climbing, clockwise
        feedArc(0, 0, 2, 0.0, 4.0, -1, -1),      // level, more than half a turn
        feedArc(0, 0, 6, -2.0, -5.0, -1, -1),    // level, clockwise
        feedArc(0, 1, 1.5, 1.0, 3.1, -3, -0.5),  // climbing about the tool's own axis
    };
    const ToolShape tools[] = {tool(6), tool(6, 1), tool(6, 3), tool(16)};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-12.0, 14.0);
    constexpr int kSteps = 5000;
    for (const check::Segment& m : moves) {
        for (const ToolShape& t : tools) {
            const Sweep sweep(m, t);
            // Along a step the tool moves at most this far; its bottom rises by
            // at most the slope of the move and of the corner over that.
            const double step = (std::hypot(m.end.x - m.start.x, m.end.y - m.start.y) +
                                 std::fabs(m.sweep) * m.radius) /
                                kSteps;
            for (int i = 0; i < 150; ++i) {
                const double x = coordinate(random);
                const double y = coordinate(random);
                const double exact = sweep.heightAt(x, y);
                const double slow = sampled(m, t, x, y, kSteps);
                if (slow == kNotCovered) {
                    continue;  // the samples may miss a cell the tool grazes between them
                }
                ASSERT_NE(exact, kNotCovered) << x << "," << y;
                EXPECT_LE(exact, slow + 1e-9) << "the exact sweep is never above a sample";
                EXPECT_NEAR(exact, slow, 0.02 + 40 * step) << x << "," << y;
            }
        }
    }
}

// The cells a sweep visits and the heights it gives them are those of
// heightAt cell by cell, whatever the field held before: the row reach, the
// bounds, the spans of one height, the skipping of cells already deep enough
// and of tiles whose bound says so lose no cell and take no cell too many.
TEST(Sweep, VisitsExactlyTheCellsItCovers) {
    const check::Segment moves[] = {
        feedLine({-3, -2, -1}, {9, 4, -1}),
        feedLine({1, 7, 0.5}, {1, 7, -2}),
        feedLine({0, 0, 0}, {-6, 5, -2.5}),
        feedArc(1, 0, 4, 0.4, 2.3, -1, -1),
        feedArc(0, 0, 5, 3.0, -4.5, -1, -1),
        feedArc(-2, 1, 3, 0.0, 2 * std::numbers::pi, -1.5, -1.5),
        feedArc(0, 0, 3, 1.0, 5.0, -2, 0),
        feedArc(1, 1, 2, 2.0, -3.0, 0, -2),
    };
    const ToolShape tools[] = {tool(5), tool(8, 2), tool(3, 1.5)};
    std::mt19937 noise(11);
    std::uniform_real_distribution<float> depth(-2.2F, 0.0F);
    const auto lower = [](float& h, float z, std::int64_t, std::int64_t) { h = std::min(h, z); };
    const auto lowerSpan = [](float* row, std::int64_t a, std::int64_t b, float z, std::int64_t) {
        for (std::int64_t c = a; c <= b; ++c) {
            row[c] = std::min(row[c], z);
        }
    };
    for (const check::Segment& m : moves) {
        for (const ToolShape& t : tools) {
            HeightField before(-15, -14, 0.2, 150, 140, 0.0F, -10.0F);
            // Whole tiles deep, tiles about as deep as the moves go, and
            // cells between at random.
            for (std::int64_t r = 0; r < before.rows(); ++r) {
                for (std::int64_t c = 0; c < before.columns(); ++c) {
                    const auto kind = (c / TileBounds::kColumns + r / 7) % 4;
                    const float shallow = depth(noise) * (c % 3 == 0 ? 1.0F : 0.0F);
                    before.rowData(r)[c] = kind == 0   ? -2.5F
                                           : kind == 1 ? -1.2F + shallow / 10
                                                       : shallow;
                }
            }
            TileBounds bounds(before);
            for (std::int64_t r = 0; r < before.rows(); ++r) {
                for (std::int64_t c = 0; c < before.columns(); ++c) {
                    float& high = bounds.at(r, c);
                    high = c % TileBounds::kColumns == 0 ? before.at(c, r)
                                                         : std::max(high, before.at(c, r));
                }
            }
            const Sweep sweep(m, t);
            HeightField plain = before;
            HeightField tiled = before;
            sweepCells(plain, sweep, lower, lowerSpan);
            sweepCells(tiled, sweep, lower, lowerSpan, &bounds);
            int wrong = 0;
            for (std::int64_t r = 0; r < before.rows(); ++r) {
                for (std::int64_t c = 0; c < before.columns(); ++c) {
                    const double z = sweep.heightAt(before.xOf(c), before.yOf(r));
                    const float want = z == kNotCovered
                                           ? before.at(c, r)
                                           : std::min(before.at(c, r), static_cast<float>(z));
                    wrong += plain.at(c, r) == want ? 0 : 1;
                    wrong += tiled.at(c, r) == want ? 0 : 1;
                    wrong += bounds.at(r, c) >= tiled.at(c, r) ? 0 : 1;
                }
            }
            EXPECT_EQ(wrong, 0) << "move from line " << m.line << ", tool " << t.diameter << " R"
                                << t.cornerRadius;
        }
    }
}

}  // namespace
}  // namespace tesmara::sim
