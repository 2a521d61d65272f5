#pragma once

#include <algorithm>
#include <cmath>

#include "check/sink.hpp"

namespace tesmara::check {

// The length of a move: along its line, or along its arc and Z.
inline double lengthOf(const Segment& s) {
    const double dz = s.end.z - s.start.z;
    if (s.shape == Shape::Arc) {
        const double along = s.radius * s.sweep;
        return std::sqrt(along * along + dz * dz);
    }
    const double dx = s.end.x - s.start.x;
    const double dy = s.end.y - s.start.y;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The summary's figures of the moves: lengths, the time at the programmed
// feeds, the extents of the feeds, the deepest Z, the tools and the dwells.
class Totals final : public MoveSink {
public:
    Totals(Summary& summary, double rapidRate) : m_sum(summary), m_rapidRate(rapidRate) {}

    // Inline: the run tells it every move.
    void move(const Segment& s, const Place&) override {
        const double length = lengthOf(s);
        if (s.kind == MoveKind::Rapid) {
            m_sum.rapidLength += length;
            m_sum.cycleSeconds += length / m_rapidRate * 60.0;
        } else {
            m_sum.feedLength += length;
            if (s.feed > 0.0) {
                m_sum.cycleSeconds += length / s.feed * 60.0;
            }
            if (s.shape == Shape::Line) {
                m_sum.feedExtents.add(s.start);
                m_sum.feedExtents.add(s.end);
            } else if (!arcWithin(s, m_sum.feedExtents)) {
                addArcExtents(s);
            }
        }
        // Where the program moved to, not where the tool stood before it began.
        m_sum.deepestZ = m_sum.deepestZ ? std::min(*m_sum.deepestZ, s.end.z) : s.end.z;
    }
    void toolChange(int tool, const Place&) override;
    void dwell(double seconds, const Place&) override { m_sum.cycleSeconds += seconds; }
    // A G52 block's local zero: `origin` with its `shift` from the work zero.
    void localZero(const Point3& origin, const Point3& shift);

private:
    // Whether the arc's whole circle, over its Z, lies within the extents:
    // then none of its points can widen them. Most arcs of a loop are so.
    static bool arcWithin(const Segment& s, const Extents& e) {
        const double r = s.radius;
        return e.valid && s.centreX - r >= e.min.x && s.centreX + r <= e.max.x &&
               s.centreY - r >= e.min.y && s.centreY + r <= e.max.y &&
               std::min(s.start.z, s.end.z) >= e.min.z && std::max(s.start.z, s.end.z) <= e.max.z;
    }
    void addArcExtents(const Segment& s);

    Summary& m_sum;
    double m_rapidRate;
};

}  // namespace tesmara::check
