// Canned cycles as a Fanuc-style control runs them: each hole positioned at
// the level the tool stands at, down to R by rapid, the cycle's own motion
// to the bottom and back, then up to the return level of G98 or G99.
#include <algorithm>
#include <cmath>
#include <string>

#include "check/path/planner.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

constexpr std::uint16_t kHoleWords =
    bit(Address::X) | bit(Address::Y) | bit(Address::Z) | bit(Address::R);
// Pecks one block may take, its repeats included: more is a slip in Q, and
// the run would otherwise hold millions of moves for one block.
constexpr int kMostPecks = 100'000;
// The control's range of K.
constexpr int kMostRepeats = 9999;
constexpr double kMillisecond = 0.001;

bool pecks(int code) {
    return code == 73 || code == 83;
}

bool taps(int code) {
    return code == 74 || code == 84;
}

// Writes one hole's steps, the tool's position kept as it goes.
class HoleSteps {
public:
    HoleSteps(const ModalState& state, SpindleTurn turn, std::vector<CycleStep>& out)
        : m_state(state), m_turn(turn), m_out(out), m_at(state.position) {}

    const Point3& at() const { return m_at; }
    void rapid(const Point3& to) { move(to, MoveKind::Rapid); }
    void feed(const Point3& to) { move(to, MoveKind::Feed); }
    void rapidZ(double z) { rapid({m_at.x, m_at.y, z}); }
    void feedZ(double z) { feed({m_at.x, m_at.y, z}); }
    void shift(double dx) { rapid({m_at.x + dx, m_at.y, m_at.z}); }
    void dwell(double seconds) {
        if (seconds > 0.0) {
            CycleStep& s = m_out.emplace_back();
            s.kind = CycleStep::Kind::Dwell;
            s.seconds = seconds;
        }
    }
    // The steps from here on are the hole's own.
    void enterHole() { m_inHole = true; }
    void spindle(SpindleTurn turn) {
        m_turn = turn;
        CycleStep& s = m_out.emplace_back();
        s.kind = CycleStep::Kind::Spindle;
        s.spindle = turn;
    }

private:
    void move(const Point3& to, MoveKind kind) {
        CycleStep& step = m_out.emplace_back();
        step.inHole = m_inHole;
        Segment& s = step.move;
        s.kind = kind;
        s.start = m_at;
        s.end = to;
        s.feed = m_state.feed;
        s.spindle = m_turn == SpindleTurn::Stopped ? 0.0 : m_state.speed;
        s.tool = m_state.tool;
        s.compensation = m_state.compensation;
        s.compensationRegister = m_state.compensationRegister;
        m_at = to;
    }

    const ModalState& m_state;
    SpindleTurn m_turn;
    std::vector<CycleStep>& m_out;
    Point3 m_at;
    bool m_inHole = false;
};

SpindleTurn reversed(SpindleTurn turn) {
    return turn == SpindleTurn::Clockwise ? SpindleTurn::CounterClockwise : SpindleTurn::Clockwise;
}

// The levels of one hole in work coordinates.
struct Levels {
    double r;
    double bottom;
    double initial;
    double back;  // where the hole ends: the initial level or R
};

// The motion of one hole from R down and back up to `back`, the tool above
// the hole at the R level; G87 starts at the initial level instead.
void holeBody(int code, const Levels& l, const CycleMode& c, double dwell, double peckReturn,
              SpindleTurn turn, HoleSteps& h) {
    const double q = c.q;
    switch (code) {
        case 73:
        case 83: {
            // G73 backs off by d after each peck; G83 goes up to R and comes
            // back by rapid to d above the depth it reached.
            double depth = l.r;
            while (depth > l.bottom) {
                // A peck too small to change a depth that large reaches the bottom.
                const double next =
                    depth - q > l.bottom && depth - q < depth ? depth - q : l.bottom;
                if (code == 83 && depth < l.r) {
                    h.rapidZ(std::min(depth + peckReturn, l.r));
                }
                h.feedZ(next);
                depth = next;
                if (depth > l.bottom) {
                    h.rapidZ(code == 73 ? depth + peckReturn : l.r);
                }
            }
            h.rapidZ(l.back);
            break;
        }
        case 74:
        case 84:
            // Rigid tapping turns the spindle itself; the caller starts it.
            h.feedZ(l.bottom);
            h.dwell(dwell);
            h.spindle(reversed(turn));
            h.feedZ(l.r);
            h.spindle(turn);
            h.rapidZ(l.back);
            break;
        case 76:
            h.feedZ(l.bottom);
            h.dwell(dwell);
            h.spindle(SpindleTurn::Stopped);
            h.shift(q);
            h.rapidZ(l.back);
            h.shift(-q);
            h.spindle(turn);
            break;
        case 85:
        case 89:
            h.feedZ(l.bottom);
            h.dwell(code == 89 ? dwell : 0.0);
            h.feedZ(l.r);
            h.rapidZ(l.back);
            break;
        case 86:
        case 88:
            // G88 stops for the operator to take the tool out by hand; the
            // check takes it straight up by rapid, as the control's restart does.
            h.feedZ(l.bottom);
            h.dwell(code == 88 ? dwell : 0.0);
            h.spindle(SpindleTurn::Stopped);
            h.rapidZ(l.back);
            h.spindle(turn);
            break;
        case 87:
            // Back boring: down past the bore with the tool shifted off its
            // cutting edge, up through it cutting, out shifted again.
            h.spindle(SpindleTurn::Stopped);
            h.shift(q);
            h.rapidZ(l.r);
            h.shift(-q);
            h.spindle(turn);
            h.feedZ(l.bottom);
            h.dwell(dwell);
            h.spindle(SpindleTurn::Stopped);
            h.shift(q);
            h.rapidZ(l.initial);
            h.shift(-q);
            h.spindle(turn);
            break;
        default:  // G81, G82
            h.feedZ(l.bottom);
            h.dwell(code == 82 ? dwell : 0.0);
            h.rapidZ(l.back);
            break;
    }
}

}  // namespace

// A block in a canned cycle's mode: its hole data kept, then, when it gives
// a position or hole data, the holes drilled (K or L of them, each a step
// further under G91). The checks come before any step.
bool Planner::cycle(const Words& w, ModalState& next, Planned& out) {
    CycleMode& c = next.cycle;
    constexpr std::pair<Address, std::uint8_t> kData[] = {
        {Address::R, kCycleR}, {Address::Z, kCycleZ}, {Address::Q, kCycleQ}, {Address::P, kCycleP}};
    for (const auto& [a, flag] : kData) {
        if (w.has(a)) {
            (a == Address::R ? c.r : a == Address::Z ? c.z : a == Address::Q ? c.q : c.p) = w[a];
            c.given |= flag;
        }
    }
    if (!(w.present & kHoleWords)) {
        return true;
    }
    if (next.unsettled != 0) {
        settleStart(w, true, next);
    }
    const int code = c.code;
    const std::string name = std::to_string(code);
    for (const auto& [a, flag] : {std::pair{Address::Z, kCycleZ}, std::pair{Address::R, kCycleR}}) {
        if (!(c.given & flag)) {
            return fail(Message::CycleNeedsWord,
                        {name, std::string(1, kAddressLetters[static_cast<int>(a)])});
        }
    }
    if (pecks(code) && !(c.given & kCycleQ)) {
        return fail(Message::CycleNeedsWord, {name, "Q"});
    }
    if (pecks(code) && !(c.q > 0.0)) {
        return fail(Message::CyclePeckNotPositive, {name, formatShort(c.q)},
                    static_cast<int>(Address::Q));
    }
    const double dwell = (c.given & kCycleP) ? c.p * kMillisecond : 0.0;
    if (dwell < 0.0) {
        return fail(Message::DwellNegative, {formatShort(dwell)}, static_cast<int>(Address::P));
    }
    const Address countWord = w.has(Address::K) ? Address::K : Address::L;
    const int repeats = w.has(countWord) ? whole(w[countWord]) : 1;
    if (repeats < 0 || repeats > kMostRepeats) {
        return fail(Message::CycleRepeatOutOfRange, {std::to_string(repeats)},
                    static_cast<int>(countWord));
    }
    const bool rigid = c.rigid && taps(code);
    SpindleTurn turn = next.spindle;
    if (rigid) {
        turn = code == 84 ? SpindleTurn::Clockwise : SpindleTurn::CounterClockwise;
    } else if (turn == SpindleTurn::Stopped) {
        return fail(Message::CycleSpindleStopped, {name});
    }
    const Point3 zero = origin(next);
    Levels l{};
    l.r = next.absolute ? zero.z + c.r : c.initialZ + c.r;
    l.bottom = next.absolute ? zero.z + c.z : l.r + c.z;
    l.initial = c.initialZ;
    if (code == 87 ? l.bottom < l.r : l.bottom > l.r) {
        return fail(code == 87 ? Message::BackBoreBelowR : Message::CycleBottomAboveR,
                    {name, formatShort(l.bottom - zero.z), formatShort(l.r - zero.z)},
                    static_cast<int>(Address::Z));
    }
    if (pecks(code) && (l.r - l.bottom) / c.q * repeats > kMostPecks) {
        return fail(Message::CycleTooManyPecks,
                    {name, formatShort(c.q), std::to_string(kMostPecks)},
                    static_cast<int>(Address::Q));
    }
    // The return level: G98's initial level, never below R; G87 always there.
    l.back = c.toInitial || code == 87 ? std::max(l.initial, l.r) : l.r;
    Words planar = w;
    planar.present &= static_cast<std::uint16_t>(~bit(Address::Z));
    out.steps.clear();
    out.cycle = true;
    for (int hole = 0; hole < repeats; ++hole) {
        HoleSteps h(next, next.spindle, out.steps);
        if (turn != next.spindle) {
            h.spindle(turn);
        }
        const Point3 over = target(planar, next);
        h.rapid({over.x, over.y, next.position.z});
        if (code != 87) {
            h.rapidZ(l.r);
        }
        h.enterHole();
        holeBody(code, l, c, dwell, m_options.peckReturn, turn, h);
        if (turn != next.spindle) {
            h.spindle(next.spindle);
        }
        next.position = h.at();
    }
    for (CycleStep& s : out.steps) {
        const Point3& e = s.move.end;
        if (!std::isfinite(e.x + e.y + e.z)) {
            return fail(Message::PositionTooLarge);
        }
    }
    return true;
}

}  // namespace tesmara::check
