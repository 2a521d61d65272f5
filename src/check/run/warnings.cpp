// What the checker tells about a run's blocks and moves, apart from the
// steps every block takes.
#include "check/run/warnings.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

// The codes a run warns about, each with its bit in a block's told warnings.
constexpr Code kRunWarnings[] = {
    Code::RapidBelowZero, Code::FeedRateZero,        Code::SpindleStopped,  Code::ZBeforeLengthComp,
    Code::RapidIntoWork,  Code::LengthOffsetNotTool, Code::HomeThroughWork, Code::FragileComparison,
};
static_assert(std::size(kRunWarnings) <= 32, "one bit each in a block's told warnings");

std::uint32_t flagOf(Code code) {
    const auto at = std::find(std::begin(kRunWarnings), std::end(kRunWarnings), code);
    return 1u << (at - std::begin(kRunWarnings));
}

}  // namespace

Warnings::Warnings(const CompiledText& text, std::vector<Diagnostic>& out)
    : m_text(text), m_out(out) {
    const std::size_t lines = text.blocks.empty() ? 0 : text.blocks.back().line + 1;
    m_blockAt.assign(lines, -1);
    m_told.assign(lines, 0);
    for (std::size_t i = 0; i < text.blocks.size(); ++i) {
        m_blockAt[static_cast<std::size_t>(text.blocks[i].line)] = static_cast<std::int32_t>(i);
    }
}

void Warnings::warn(const Place& place, Message message, std::vector<std::string> args,
                    int column) {
    const std::uint32_t flag = flagOf(codeOf(message));
    std::uint32_t& told = m_told[static_cast<std::size_t>(place.line)];
    if (told & flag) {
        return;
    }
    told |= flag;
    m_out.push_back(makeDiagnostic(message, place.program, place.line, column, std::move(args)));
}

void inspectBlock(const CompiledText& text, const Place& place, const NcBlock& nc, const Words& w,
                  const ModalState& next, const Planned& planned, double zBefore,
                  Warnings& warnings) {
    const int tool = next.tool != 0 ? next.tool : next.selectedTool;
    if (nc.lengthComp == 1 && w.has(Address::H) && tool != 0 && next.lengthRegister != tool) {
        warnings.warn(place, Message::LengthOffsetNotTool,
                      {std::to_string(next.lengthRegister), std::to_string(tool)},
                      text.column(nc, Address::H));
    }
    if (nc.home && next.absolute && w.has(Address::Z) && planned.count > 0 &&
        planned.moves[0].end.z < zBefore - kSamePoint) {
        warnings.warn(place, Message::HomeThroughWork, {formatNumber(planned.moves[0].end.z)},
                      text.column(nc, Address::Z));
    }
}

namespace {

bool sameSpot(double x, double y, const Point3& p) {
    return std::fabs(p.x - x) <= kSamePoint && std::fabs(p.y - y) <= kSamePoint;
}

}  // namespace

void MoveWarnings::plunge(const Segment& s) {
    if (s.shape != Shape::Line || !sameSpot(s.start.x, s.start.y, s.end) || !(s.feed > 0.0) ||
        s.spindle == 0.0) {
        return;  // a ramp or a helix, or no cut: no straight hole
    }
    const bool deeper = s.tool == m_hole.tool && sameSpot(m_hole.x, m_hole.y, s.start) &&
                        s.start.z >= m_hole.bottom - kSamePoint;
    if (deeper) {
        m_hole.bottom = std::min(m_hole.bottom, s.end.z);
    } else if (s.start.z >= -kSamePoint) {
        m_hole = {s.tool, s.start.x, s.start.y, s.end.z};
    }
}

bool MoveWarnings::insideHole(const Segment& s) const {
    return s.tool == m_hole.tool && sameSpot(m_hole.x, m_hole.y, s.start) &&
           sameSpot(m_hole.x, m_hole.y, s.end) && s.end.z >= m_hole.bottom - kSamePoint;
}

void MoveWarnings::look(const Segment& s, const Place& p) {
    const NcBlock& nc = m_warnings.ncAt(p);
    const double dx = s.end.x - s.start.x;
    const double dy = s.end.y - s.start.y;
    const bool sideways = dx * dx + dy * dy > kSamePoint * kSamePoint;
    // Going up without the tool length is harmless; going down is how a tool
    // longer than expected hits the work.
    if (s.end.z < s.start.z - kSamePoint && !lengthComp(p)) {
        m_warnings.warn(p, Message::ZBeforeLengthComp);
    }
    if (s.kind == MoveKind::Rapid) {
        if (s.end.z < -kSamePoint && s.end.z < s.start.z - kSamePoint && !insideHole(s)) {
            m_warnings.warn(p, Message::RapidIntoWork, {formatNumber(s.end.z)},
                            m_warnings.column(nc, Address::Z));
        }
        if (sideways && std::min(s.start.z, s.end.z) < -kSamePoint) {
            m_warnings.warn(p, Message::RapidBelowZero,
                            {formatNumber(std::min(s.start.z, s.end.z))});
        }
    } else {
        if (!(s.feed > 0.0)) {
            m_warnings.warn(p, Message::FeedRateZero);
        }
        if (s.spindle == 0.0) {
            m_warnings.warn(p, Message::SpindleStopped);
        }
    }
}

}  // namespace tesmara::check
