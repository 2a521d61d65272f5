#include "machine/cycle_time.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace tesmara {

namespace {

// Moves shorter than this take no time; directions of such moves are noise.
constexpr double kTiny = 1e-9;
// Feed moves the look-ahead holds before the first of them is timed; a real
// control looks fewer blocks ahead, so the speeds differ from the control's
// by no more than at a stop every few hundred blocks.
constexpr std::size_t kWindow = 256;

// The time to travel `length` starting at v0 and ending at v1, no faster
// than `top`, speeding up and slowing down at `accel`.
double travelTime(double length, double v0, double v1, double top, double accel) {
    v0 = std::min(v0, top);
    v1 = std::min(v1, top);
    const double up = (top * top - v0 * v0) / (2.0 * accel);
    const double down = (top * top - v1 * v1) / (2.0 * accel);
    if (up + down <= length) {
        return (top - v0) / accel + (top - v1) / accel + (length - up - down) / top;
    }
    const double peakSquared = accel * length + (v0 * v0 + v1 * v1) / 2.0;
    const double peak = std::sqrt(std::max(peakSquared, std::max(v0 * v0, v1 * v1)));
    if (peak <= std::max(v0, v1)) {
        // The ends cannot be joined at this acceleration: the planner never
        // asks this, but a mean speed keeps the time finite.
        return v0 + v1 > 0.0 ? 2.0 * length / (v0 + v1) : 0.0;
    }
    return (peak - v0) / accel + (peak - v1) / accel;
}

struct AxisShare {
    double share;  // of the direction of travel
    double accel;  // the axis's own limit
};

// The acceleration along a direction that keeps every axis within its own.
double pathAccel(std::initializer_list<AxisShare> axes) {
    double a = std::numeric_limits<double>::infinity();
    for (const AxisShare& axis : axes) {
        if (std::fabs(axis.share) > kTiny) {
            a = std::min(a, axis.accel / std::fabs(axis.share));
        }
    }
    return a;
}

}  // namespace

CycleTimer::CycleTimer(const MachineProfile& profile) : m_profile(profile) {}

void CycleTimer::modes(const check::Modes& modes, const check::Place& place) {
    m_block = place.block;
    if (modes.tool != m_tool && modes.tool != 0) {
        changeTool(modes.tool);
    }
    if (modes.spindle == check::SpindleTurn::Stopped) {
        m_spindleTurning = false;
    }
}

void CycleTimer::move(const check::Segment& segment, const check::Place& place) {
    m_block = place.block;
    startSpindle(segment);
    if (segment.kind == check::MoveKind::Rapid) {
        rapid(segment);
    } else {
        feed(segment);
    }
}

void CycleTimer::toolChange(int tool, const check::Place& place) {
    m_block = place.block;
    if (tool != m_tool) {
        changeTool(tool);
    }
}

// The control stops the spindle for the change; the next M3 starts it again.
void CycleTimer::changeTool(int tool) {
    flush();
    spend(m_time.toolChange, m_profile.toolChangeSeconds, m_block);
    m_spindleTurning = false;
    m_tool = tool;
}

void CycleTimer::dwell(double seconds, const check::Place& place) {
    m_block = place.block;
    flush();
    spend(m_time.other, std::max(seconds, 0.0), m_block);
}

void CycleTimer::end(check::EndReason, std::int64_t) {
    flush();
}

// The spindle comes up to speed before the first move that needs it turning.
void CycleTimer::startSpindle(const check::Segment& segment) {
    if (segment.spindle > 0.0 && !m_spindleTurning) {
        flush();
        spend(m_time.other, m_profile.spindleStartSeconds, m_block);
        m_spindleTurning = true;
    }
}

// Positioning moves every axis at once at its own rate: the move takes as
// long as its slowest axis, and ends with an exact stop.
void CycleTimer::rapid(const check::Segment& s) {
    flush();
    const double parts[][3] = {
        {s.end.x - s.start.x, m_profile.rapidX, m_profile.accelX},
        {s.end.y - s.start.y, m_profile.rapidY, m_profile.accelY},
        {s.end.z - s.start.z, m_profile.rapidZ, m_profile.accelZ},
    };
    double longest = 0.0;
    for (const auto& [distance, rate, accel] : parts) {
        if (std::fabs(distance) > kTiny) {
            longest =
                std::max(longest, travelTime(std::fabs(distance), 0.0, 0.0, rate / 60.0, accel));
        }
    }
    spend(m_time.rapid, longest, m_block);
}

void CycleTimer::feed(const check::Segment& s) {
    const double fed = s.feed > 0.0 ? std::min(s.feed, m_profile.maxFeed) : m_profile.maxFeed;
    double top = fed / 60.0;
    const double dz = s.end.z - s.start.z;
    check::Point3 first;
    check::Point3 last;
    double length = 0.0;
    double accel = 0.0;
    if (s.shape == check::Shape::Arc) {
        const double planar = std::fabs(s.sweep) * s.radius;
        length = std::hypot(planar, dz);
        if (length <= kTiny) {
            return;
        }
        const double across = planar / length;
        const double turn = s.sweep < 0.0 ? -1.0 : 1.0;
        const double endAngle = s.startAngle + s.sweep;
        first = {-std::sin(s.startAngle) * turn * across, std::cos(s.startAngle) * turn * across,
                 dz / length};
        last = {-std::sin(endAngle) * turn * across, std::cos(endAngle) * turn * across,
                dz / length};
        // Around a curve the path's acceleration is shared by both axes of
        // the plane; its centripetal part caps the speed.
        const double planeAccel = std::min(m_profile.accelX, m_profile.accelY);
        accel = pathAccel({{across, planeAccel}, {dz / length, m_profile.accelZ}});
        if (across > kTiny) {
            top = std::min(top, std::sqrt(planeAccel * s.radius) / across);
        }
    } else {
        const check::Point3 d{s.end.x - s.start.x, s.end.y - s.start.y, dz};
        length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length <= kTiny) {
            return;
        }
        first = last = {d.x / length, d.y / length, d.z / length};
        accel = pathAccel({{first.x, m_profile.accelX},
                           {first.y, m_profile.accelY},
                           {first.z, m_profile.accelZ}});
    }
    double junction = 0.0;
    if (!m_pending.empty()) {
        const double cosine =
            first.x * m_lastDirection.x + first.y * m_lastDirection.y + first.z * m_lastDirection.z;
        junction = m_profile.lookAhead * std::min(top, m_lastMaxSpeed) * std::max(cosine, 0.0);
    }
    m_pending.push_back({length, top, accel, junction, m_block});
    m_lastDirection = last;
    m_lastMaxSpeed = top;
    if (m_pending.size() >= 2 * kWindow) {
        plan(false);
    }
}

// Speeds at the joints as high as the joints allow, then lowered where a move
// cannot slow down in time for the next joint (backwards) or cannot speed up
// enough from the last one (forwards).
void CycleTimer::plan(bool all) {
    const std::size_t n = m_pending.size();
    if (n == 0) {
        return;
    }
    m_entry.assign(n + 1, 0.0);
    m_entry[0] = m_chainEntry;
    for (std::size_t j = n - 1; j >= 1; --j) {
        const Pending& p = m_pending[j];
        m_entry[j] = std::min(
            p.junction, std::sqrt(m_entry[j + 1] * m_entry[j + 1] + 2.0 * p.accel * p.length));
    }
    for (std::size_t j = 0; j < n; ++j) {
        const Pending& p = m_pending[j];
        m_entry[j + 1] =
            std::min(m_entry[j + 1], std::sqrt(m_entry[j] * m_entry[j] + 2.0 * p.accel * p.length));
    }
    const std::size_t timed = all ? n : kWindow;
    for (std::size_t j = 0; j < timed; ++j) {
        const Pending& p = m_pending[j];
        spend(m_time.cutting, travelTime(p.length, m_entry[j], m_entry[j + 1], p.maxSpeed, p.accel),
              p.block);
    }
    m_chainEntry = all ? 0.0 : m_entry[timed];
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(timed));
}

void CycleTimer::spend(double& part, double seconds, std::int64_t block) {
    part += seconds;
    if (!m_keepBlocks || block < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(block);
    if (index >= m_blockSeconds.size()) {
        m_blockSeconds.resize(index + 1, 0.0F);
    }
    m_blockSeconds[index] += static_cast<float>(seconds);
}

Chunks<float> CycleTimer::takeBlockEnds(std::int64_t blocks) {
    if (!m_keepBlocks) {
        return {};
    }
    m_blockSeconds.resize(static_cast<std::size_t>(std::max<std::int64_t>(blocks, 0)), 0.0F);
    double elapsed = 0.0;
    for (std::size_t k = 0; k < m_blockSeconds.size(); ++k) {
        elapsed += m_blockSeconds[k];
        m_blockSeconds[k] = static_cast<float>(elapsed);
    }
    return std::move(m_blockSeconds);
}

check::CheckResult checkTimed(std::string_view text, const check::CheckOptions& options,
                              const MachineProfile& profile, CycleTime& time) {
    CycleTimer timer(profile);
    // On the tool centre's path, where the table gives the radius: as the
    // setup sheet and the preview time it.
    check::ToolCentre centre(options.tools, timer);
    check::MoveSink* const listeners[] = {&centre};
    check::CheckResult result;
    check::run(check::compileText(text), options, result, listeners);
    time = timer.time();
    return result;
}

}  // namespace tesmara
