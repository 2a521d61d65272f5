#include "check/out/expand_run.hpp"

#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

std::uint8_t commandedAxes(const Words& w, const ModalState& next) {
    const bool planar = w.has(Address::X) || w.has(Address::Y);
    std::uint8_t axes = w.has(Address::Z) ? 4 : 0;
    for (int i = 0; i < 2; ++i) {
        if (w.has(i == 0 ? Address::X : Address::Y) || (next.polar && planar)) {
            axes |= static_cast<std::uint8_t>(1u << i);
        }
    }
    return axes;
}

}  // namespace

void RunWriter::before(const NcBlock& nc, const Words& w, const ModalState& next,
                       bool lengthCompBefore, const Planned& planned, std::int64_t moves) {
    if (hasM(nc, 6)) {
        line("T" + std::to_string(next.tool) + " M6", moves);
    }
    if (hasM(nc, 3) || hasM(nc, 4)) {
        line((hasM(nc, 3) ? "M3 S" : "M4 S") + formatShort(next.speed), moves);
    } else if (w.has(Address::S)) {
        line("S" + formatShort(next.speed), moves);
    }
    if (hasM(nc, 8)) {
        line("M8", moves);
    }
    if (next.lengthComp != lengthCompBefore || (next.lengthComp && w.has(Address::H))) {
        line(next.lengthComp ? "G43 H" + std::to_string(next.lengthRegister) : "G49", moves);
    }
    m_axes = commandedAxes(w, next);
    // A reference return stays one on the centre path too.
    if (m_centreLine == nullptr || nc.home) {
        motion(nc, w, next, planned, moves);
        m_axes |= CentreLine::kAsProgrammed;
    }
}

void RunWriter::after(const NcBlock& nc, const Words& w, const ModalState& next,
                      const Planned& planned, bool movedNone, double dwell, std::int64_t moves) {
    if (m_centreLine != nullptr && !nc.home && movedNone) {
        motion(nc, w, next, planned, moves);  // no length from the assumed start: as programmed
    }
    if (nc.dwell) {
        line("G4 X" + formatNumber(dwell, 3), moves);
    }
    for (int m : {5, 9, 0, 1}) {
        if (hasM(nc, m)) {
            line("M" + std::to_string(m), moves);
        }
    }
}

// Lines and motions as programmed; behind the tool centre's pieces when the
// centre path is written.
void RunWriter::line(std::string text, std::int64_t moves) {
    if (m_centreLine != nullptr) {
        m_centreLine->line(std::move(text), moves);
    } else {
        m_out.line(text);
    }
}

// Only the axes the block commanded are written, so the output never moves
// an axis the original leaves where it is, whatever the start point; polar
// words move X and Y together. A reference return stays one.
void RunWriter::motion(const NcBlock& nc, const Words& w, const ModalState& next,
                       const Planned& planned, std::int64_t moves) {
    if (planned.count == 0) {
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
                    formatAddress(next.absolute ? planned.moves[0].end.*kMember[i] : w[kAxes[i]]);
            }
        }
        line(text, moves);
        if (!next.absolute) {
            line("G90", moves);
        }
        return;
    }
    const std::uint8_t axes = commandedAxes(w, next);
    if (m_centreLine != nullptr) {
        m_centreLine->motion(planned.moves[0], axes, moves);
    } else {
        m_out.motion(planned.moves[0], axes);
    }
}

}  // namespace tesmara::check
