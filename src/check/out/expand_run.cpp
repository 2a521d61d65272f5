// The run written as plain G-code, block by block as it executes.
#include "check/run/machine.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

void Machine::expandBefore(const NcBlock& nc, const Words& w, const ModalState& next,
                           bool lengthCompBefore) {
    if (hasM(nc, 6)) {
        expandLine("T" + std::to_string(next.tool) + " M6");
    }
    if (hasM(nc, 3) || hasM(nc, 4)) {
        expandLine((hasM(nc, 3) ? "M3 S" : "M4 S") + formatShort(next.speed));
    } else if (w.has(Address::S)) {
        expandLine("S" + formatShort(next.speed));
    }
    if (hasM(nc, 8)) {
        expandLine("M8");
    }
    if (next.lengthComp != lengthCompBefore || (next.lengthComp && w.has(Address::H))) {
        expandLine(next.lengthComp ? "G43 H" + std::to_string(next.lengthRegister) : "G49");
    }
}

void Machine::expandAfter(const NcBlock& nc) {
    for (int m : {5, 9, 0, 1}) {
        if (hasM(nc, m)) {
            expandLine("M" + std::to_string(m));
        }
    }
}

std::uint8_t Machine::commandedAxes(const Words& w, const ModalState& next) {
    const bool planar = w.has(Address::X) || w.has(Address::Y);
    std::uint8_t axes = w.has(Address::Z) ? 4 : 0;
    for (int i = 0; i < 2; ++i) {
        if (w.has(i == 0 ? Address::X : Address::Y) || (next.polar && planar)) {
            axes |= static_cast<std::uint8_t>(1u << i);
        }
    }
    return axes;
}

// Lines and motions as programmed; behind the tool centre's pieces when the
// centre path is written.
void Machine::expandLine(std::string text) {
    if (m_centreLine != nullptr) {
        m_centreLine->line(std::move(text), m_result.summary.moves);
    } else {
        m_expand.line(text);
    }
}

void Machine::expandAs(const Segment& segment, std::uint8_t axes) {
    if (m_centreLine != nullptr) {
        m_centreLine->motion(segment, axes, m_result.summary.moves);
    } else {
        m_expand.motion(segment, axes);
    }
}

// Only the axes the block commanded are written, so the output never moves
// an axis the original leaves where it is, whatever the start point; polar
// words move X and Y together. A reference return stays one.
void Machine::expandMotion(const NcBlock& nc, const Words& w, const ModalState& next,
                           std::size_t first) {
    const std::vector<Segment>& segments = m_result.segments;
    if (first == segments.size()) {
        return;
    }
    constexpr Address kAxes[] = {Address::X, Address::Y, Address::Z};
    constexpr double Point3::*kMember[] = {&Point3::x, &Point3::y, &Point3::z};
    if (nc.home) {
        // The intermediate point: absolute with G52 folded in, or the increments as written.
        std::string text = next.absolute ? "G28" : "G91 G28";
        for (int i = 0; i < 3; ++i) {
            if (w.has(kAxes[i])) {
                text +=
                    std::string(" ") + kAddressLetters[static_cast<int>(kAxes[i])] +
                    formatAddress(next.absolute ? segments[first].end.*kMember[i] : w[kAxes[i]]);
            }
        }
        expandLine(text);
        if (!next.absolute) {
            expandLine("G90");
        }
        return;
    }
    expandAs(segments[first], commandedAxes(w, next));
}

}  // namespace tesmara::check
