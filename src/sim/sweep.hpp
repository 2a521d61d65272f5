#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "check/check.hpp"
#include "sim/height_field.hpp"
#include "sim/tool_shape.hpp"

namespace tesmara::sim {

constexpr double kNotCovered = std::numeric_limits<double>::infinity();

// A move prepared for sweeping: the tool's tip along it, lifted by `lift`
// (the holder sweeps as a flat tool standing at the tip plus its stick-out).
struct Sweep {
    const check::Segment* segment = nullptr;
    ToolShape tool;
    double lift = 0.0;
    double radius = 0.0;
    bool arc = false;
    bool fullCircle = false;
    bool level = false;  // Z constant along the move
    bool point = false;  // a line straight down or up: X and Y stay
    double zStart = 0.0;
    double zEnd = 0.0;
    // Arc: the travel direction (+1 counter-clockwise) and |sweep|.
    double turn = 1.0;
    double span = 0.0;
    // Arc: where it starts and ends, from its centre.
    double fromX = 0.0;
    double fromY = 0.0;
    double toX = 0.0;
    double toY = 0.0;
    // What the tool can reach: no cell outside is covered.
    double xLo = 0.0;
    double xHi = 0.0;
    double yLo = 0.0;
    double yHi = 0.0;

    Sweep(const check::Segment& s, const ToolShape& t, double liftBy = 0.0);
    double minZ() const { return std::min(zStart, zEnd) + lift; }
    // The lowest point of the tool's bottom over (x, y) along the move,
    // kNotCovered when the tool never covers it.
    double heightAt(double x, double y) const;
    // The x interval of tool centres' reach on the line y, empty when lo > hi.
    void rowReach(double y, double& lo, double& hi, double& innerLo, double& innerHi) const;
    // The fraction of the move (0 at its start) at which the tool's outline
    // first covers (x, y), kNotCovered when it never does.
    double firstCover(double x, double y) const;
    // The tip's height at a fraction of the move, lifted.
    double zAt(double fraction) const { return zStart + fraction * (zEnd - zStart) + lift; }
    // True when every covered cell gets the same height, minZ() (a flat tool
    // going straight down, or level along a line or a full circle): no
    // per-cell evaluation.
    bool uniform() const { return tool.flat() && (point || (level && (!arc || fullCircle))); }

private:
    void boundArc();
    bool lineCover(double x, double y, double& t0, double& t1) const;
    double lineAt(double x, double y) const;
    double arcEntry(double px, double py, double ex, double ey, double way) const;
    double levelArcAt(double x, double y) const;
    double flatHelixAt(double x, double y) const;
    double arcAt(double x, double y) const;
};

// Whether every height of h[0..n) is at or below `level`, read as fast as
// memory allows (no early exit, so the compiler may use vector registers).
inline bool allAtOrBelow(const float* h, std::int64_t n, float level) {
    int above = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        above |= h[i] > level ? 1 : 0;
    }
    return above == 0;
}

// Upper bounds of the heights over tiles of a field's rows, so that a sweep
// passes over a tile that cannot change without reading it. Heights only fall
// while a simulation cuts, so a bound stays true until a sweep tightens it.
class TileBounds {
public:
    static constexpr std::int64_t kColumns = 64;
    explicit TileBounds(const HeightField& field)
        : m_perRow((field.columns() + kColumns - 1) / kColumns),
          m_high(static_cast<std::size_t>(m_perRow * field.rows()), field.top()) {}
    float& at(std::int64_t row, std::int64_t column) {
        return m_high[static_cast<std::size_t>(row * m_perRow + column / kColumns)];
    }

private:
    std::int64_t m_perRow = 0;
    std::vector<float> m_high;
};

namespace detail {

// Cells a..b of row r that may change, evaluated one by one: a cell already
// at or below the move's lowest point cannot change, so most cells of a
// climbing helix or a repeated pass are passed over, a block at a time.
template <typename Visit>
void sweepRun(const HeightField& field, const Sweep& sweep, float* row, std::int64_t r,
              std::int64_t a, std::int64_t b, Visit& visit) {
    constexpr std::int64_t kBlock = 16;
    const float lowest = static_cast<float>(sweep.minZ());
    const double y = field.yOf(r);
    for (std::int64_t block = a; block <= b; block += kBlock) {
        const std::int64_t end = std::min(block + kBlock, b + 1);
        if (allAtOrBelow(row + block, end - block, lowest)) {
            continue;
        }
        for (std::int64_t c = block; c < end; ++c) {
            if (row[c] <= lowest) {
                continue;
            }
            const double s = sweep.heightAt(field.xOf(c), y);
            if (s != kNotCovered) {
                visit(row[c], static_cast<float>(s), c, r);
            }
        }
    }
}

// The same, passing over tiles whose bound is at or below the move's
// lowest point, and tightening the bound of each tile read whole.
template <typename Visit>
void sweepTiles(const HeightField& field, const Sweep& sweep, float* row, std::int64_t r,
                std::int64_t a, std::int64_t b, Visit& visit, TileBounds& bounds) {
    constexpr std::int64_t kTile = TileBounds::kColumns;
    const float lowest = static_cast<float>(sweep.minZ());
    for (std::int64_t from = a; from <= b;) {
        const std::int64_t tile = from / kTile * kTile;
        const std::int64_t tileLast = std::min(tile + kTile, field.columns()) - 1;
        const std::int64_t to = std::min(tileLast, b);
        float& high = bounds.at(r, from);
        if (high > lowest) {
            sweepRun(field, sweep, row, r, from, to, visit);
            if (from == tile && to == tileLast) {
                float top = row[tile];
                for (std::int64_t c = tile + 1; c <= tileLast; ++c) {
                    top = row[c] > top ? row[c] : top;
                }
                high = top;
            }
        }
        from = to + 1;
    }
}

}  // namespace detail

// Visits every cell the move covers with its new height: visit(h, s, c, r)
// gets the cell's height by reference and the tool's height over it; a run
// of cells of one row that all get the same height goes to
// visitSpan(row, c0, c1, s, r) instead, to be passed over as fast as memory
// allows. With `bounds` (kept by the caller across the moves of a run whose
// visits only lower cells) tiles that cannot change are not read.
template <typename Visit, typename VisitSpan>
void sweepCells(HeightField& field, const Sweep& sweep, Visit&& visit, VisitSpan&& visitSpan,
                TileBounds* bounds = nullptr) {
    const double cell = field.cell();
    const auto first = [&](double v, double origin, std::int64_t count) {
        return std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::ceil((v - origin) / cell - 0.5)), 0, count);
    };
    const auto last = [&](double v, double origin, std::int64_t count) {
        return std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::floor((v - origin) / cell - 0.5)), -1, count - 1);
    };
    const std::int64_t r0 = first(sweep.yLo, field.y0(), field.rows());
    const std::int64_t r1 = last(sweep.yHi, field.y0(), field.rows());
    const std::int64_t cLo = first(sweep.xLo, field.x0(), field.columns());
    const std::int64_t cHi = last(sweep.xHi, field.x0(), field.columns());
    const float uniform = static_cast<float>(sweep.minZ());
    for (std::int64_t r = r0; r <= r1; ++r) {
        double lo = 0.0, hi = -1.0, innerLo = 0.0, innerHi = -1.0;
        sweep.rowReach(field.yOf(r), lo, hi, innerLo, innerHi);
        if (lo > hi) {
            continue;
        }
        float* row = field.rowData(r);
        const std::int64_t c0 = std::max(cLo, first(lo, field.x0(), field.columns()));
        const std::int64_t c1 = std::min(cHi, last(hi, field.x0(), field.columns()));
        const auto span = [&](std::int64_t a, std::int64_t b) {
            if (a > b) {
                return;
            }
            if (sweep.uniform()) {
                visitSpan(row, a, b, uniform, r);
            } else if (bounds != nullptr) {
                detail::sweepTiles(field, sweep, row, r, a, b, visit, *bounds);
            } else {
                detail::sweepRun(field, sweep, row, r, a, b, visit);
            }
        };
        if (innerLo > innerHi) {
            span(c0, c1);
            continue;
        }
        // The hole of an annulus on this row is not covered.
        span(c0, std::min(c1, first(innerLo, field.x0(), field.columns()) - 1));
        span(std::max(c0, last(innerHi, field.x0(), field.columns()) + 1), c1);
    }
}

}  // namespace tesmara::sim
