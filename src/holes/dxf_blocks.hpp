#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "holes/dxf_circles.hpp"
#include "holes/dxf_pairs.hpp"

namespace tesmara {

// The most circles a drawing gives, and the most circles and placements it
// may hold: beyond, the rest is told, not read.
inline constexpr std::size_t kMostCircles = 100'000;

// One entity of the kinds we take, with the groups we read of it.
struct DxfEntity {
    enum class Kind { Other, Circle, Arc, Insert, Block, EndBlock };
    Kind kind = Kind::Other;
    int line = 0;  // of its name
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;  // degrees
    double endAngle = 0.0;
    double normalX = 0.0;  // the extrusion direction: its plane's normal
    double normalY = 0.0;
    double normalZ = 1.0;  // below zero: seen from below, X mirrored
    bool paperSpace = false;
    std::string name;  // of the block defined or placed
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;  // degrees
    long columns = 1;
    long rows = 1;
    double columnGap = 0.0;
    double rowGap = 0.0;
    std::optional<ImportProblem> problem;  // a bad number: the entity is not used

    void take(const DxfPair& pair);
    bool fullCircle() const;
    // Drawn in a plane parallel to XY, seen from above or below: else a
    // circle is an ellipse seen from above, and no hole.
    bool alongZ() const;
    // The entity and its extrusion direction, for the message.
    std::string tiltText() const;
};

struct DxfBlock {
    double baseX = 0.0;
    double baseY = 0.0;
    std::vector<DxfEntity> items;  // circles, full-circle arcs and inserts
};

struct DxfDrawing {
    std::unordered_map<std::string, DxfBlock> blocks;
    std::vector<DxfEntity> model;
};

// The circles of model space with those of every block placed there, in
// drawing order. Blocks nested too deep or placed too often (a file built to
// multiply) stop with a problem instead of taking all memory.
DxfCircles placeCircles(const DxfDrawing& drawing, const std::atomic<bool>* cancel);

}  // namespace tesmara
