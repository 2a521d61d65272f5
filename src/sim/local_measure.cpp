#include "sim/local_measure.hpp"

#include <algorithm>
#include <cmath>

namespace tesmara::sim {

namespace {

constexpr double kMargin = 2.0;        // mm of stock around a feature and its tool
constexpr double kAroundShare = 0.25;  // of a cut's radius, around a point without a form
constexpr std::int64_t kMostBuckets = 1 << 20;

struct Window {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    std::int64_t cells(double cell) const {
        return static_cast<std::int64_t>(std::ceil((x1 - x0) / cell)) *
               static_cast<std::int64_t>(std::ceil((y1 - y0) / cell));
    }
};

Window around(double x, double y, double reach) {
    return {x - reach, y - reach, x + reach, y + reach};
}

// The stock a feature and the tool that cuts it take, none when the form
// gives no size.
std::optional<Window> windowOf(const FormFeature& f) {
    const double margin = std::max(f.toolDiameter, 0.0) + kMargin;
    switch (f.kind) {
        case FeatureKind::Face:
            return Window{f.x - margin, f.yFrom - margin, f.x + f.length + margin, f.yTo + margin};
        case FeatureKind::Groove: {
            const double r = std::max(f.outerDiameter, f.innerDiameter) / 2;
            return r > 0 ? std::optional(around(f.x, f.y, r + margin)) : std::nullopt;
        }
        case FeatureKind::Hole:
        case FeatureKind::Thread:
        case FeatureKind::Taper:
            break;
    }
    return f.diameter > 0 ? std::optional(around(f.x, f.y, f.diameter / 2 + margin)) : std::nullopt;
}

bool finite(const check::Segment& s) {
    return std::isfinite(s.start.x) && std::isfinite(s.start.y) && std::isfinite(s.end.x) &&
           std::isfinite(s.end.y) && std::isfinite(s.start.z) && std::isfinite(s.end.z) &&
           (s.shape == check::Shape::Line ||
            (std::isfinite(s.centreX) && std::isfinite(s.centreY) && std::isfinite(s.radius)));
}

// The moves of `source` (by index, in order) that reach each window.
std::vector<std::vector<std::uint32_t>> movesReaching(const MoveSource& source, float top,
                                                      std::span<const Window> windows) {
    std::vector<std::vector<std::uint32_t>> reaching(windows.size());
    if (windows.empty()) {
        return reaching;
    }
    Window all = windows.front();
    for (const Window& w : windows) {
        all = {std::min(all.x0, w.x0), std::min(all.y0, w.y0), std::max(all.x1, w.x1),
               std::max(all.y1, w.y1)};
    }
    // The windows by buckets of a grid about as fine as there are windows.
    const auto side = static_cast<std::int64_t>(std::clamp(
        std::ceil(std::sqrt(static_cast<double>(windows.size()))), 1.0, std::sqrt(kMostBuckets)));
    const double bw = (all.x1 - all.x0) / static_cast<double>(side);
    const double bh = (all.y1 - all.y0) / static_cast<double>(side);
    const auto column = [&](double x) {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - all.x0) / bw)), 0,
                                        side - 1);
    };
    const auto row = [&](double y) {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - all.y0) / bh)), 0,
                                        side - 1);
    };
    std::vector<std::vector<std::uint32_t>> buckets(static_cast<std::size_t>(side * side));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Window& w = windows[i];
        for (std::int64_t r = row(w.y0); r <= row(w.y1); ++r) {
            for (std::int64_t c = column(w.x0); c <= column(w.x1); ++c) {
                buckets[static_cast<std::size_t>(r * side + c)].push_back(
                    static_cast<std::uint32_t>(i));
            }
        }
    }
    for (std::size_t i = 0; i < source.count; ++i) {
        const SimMove move = source.at(i);
        const check::Segment& s = move.segment;
        if (!finite(s) || std::min(s.start.z, s.end.z) >= top) {
            continue;
        }
        const double reach =
            toolShape(source.tools, s.tool).value_or(source.standIn.value_or(ToolShape{})).radius();
        const bool arc = s.shape == check::Shape::Arc;
        const Window box =
            arc ? around(s.centreX, s.centreY, s.radius + reach)
                : Window{std::min(s.start.x, s.end.x) - reach, std::min(s.start.y, s.end.y) - reach,
                         std::max(s.start.x, s.end.x) + reach,
                         std::max(s.start.y, s.end.y) + reach};
        if (box.x1 < all.x0 || box.y1 < all.y0 || box.x0 > all.x1 || box.y0 > all.y1) {
            continue;
        }
        for (std::int64_t r = row(box.y0); r <= row(box.y1); ++r) {
            for (std::int64_t c = column(box.x0); c <= column(box.x1); ++c) {
                for (const std::uint32_t w : buckets[static_cast<std::size_t>(r * side + c)]) {
                    const Window& at = windows[w];
                    std::vector<std::uint32_t>& list = reaching[w];
                    if (box.x1 >= at.x0 && box.x0 <= at.x1 && box.y1 >= at.y0 && box.y0 <= at.y1 &&
                        (list.empty() || list.back() != i)) {
                        list.push_back(static_cast<std::uint32_t>(i));
                    }
                }
            }
        }
    }
    return reaching;
}

// The window cut again from the moves that reach it; none when it does not fit.
std::optional<SimOutcome> cutWindow(const HeightField& field, const MoveSource& source,
                                    const Window& window, std::span<const std::uint32_t> indices,
                                    MoveList& local) {
    local.tools = source.tools;
    local.moves.clear();
    local.moves.reserve(indices.size());
    for (const std::uint32_t i : indices) {
        local.moves.push_back(source.at(i));
    }
    SimOptions options;
    options.stock =
        StockBox{window.x0, window.y0, window.x1, window.y1, field.top(), field.bottom()};
    options.cell = kMeasureCell;
    options.maxCells = kMostLocalCells;
    options.defaultTool = source.standIn;
    SimOutcome outcome = simulate(local, options);
    if (outcome.status != SimStatus::Done) {
        return std::nullopt;
    }
    return outcome;
}

Measurement unmeasured(std::size_t feature) {
    Measurement m;
    m.quantity = Quantity::Unmeasured;
    m.feature = feature;
    m.measured = kMeasureCell;
    return m;
}

// Whether every measurement is known within its tolerance.
bool sure(std::span<const Measurement> measured) {
    return std::all_of(measured.begin(), measured.end(),
                       [](const Measurement& m) { return m.uncertainty <= m.tolerance + 1e-9; });
}

}  // namespace

std::vector<Measurement> measureFinely(const HeightField& field,
                                       std::span<const FormFeature> features,
                                       std::span<const SimMove> moves, const MoveSource* source) {
    std::vector<std::vector<Measurement>> each(features.size());
    std::vector<Window> windows;
    std::vector<std::size_t> cutAgain;  // the features measured again, by window
    for (std::size_t i = 0; i < features.size(); ++i) {
        each[i] = measureFeatures(field, features.subspan(i, 1), moves);
        if (sure(each[i])) {
            continue;
        }
        const std::optional<Window> w = windowOf(features[i]);
        if (source != nullptr && w && w->cells(kMeasureCell) <= kMostLocalCells) {
            windows.push_back(*w);
            cutAgain.push_back(i);
        } else {
            each[i] = {unmeasured(i)};
        }
    }
    if (!windows.empty()) {
        const std::vector<std::vector<std::uint32_t>> reaching =
            movesReaching(*source, field.top(), windows);
        MoveList local;
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const std::size_t i = cutAgain[w];
            const std::optional<SimOutcome> part =
                cutWindow(field, *source, windows[w], reaching[w], local);
            each[i] = part ? measureFeatures(part->field, features.subspan(i, 1), local.moves)
                           : std::vector<Measurement>();
            if (each[i].empty() || !sure(each[i])) {
                each[i] = {unmeasured(i)};
            }
        }
    }
    std::vector<Measurement> out;
    for (std::size_t i = 0; i < features.size(); ++i) {
        for (Measurement& m : each[i]) {
            m.feature = i;
            out.push_back(m);
        }
    }
    return out;
}

std::vector<Measurement> measureAroundFinely(const HeightField& field, double x, double y,
                                             std::size_t index, const MoveSource* source) {
    std::vector<Measurement> coarse = measureAround(field, x, y, index);
    if (sure(coarse)) {
        return coarse;
    }
    double radius = 0.0;
    for (const Measurement& m : coarse) {
        if (m.quantity == Quantity::TopDiameter || m.quantity == Quantity::OuterDiameter) {
            radius = std::max(radius, m.measured / 2);
        }
    }
    const Window window = around(x, y, radius * (1 + kAroundShare) + kMargin);
    if (source == nullptr || window.cells(kMeasureCell) > kMostLocalCells) {
        return {unmeasured(index)};
    }
    MoveList local;
    const std::vector<std::vector<std::uint32_t>> reaching =
        movesReaching(*source, field.top(), {&window, 1});
    const std::optional<SimOutcome> part = cutWindow(field, *source, window, reaching[0], local);
    std::vector<Measurement> fine =
        part ? measureAround(part->field, x, y, index) : std::vector<Measurement>();
    return sure(fine) && !fine.empty() ? fine : std::vector<Measurement>{unmeasured(index)};
}

std::size_t unmeasuredCount(std::span<const Measurement> measurements) {
    return static_cast<std::size_t>(
        std::count_if(measurements.begin(), measurements.end(),
                      [](const Measurement& m) { return m.quantity == Quantity::Unmeasured; }));
}

}  // namespace tesmara::sim
