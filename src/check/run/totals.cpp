#include "check/run/totals.hpp"

#include <algorithm>
#include <numbers>

namespace tesmara::check {

// Start, end and every point on an axis through the centre that the sweep
// passes. The start angle is computed here: a full circle that nobody keeps
// or hears has none.
void Totals::addArcExtents(const Segment& s) {
    Extents& extents = m_sum.feedExtents;
    extents.add(s.start);
    extents.add(s.end);
    constexpr double kQuarter = std::numbers::pi / 2;
    constexpr double kCos[] = {1, 0, -1, 0};
    const double angle = std::atan2(s.start.y - s.centreY, s.start.x - s.centreX);
    const double from = std::min(angle, angle + s.sweep);
    const double to = std::max(angle, angle + s.sweep);
    for (double k = std::ceil(from / kQuarter); k * kQuarter <= to; ++k) {
        const int q = static_cast<int>(k) & 3;  // two's complement keeps negative k in 0..3
        const double t = (k * kQuarter - angle) / s.sweep;
        extents.add({s.centreX + s.radius * kCos[q], s.centreY + s.radius * kCos[(q + 3) & 3],
                     s.start.z + t * (s.end.z - s.start.z)});
    }
}

void Totals::toolChange(int tool, const Place&) {
    std::vector<int>& tools = m_sum.toolsUsed;
    if (std::find(tools.begin(), tools.end(), tool) == tools.end()) {
        tools.push_back(tool);
    }
}

void Totals::localZero(const Point3& origin, const Point3& shift) {
    std::vector<Point3>& origins = m_sum.localOrigins;
    const bool none = shift.x == 0.0 && shift.y == 0.0 && shift.z == 0.0;
    const bool same = !origins.empty() && origins.back().x == origin.x &&
                      origins.back().y == origin.y && origins.back().z == origin.z;
    if (!none && !same) {
        origins.push_back(origin);
    }
}

}  // namespace tesmara::check
