/*
 * Records every move reported to it as a move sink, in compact float form together with its block
 * and tool, for the timeline to play. takeCentre can then replace the first told moves with the
 * tool-centre path from a check result. The moves that cut are that centre path followed by the
 * told moves after the ones it replaced. Block lookups rely on block numbers never falling along
 * either sequence and search them with partition_point. segmentOf rebuilds a full segment from a
 * stored move.
 */
#include "app/move_tape.hpp"

#include <algorithm>
#include <cmath>

namespace tesmara {

void MoveTape::move(const check::Segment& segment, const check::Place& place) {
    add(segment, place.block);
}

void MoveTape::add(const check::Segment& s, std::int64_t block) {
    // Coordinates are stored as float to keep Move small, at the cost of precision on large
    // values.
    const auto f = [](double v) { return static_cast<float>(v); };
    m_told.push_back({{f(s.start.x), f(s.start.y), f(s.start.z)},
                      {f(s.end.x), f(s.end.y), f(s.end.z)},
                      {f(s.centreX), f(s.centreY)},
                      f(s.sweep),
                      static_cast<std::int32_t>(block),
                      static_cast<std::int16_t>(s.tool),
                      s.kind,
                      s.shape});
}

check::Segment MoveTape::segmentOf(const Move& m) {
    check::Segment s;
    s.kind = m.kind;
    s.shape = m.shape;
    s.start = {m.start[0], m.start[1], m.start[2]};
    s.end = {m.end[0], m.end[1], m.end[2]};
    if (m.shape == check::Shape::Arc) {
        s.centreX = m.centre[0];
        s.centreY = m.centre[1];
        // An arc's radius and start angle are worked out again from its start and centre. For
        // example, a start of (10, 0) and a centre of (0, 0) give a radius of 10 and a start angle
        // of 0.
        s.radius = std::hypot(s.start.x - s.centreX, s.start.y - s.centreY);
        s.startAngle = std::atan2(s.start.y - s.centreY, s.start.x - s.centreX);
        s.sweep = m.sweep;
        // A negative sweep means a clockwise arc.
        s.clockwise = m.sweep < 0.0F;
    }
    s.tool = m.tool;
    return s;
}

void MoveTape::takeCentre(const check::CheckResult& result) {
    m_centre.clear();
    m_replaced = 0;
    // Without a centre path, or with centreFirst lacking one entry per segment plus one to close
    // the last range, no move is replaced and every cut move is a told move.
    if (result.centrePath.empty() || result.centreFirst.size() != result.segments.size() + 1) {
        return;
    }
    // Only segments with a matching told move take part, because each centre move borrows the
    // block of the told move it stands for.
    const std::size_t kept = std::min(result.segments.size(), m_told.size());
    MoveTape centre;
    for (std::size_t i = 0; i < kept; ++i) {
        // Centre moves centreFirst[i] up to, but not including, centreFirst[i+1] belong to segment
        // i.
        for (std::uint32_t p = result.centreFirst[i]; p < result.centreFirst[i + 1]; ++p) {
            centre.add(result.centrePath[p], m_told[i].block);
        }
    }
    m_centre = std::move(centre.m_told);
    m_replaced = kept;
}

namespace {

// How many of `moves` from `from` on blocks 0..k made: their blocks only grow.
std::size_t madeUpTo(const Chunks<MoveTape::Move>& moves, std::size_t from, std::int64_t k) {
    // A binary search that relies on blocks never falling. For example, blocks 0, 0, 1, 3 with k =
    // 1 give 3.
    const auto start = moves.begin() + static_cast<std::ptrdiff_t>(from);
    return static_cast<std::size_t>(
        std::partition_point(start, moves.end(),
                             [k](const MoveTape::Move& m) { return m.block <= k; }) -
        start);
}

}  // namespace

std::int64_t MoveTape::movesUpTo(std::int64_t k) const {
    return static_cast<std::int64_t>(madeUpTo(m_told, 0, k));
}

std::optional<check::Point3> MoveTape::toolAt(std::int64_t k) const {
    const std::int64_t moves = movesUpTo(k);
    // Returns nothing when blocks 0..k made no move, so the tool has no known place yet.
    if (moves == 0) {
        return std::nullopt;
    }
    const Move& m = m_told[static_cast<std::size_t>(moves - 1)];
    return check::Point3{m.end[0], m.end[1], m.end[2]};
}

// Blocks only grow along the centre path and on into the told moves.
std::size_t MoveTape::cutMovesUpTo(std::int64_t k) const {
    const std::size_t centre = madeUpTo(m_centre, 0, k);
    // When the centre path runs past block k, the count ends inside it. Otherwise every centre
    // move counts, plus the told moves from m_replaced on whose block is at most k.
    return centre < m_centre.size() ? centre : centre + madeUpTo(m_told, m_replaced, k);
}

std::size_t MoveTape::memoryBytes() const {
    return m_told.memoryBytes() + m_centre.memoryBytes();
}

}  // namespace tesmara
