#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "sim/measure.hpp"

namespace tesmara::sim {

// The coarsest cell a feature is measured on: a diameter read on it is known
// within two cells, the tolerance it is judged by.
inline constexpr double kMeasureCell = 0.05;  // mm
// A feature that would need more cells than this is not measured.
inline constexpr std::int64_t kMostLocalCells = 16'000'000;

// The moves that cut the part, read one at a time (a run's record, whatever
// its form), with the tools they were cut with.
struct MoveSource {
    std::size_t count = 0;
    std::function<SimMove(std::size_t)> at;
    check::ToolTable tools;
    std::optional<ToolShape> standIn;  // a tool the table lacks; none: the simulation's own
};

// Measures each feature on `field` when its cells show every quantity
// within its tolerance, else on a field of its own at kMeasureCell, cut
// again from the moves of `source` that reach the feature. A feature that
// cannot be so measured (no source, or too large) gets one
// Quantity::Unmeasured line with the cell it needs. `moves` tell what a
// field cannot (as measureFeatures's) on `field`.
std::vector<Measurement> measureFinely(const HeightField& field,
                                       std::span<const FormFeature> features,
                                       std::span<const SimMove> moves, const MoveSource* source);

// measureAround, as finely: the part about the point is cut again out to
// a little beyond what the coarse field shows of it.
std::vector<Measurement> measureAroundFinely(const HeightField& field, double x, double y,
                                             std::size_t index, const MoveSource* source);

// How many features the measurements leave unmeasured for their cells.
std::size_t unmeasuredCount(std::span<const Measurement> measurements);

}  // namespace tesmara::sim
