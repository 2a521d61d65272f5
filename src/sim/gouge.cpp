/*
 * Finds the deepest place where the field is cut further than any form feature allows.
 * FeatureBuckets first sorts the features into square buckets of cells by their reach, so each cut
 * cell tries only its bucket's features through excess(). A cell takes the most lenient feature
 * reaching it; a cut cell reached by none counts all its depth below the top.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>

#include "sim/measure.hpp"

namespace tesmara::sim {

namespace {

// How far below what the feature allows the cell at (x, y) is cut; 0 within it,
// nullopt when the feature does not reach there.
std::optional<double> excess(const FormFeature& f, double x, double y, float h, float top,
                             double tool, double slack) {
    const double r = std::hypot(x - f.x, y - f.y);
    // E.g. depth 10 gives a floor of -10 less the tolerance; a cell at -10.3 lies 0.3 less the
    // tolerance below it.
    const double floor = -f.depth - kDepthTolerance;
    const auto below = [&](double allowed) { return std::max(0.0, allowed - h); };
    switch (f.kind) {
        case FeatureKind::Hole:
        case FeatureKind::Taper:
        case FeatureKind::Thread:
            return r <= f.diameter / 2 + slack ? std::optional(below(floor)) : std::nullopt;
        case FeatureKind::Groove:
            // Within the inner diameter, less the slack, the island may be cut only to within the
            // tolerance of the top.
            if (r < f.innerDiameter / 2 - slack) {
                return below(top - kDepthTolerance);  // the island stays
            }
            return r <= f.outerDiameter / 2 + slack ? std::optional(below(floor)) : std::nullopt;
        case FeatureKind::Face: {
            // The box from x to x + length and yFrom to yTo grows by half the tool's diameter plus
            // the slack on each side.
            const double half = tool / 2 + slack;
            const bool inside = x >= f.x - half && x <= f.x + f.length + half &&
                                y >= f.yFrom - half && y <= f.yTo + half;
            return inside ? std::optional(below(floor)) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The cells' columns (or rows) from `from` to `to` at most, within 0..count-1,
// a cell more on each side; empty when the range lies off the field.
std::pair<std::int64_t, std::int64_t> cellRange(double from, double to, double origin, double cell,
                                                std::int64_t count) {
    // Clamped to two cells beyond either end, so a far-off coordinate still converts to an
    // integer.
    const auto index = [&](double v) {
        return std::clamp((v - origin) / cell, -2.0, static_cast<double>(count) + 1.0);
    };
    // E.g. a range wholly right of the field clamps to count + 1, giving first = count, last =
    // count - 1: empty; wholly left gives last = -1, first = 0.
    const auto first = static_cast<std::int64_t>(std::floor(index(std::min(from, to)))) - 1;
    const auto last = static_cast<std::int64_t>(std::ceil(index(std::max(from, to)))) + 1;
    return {std::max<std::int64_t>(first, 0), std::min(last, count - 1)};
}

// The features whose envelope may reach each bucket of square cells: a
// hundred thousand holes are not each tried at every cut cell. The boxes
// hold at least what excess() reaches.
class FeatureBuckets {
public:
    // Bucket b holds m_features[m_first[b], m_first[b + 1]), buckets numbered row after row; 10 by
    // 5 cells at 4 a side give 3 by 2 buckets and 7 starts.
    FeatureBuckets(const HeightField& field, const std::vector<FormFeature>& features, double tool,
                   double slack, std::int64_t cellsPerBucket)
        : m_side(std::max<std::int64_t>(cellsPerBucket, 1)),
          m_columns((field.columns() + m_side - 1) / m_side),
          m_first(static_cast<std::size_t>(m_columns * ((field.rows() + m_side - 1) / m_side)) +
                  1) {
        // Counted first, then laid out bucket after bucket.
        for (const bool fill : {false, true}) {
            // Each bucket's next free slot; unused on the counting pass.
            std::vector<std::uint32_t> next(m_first.begin(), m_first.end() - 1);
            for (std::size_t i = 0; i < features.size(); ++i) {
                eachBucket(field, features[i], tool, slack, [&](std::size_t b) {
                    if (fill) {
                        m_features[next[b]++] = static_cast<std::uint32_t>(i);
                    } else {
                        // Counted one slot ahead, so the running sum turns counts into starts:
                        // counts 2, 0, 3 give 0, 2, 2, 5.
                        ++m_first[b + 1];
                    }
                });
            }
            if (!fill) {
                std::partial_sum(m_first.begin(), m_first.end(), m_first.begin());
                m_features.resize(m_first.back());
            }
        }
    }

    std::span<const std::uint32_t> at(std::int64_t column, std::int64_t row) const {
        const auto b = static_cast<std::size_t>((row / m_side) * m_columns + column / m_side);
        return std::span(m_features).subspan(m_first[b], m_first[b + 1] - m_first[b]);
    }

private:
    template <typename Use>
    void eachBucket(const HeightField& field, const FormFeature& f, double tool, double slack,
                    Use use) const {
        double reach = 0.0;
        double x0 = f.x, x1 = f.x, y0 = f.y, y1 = f.y;
        switch (f.kind) {
            case FeatureKind::Hole:
            case FeatureKind::Taper:
            case FeatureKind::Thread:
                reach = f.diameter / 2 + slack;
                break;
            case FeatureKind::Groove:
                // A groove reaches its island anywhere within the inner radius.
                reach = std::max(f.outerDiameter / 2 + slack, f.innerDiameter / 2);
                break;
            case FeatureKind::Face:
                reach = tool / 2 + slack;
                x1 = f.x + f.length;
                y0 = f.yFrom;
                y1 = f.yTo;
                break;
        }
        // The absolute value keeps a negative reach from turning the box inside out.
        reach = std::fabs(reach);
        const auto [c0, c1] = cellRange(std::min(x0, x1) - reach, std::max(x0, x1) + reach,
                                        field.xOf(0), field.cell(), field.columns());
        const auto [r0, r1] = cellRange(std::min(y0, y1) - reach, std::max(y0, y1) + reach,
                                        field.yOf(0), field.cell(), field.rows());
        // The r0 <= r1 and c0 <= c1 tests skip a box lying off the field.
        for (std::int64_t br = r0 / m_side; r0 <= r1 && br <= r1 / m_side; ++br) {
            for (std::int64_t bc = c0 / m_side; c0 <= c1 && bc <= c1 / m_side; ++bc) {
                use(static_cast<std::size_t>(br * m_columns + bc));
            }
        }
    }

    std::int64_t m_side;
    std::int64_t m_columns;
    std::vector<std::uint32_t> m_first;  // where each bucket's features start
    std::vector<std::uint32_t> m_features;
};

}  // namespace

std::optional<Gouge> findGouge(const HeightField& field, const std::vector<FormFeature>& features,
                               double toolDiameter, std::int64_t cellsPerBucket) {
    if (field.empty() || features.empty()) {
        return std::nullopt;
    }
    // One and a half cells of slack allow for cells lying on a feature's edge.
    const double slack = 1.5 * field.cell();
    const float top = field.top();
    const FeatureBuckets buckets(field, features, toolDiameter, slack, cellsPerBucket);
    Gouge worst;
    for (std::int64_t r = 0; r < field.rows(); ++r) {
        const float* row = field.rowData(r);
        for (std::int64_t c = 0; c < field.columns(); ++c) {
            // Cells within the tolerance of the top are uncut.
            if (row[c] >= top - kDepthTolerance) {
                continue;
            }
            const double x = field.xOf(c), y = field.yOf(r);
            std::optional<double> least;
            for (const std::uint32_t i : buckets.at(c, r)) {
                const auto e = excess(features[i], x, y, row[c], top, toolDiameter, slack);
                if (e && (!least || *e < *least)) {
                    least = e;
                }
            }
            // No feature reaches here, so all of the cut is excess.
            const double depth = least ? *least : top - row[c];
            if (depth > worst.depth) {
                worst = {x, y, depth};
            }
        }
    }
    return worst.depth > kDepthTolerance ? std::optional(worst) : std::nullopt;
}

}  // namespace tesmara::sim
