#pragma once

#include <cstdint>

#include "check/check.hpp"
#include "check/sink.hpp"

namespace tesmara::sim {

// One tool-centre move kept small: what every part is cut from, so that the
// window, tesmara-cli and the setup sheet cut the same numbers. An arc's
// radius and start angle follow from its start and centre.
struct MoveRecord {
    float start[3] = {};
    float end[3] = {};
    float centre[2] = {};
    float sweep = 0.0F;
    std::int32_t block = 0;
    std::int32_t line = 0;
    std::int32_t program = 0;
    std::int16_t tool = 0;
    check::MoveKind kind = check::MoveKind::Rapid;
    check::Shape shape = check::Shape::Line;

    static MoveRecord of(const check::Segment& segment, const check::Place& place);
    check::Segment segment() const;
    check::Place place() const { return {program, line, block, 0}; }
};

}  // namespace tesmara::sim
