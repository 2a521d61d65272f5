#pragma once

// Feed moves as the interpreter tells them, for the tests that cut or keep
// them: a line, and an arc (a helix where Z changes) given by its centre,
// radius, start angle and sweep. Lines come from line 1 of the program and
// arcs from line 2, which a failure names.
#include <cmath>

#include "check/check.hpp"

namespace tesmara {

inline check::Segment feedLine(check::Point3 from, check::Point3 to, int tool = 1) {
    check::Segment s;
    s.kind = check::MoveKind::Feed;
    s.start = from;
    s.end = to;
    s.tool = tool;
    s.line = 1;
    return s;
}

inline check::Segment feedArc(double cx, double cy, double radius, double from, double sweep,
                              double z0, double z1, int tool = 1) {
    check::Segment s;
    s.kind = check::MoveKind::Feed;
    s.shape = check::Shape::Arc;
    s.centreX = cx;
    s.centreY = cy;
    s.radius = radius;
    s.startAngle = from;
    s.sweep = sweep;
    s.clockwise = sweep < 0;
    s.start = {cx + radius * std::cos(from), cy + radius * std::sin(from), z0};
    s.end = {cx + radius * std::cos(from + sweep), cy + radius * std::sin(from + sweep), z1};
    s.tool = tool;
    s.line = 2;
    return s;
}

}  // namespace tesmara
