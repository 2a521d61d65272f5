/*
 * Narrows a checker segment and its place to the float record and widens it back again. segment()
 * rebuilds an arc's radius, start angle and direction from the stored start, centre and sweep, so
 * a round trip through of() and segment() gives the numbers every consumer of the record works
 * from.
 */
#include "sim/move_record.hpp"

#include <cmath>

namespace tesmara::sim {

MoveRecord MoveRecord::of(const check::Segment& s, const check::Place& place) {
    const auto f = [](double v) { return static_cast<float>(v); };
    return {{f(s.start.x), f(s.start.y), f(s.start.z)},
            {f(s.end.x), f(s.end.y), f(s.end.z)},
            {f(s.centreX), f(s.centreY)},
            f(s.sweep),
            static_cast<std::int32_t>(place.block),
            place.line,
            place.program,
            static_cast<std::int16_t>(s.tool),
            s.kind,
            s.shape};
}

check::Segment MoveRecord::segment() const {
    check::Segment s;
    s.kind = kind;
    s.shape = shape;
    s.start = {start[0], start[1], start[2]};
    s.end = {end[0], end[1], end[2]};
    if (shape == check::Shape::Arc) {
        s.centreX = centre[0];
        s.centreY = centre[1];
        // Radius and start angle come from the float start and centre, so they match the stored
        // record rather than the wider segment it came from.
        s.radius = std::hypot(s.start.x - s.centreX, s.start.y - s.centreY);
        s.startAngle = std::atan2(s.start.y - s.centreY, s.start.x - s.centreX);
        s.sweep = sweep;
        // A negative sweep marks a clockwise arc; a zero sweep counts as anticlockwise.
        s.clockwise = sweep < 0.0F;
    }
    s.tool = tool;
    s.program = program;
    s.line = line;
    return s;
}

}  // namespace tesmara::sim
