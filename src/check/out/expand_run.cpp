#include "check/out/expand_run.hpp"

#include <cmath>

#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

bool has(const BlockWords& w, Address a) {
    return (w.present & bit(a)) != 0;
}

bool hasM(const BlockWords& w, int code) {
    return (w.mCodes & mBit(code)) != 0;
}

std::uint8_t commandedAxes(const BlockWords& w, const Modes& next) {
    const bool planar = has(w, Address::X) || has(w, Address::Y);
    std::uint8_t axes = has(w, Address::Z) ? 4 : 0;
    for (int i = 0; i < 2; ++i) {
        if (has(w, i == 0 ? Address::X : Address::Y) || (next.polar && planar)) {
            axes |= static_cast<std::uint8_t>(1u << i);
        }
    }
    return axes;
}

}  // namespace

void RunWriter::command(const BlockCommand& c, const Place&) {
    const BlockWords& w = c.words;
    const Modes& next = c.modes;
    if (hasM(w, 6)) {
        m_out.line("T" + std::to_string(next.tool) + " M6");
    }
    if (hasM(w, 3) || hasM(w, 4)) {
        m_out.line((hasM(w, 3) ? "M3 S" : "M4 S") + formatShort(next.speed));
    } else if (has(w, Address::S)) {
        m_out.line("S" + formatShort(next.speed));
    }
    if (hasM(w, 8)) {
        m_out.line("M8");
    }
    if (next.lengthComp != m_lengthComp || (next.lengthComp && has(w, Address::H))) {
        m_out.line(next.lengthComp ? "G43 H" + std::to_string(next.lengthRegister) : "G49");
    }
    m_lengthComp = next.lengthComp;
    m_mCodes = w.mCodes;
    m_dwell.reset();
    m_axes = commandedAxes(w, next);
    // A reference return stays one on the centre path too, and a block that
    // moves nowhere has no length from the assumed start: as programmed.
    // Under compensation the centre stays put, and writing the block would
    // start compensating again on top of the offset already taken out.
    m_cycle = w.cycle;
    m_spindle = next.spindle;
    if (m_cycle) {
        m_asProgrammed = false;
        m_axes = 4;
        return;
    }
    m_asProgrammed = !m_centreLine || w.home;
    const bool compensated = c.first != nullptr && c.first->compensation != Compensation::Off;
    if (m_asProgrammed || (w.made == 0 && !compensated)) {
        motion(c);
    }
}

// A piece of the tool centre path is written with the axes its block
// commanded, and X and Y wherever the offset moves them.
void RunWriter::move(const Segment& piece, const Place&) {
    if (m_asProgrammed) {
        return;
    }
    Segment written = piece;
    written.compensation = Compensation::Off;
    // The centre path is continuous: a piece that does not move X or Y needs
    // neither, even where the programmed X and Y are not known yet.
    constexpr double kSame = 1e-9;
    const bool sideways = std::fabs(piece.start.x - piece.end.x) > kSame ||
                          std::fabs(piece.start.y - piece.end.y) > kSame;
    m_out.motion(written, static_cast<std::uint8_t>(m_axes | (sideways ? 3 : 0)));
}

void RunWriter::dwell(double seconds, const Place&) {
    if (m_cycle) {
        m_out.line("G4 X" + formatNumber(seconds, 3));
    } else {
        m_dwell = seconds;
    }
}

// Only a canned cycle changes the spindle amid a block; its block's modes
// come after its steps, the spindle as it was.
void RunWriter::modes(const Modes& modes, const Place&) {
    if (m_cycle && modes.spindle != m_spindle) {
        m_spindle = modes.spindle;
        m_out.line(modes.spindle == SpindleTurn::Stopped     ? "M5"
                   : modes.spindle == SpindleTurn::Clockwise ? "M3"
                                                             : "M4");
    }
}

void RunWriter::commandDone(const Place&) {
    if (m_dwell) {
        m_out.line("G4 X" + formatNumber(*m_dwell, 3));
    }
    constexpr int kStops[] = {5, 9, 0, 1};
    constexpr std::uint16_t kAnyStop = mBit(5) | mBit(9) | mBit(0) | mBit(1);
    if ((m_mCodes & kAnyStop) == 0) {
        return;  // most blocks
    }
    for (const int m : kStops) {
        if ((m_mCodes & mBit(m)) != 0) {
            m_out.line("M" + std::to_string(m));
        }
    }
}

// Only the axes the block commanded are written, so the output never moves
// an axis the original leaves where it is, whatever the start point; polar
// words move X and Y together. A reference return stays one.
void RunWriter::motion(const BlockCommand& c) {
    const BlockWords& w = c.words;
    if (c.first == nullptr) {
        return;
    }
    if (!w.home) {
        m_out.motion(*c.first, m_axes);
        return;
    }
    // The intermediate point: absolute with G52 folded in, or the increments as written.
    const bool absolute = c.modes.absolute;
    constexpr Address kAxes[] = {Address::X, Address::Y, Address::Z};
    constexpr double Point3::*kMember[] = {&Point3::x, &Point3::y, &Point3::z};
    std::string text = std::string(absolute ? "" : "G91 ") + (w.home == 1 ? "G28" : "G30");
    if (w.home > 2) {
        text += " P" + std::to_string(w.home);
    }
    for (int i = 0; i < 3; ++i) {
        if (has(w, kAxes[i])) {
            text += std::string(" ") + kAddressLetters[static_cast<int>(kAxes[i])] +
                    formatAddress(absolute ? c.first->end.*kMember[i] : w.axes.*kMember[i]);
        }
    }
    m_out.line(text);
    if (!absolute) {
        m_out.line("G90");
    }
}

}  // namespace tesmara::check
