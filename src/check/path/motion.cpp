#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "check/run/machine.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcReach = 1e-4;  // mm an R arc may fall short of its end point
// mm an I/J arc's end may lie off its circle: above a control's usual limit
// of the radius error, a little below the 0.025 mm rs274 takes.
constexpr double kArcEndOff = 0.02;

constexpr std::uint16_t kAxes = bit(Address::X) | bit(Address::Y) | bit(Address::Z);

double length(const Segment& s) {
    const double dz = s.end.z - s.start.z;
    if (s.shape == Shape::Arc) {
        const double along = s.radius * s.sweep;
        return std::sqrt(along * along + dz * dz);
    }
    const double dx = s.end.x - s.start.x;
    const double dy = s.end.y - s.start.y;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// hypot(dx, dy) < kSamePoint, without hypot where one axis decides: hypot is
// never below either of them.
bool samePoint(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) {
        return true;
    }
    if (std::fabs(dx) >= kSamePoint || std::fabs(dy) >= kSamePoint) {
        return false;
    }
    return std::hypot(dx, dy) < kSamePoint;
}

double startAngle(const Segment& s) {
    return std::atan2(s.start.y - s.centreY, s.start.x - s.centreX);
}

// Whether the arc's whole circle, over its Z, lies within the extents: then
// none of its points can widen them. Most arcs of a loop are like that.
bool arcWithin(const Segment& s, const Extents& e) {
    const double r = s.radius;
    return e.valid && s.centreX - r >= e.min.x && s.centreX + r <= e.max.x &&
           s.centreY - r >= e.min.y && s.centreY + r <= e.max.y &&
           std::min(s.start.z, s.end.z) >= e.min.z && std::max(s.start.z, s.end.z) <= e.max.z;
}

// Start, end and every point on an axis through the centre that the sweep
// passes. The start angle is computed here: a full circle that is not kept
// for drawing has none.
void addArcExtents(const Segment& s, Extents& extents) {
    if (arcWithin(s, extents)) {
        return;
    }
    extents.add(s.start);
    extents.add(s.end);
    constexpr double kQuarter = kPi / 2;
    constexpr double kCos[] = {1, 0, -1, 0};
    const double angle = startAngle(s);
    const double from = std::min(angle, angle + s.sweep);
    const double to = std::max(angle, angle + s.sweep);
    for (double k = std::ceil(from / kQuarter); k * kQuarter <= to; ++k) {
        const int q = static_cast<int>(k) & 3;  // two's complement keeps negative k in 0..3
        const double t = (k * kQuarter - angle) / s.sweep;
        extents.add({s.centreX + s.radius * kCos[q], s.centreY + s.radius * kCos[(q + 3) & 3],
                     s.start.z + t * (s.end.z - s.start.z)});
    }
}

// The modes words and M codes set; most blocks have none of them.
void applyModalWords(const NcBlock& nc, const Words& words, ModalState& next) {
    constexpr std::uint16_t kModal =
        bit(Address::D) | bit(Address::H) | bit(Address::F) | bit(Address::S) | bit(Address::T);
    constexpr std::uint16_t kToolAndSpindle = mBit(6) | mBit(3) | mBit(4);
    if (!(words.present & kModal) && !(nc.mCodes & kToolAndSpindle)) {
        return;
    }
    if (words.has(Address::D)) {
        next.compensationRegister = whole(words[Address::D]);
    }
    if (words.has(Address::H)) {
        next.lengthRegister = whole(words[Address::H]);
    }
    if (words.has(Address::F)) {
        next.feed = words[Address::F];
    }
    if (words.has(Address::S)) {
        next.speed = words[Address::S];
    }
    if (words.has(Address::T)) {
        next.selectedTool = whole(words[Address::T]);
    }
    if (hasM(nc, 6)) {
        next.tool = next.selectedTool;
    }
    if (hasM(nc, 3) || hasM(nc, 4)) {
        next.spindle = hasM(nc, 3) ? Spindle::Clockwise : Spindle::CounterClockwise;
    }
}

void applyModes(const NcBlock& nc, const Words& words, ModalState& next) {
    if (nc.motion != Motion::None) {
        next.motion = nc.motion;
    }
    if (nc.absolute >= 0) {
        next.absolute = nc.absolute == 1;
    }
    if (nc.polar >= 0) {
        next.polar = nc.polar == 1;
    }
    if (nc.compensation >= 0) {
        next.compensation = static_cast<Compensation>(nc.compensation);
    }
    if (nc.lengthComp >= 0) {
        next.lengthComp = nc.lengthComp == 1;
    }
    if (nc.workOffset >= 0) {
        next.workOffset = nc.workOffset;
    }
    applyModalWords(nc, words, next);
}

// X and Y of a polar move: radius X and angle Y about the local zero. Under
// G91 they add to the radius and angle the present point has about it, so
// that G91 Y120. steps round a bolt circle (rs274's @ and ^ do the same).
void polarTarget(const Words& w, const ModalState& next, const Point3& origin, Point3& t) {
    const double dx = next.position.x - origin.x;
    const double dy = next.position.y - origin.y;
    const double radius = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    const double base = next.absolute ? 0.0 : 1.0;
    const double r = w.has(Address::X) ? w[Address::X] + base * radius : radius;
    const double a = w.has(Address::Y) ? w[Address::Y] * kDegree + base * angle : angle;
    t.x = origin.x + r * std::cos(a);
    t.y = origin.y + r * std::sin(a);
}

// A dwell's seconds: P in milliseconds or X in seconds; none is no wait.
double dwellSeconds(const Words& w) {
    constexpr double kMillisecond = 0.001;
    return w.has(Address::P) ? w[Address::P] * kMillisecond
                             : (w.has(Address::X) ? w[Address::X] : 0.0);
}

// The modes a move runs with.
void dress(Segment& s, const ModalState& next) {
    s.feed = next.feed;
    s.spindle = next.spindle == Spindle::Stopped ? 0.0 : next.speed;
    s.tool = next.tool;
    s.compensation = next.compensation;
    s.compensationRegister = next.compensationRegister;
}

}  // namespace

Point3 Machine::origin(const ModalState& state) const {
    const Point3& offset = m_options.workOffsets[state.workOffset];
    return {offset.x + state.shift.x, offset.y + state.shift.y, offset.z + state.shift.z};
}

inline Point3 Machine::target(const Words& w, const ModalState& next) const {
    const Point3 origin = this->origin(next);
    const Point3& at = next.position;
    Point3 t = at;
    if (next.absolute) {
        t.z = w.has(Address::Z) ? origin.z + w[Address::Z] : at.z;
    } else {
        t.z = at.z + (w.has(Address::Z) ? w[Address::Z] : 0.0);
    }
    if (next.polar && (w.has(Address::X) || w.has(Address::Y))) {
        polarTarget(w, next, origin, t);
        return t;
    }
    if (next.absolute) {
        t.x = w.has(Address::X) ? origin.x + w[Address::X] : at.x;
        t.y = w.has(Address::Y) ? origin.y + w[Address::Y] : at.y;
    } else {
        t.x = at.x + (w.has(Address::X) ? w[Address::X] : 0.0);
        t.y = at.y + (w.has(Address::Y) ? w[Address::Y] : 0.0);
    }
    return t;
}

// A start nobody gave has no X and Y: an axis a rapid sets absolutely starts
// where it is set, so that move has no length; an axis a move needs before it
// is set (a feed, an arc, an incremental or polar move) starts at the local zero.
void Machine::settleStart(const Words& w, bool home, ModalState& next) {
    constexpr double Point3::*kPlane[] = {&Point3::x, &Point3::y};
    constexpr Address kLetter[] = {Address::X, Address::Y};
    const bool polar = next.polar && !home;
    const bool rapid = home || next.motion == Motion::Rapid;
    const bool planar = w.has(Address::X) || w.has(Address::Y);
    const Point3 zero = origin(next);
    for (int axis = 0; axis < 2; ++axis) {
        const auto flag = static_cast<std::uint8_t>(1u << axis);
        const bool commanded = w.has(kLetter[axis]) || (polar && planar);
        if (!(next.unsettled & flag) || (rapid && !commanded)) {
            continue;
        }
        const double local = zero.*kPlane[axis];
        const double at = commanded && next.absolute && !polar ? local + w[kLetter[axis]] : local;
        next.position.*kPlane[axis] = at;
        next.unsettled &= static_cast<std::uint8_t>(~flag);
        // Earlier moves never moved this axis: they happened where it now is.
        const auto settle = [&](Segment& s) {
            s.start.*kPlane[axis] = at;
            s.end.*kPlane[axis] = at;
        };
        std::for_each(m_result.segments.begin(), m_result.segments.end(), settle);
        m_held.forEachMove(settle);
    }
}

void Machine::planHome(const Words& w, const ModalState& next) {
    ModalState cartesian = next;
    cartesian.polar = false;
    const Point3 via = target(w, cartesian);
    Point3 home = via;
    home.x = w.has(Address::X) ? m_options.reference.x : via.x;
    home.y = w.has(Address::Y) ? m_options.reference.y : via.y;
    home.z = w.has(Address::Z) ? m_options.reference.z : via.z;
    makeRoom();
    Segment& first = m_result.segments.emplace_back();
    first.start = next.position;
    first.end = via;
    Segment& second = m_result.segments.emplace_back();
    second.start = via;
    second.end = home;
}

// The centre of an arc given by its radius R, off the line from start to end.
bool Machine::centreByRadius(const Words& w, bool cw, bool circle, Segment& arc) {
    const Point3& s = arc.start;
    const double dx = arc.end.x - s.x;
    const double dy = arc.end.y - s.y;
    const double d = std::hypot(dx, dy);
    const double r = std::fabs(w[Address::R]);
    if (r < kSamePoint) {
        return error(Message::ArcRadiusZero, {formatNumber(w[Address::R])});
    }
    if (circle) {
        return error(Message::FullCircleWithR);
    }
    if (d / 2 > r + kArcReach) {
        return error(
            w[Address::R] < 0.0 ? Message::ArcRadiusTooSmallNegative : Message::ArcRadiusTooSmall,
            {formatNumber(w[Address::R]), formatNumber(d), formatNumber(2 * r)});
    }
    const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
    const double side = (cw ? -1.0 : 1.0) * (w[Address::R] < 0 ? -1.0 : 1.0);
    arc.centreX = s.x + dx / 2 - side * h * dy / d;
    arc.centreY = s.y + dy / 2 + side * h * dx / d;
    return true;
}

inline bool Machine::planArc(const Words& w, const ModalState& next, Segment& arc) {
    const bool cw = next.motion == Motion::ArcCw;
    const Point3& s = arc.start;
    const Point3& e = arc.end;
    const bool circle = samePoint(e.x - s.x, e.y - s.y);
    if (w.has(Address::R)) {
        if (!centreByRadius(w, cw, circle, arc)) {
            return false;
        }
    } else if (w.has(Address::I) || w.has(Address::J)) {
        arc.centreX = s.x + (w.has(Address::I) ? w[Address::I] : 0.0);
        arc.centreY = s.y + (w.has(Address::J) ? w[Address::J] : 0.0);
    } else {
        return error(Message::ArcNeedsCentre);
    }
    arc.radius = std::hypot(s.x - arc.centreX, s.y - arc.centreY);
    if (arc.radius < kSamePoint) {
        return error(Message::CentreOnStart);
    }
    if (!circle && !w.has(Address::R)) {
        const double endRadius = std::hypot(e.x - arc.centreX, e.y - arc.centreY);
        if (std::fabs(endRadius - arc.radius) > kArcEndOff) {
            return error(Message::ArcEndOffCircle,
                         {formatShort(std::fabs(endRadius - arc.radius), 3),
                          formatShort(arc.radius, 3), formatShort(endRadius, 3)});
        }
    }
    if (!radiusKeepsItsSign(w, arc, circle)) {
        return false;
    }
    arc.shape = Shape::Arc;
    arc.clockwise = cw;
    // A full circle needs no angle for its sweep, and one past the segment
    // limit (it is among the segments already) none at all: the extents
    // compute it where they need it.
    if (!circle || m_result.segments.size() <= m_options.segmentLimit) {
        arc.startAngle = startAngle(arc);
    }
    double sweep = 0.0;
    if (!circle) {
        sweep = std::atan2(e.y - arc.centreY, e.x - arc.centreX) - arc.startAngle;
    }
    while (cw ? sweep >= 0.0 : sweep <= 0.0) {
        sweep += cw ? -2 * kPi : 2 * kPi;
    }
    arc.sweep = sweep;
    return true;
}

// Grown to the segment limit and no further, so that a run that goes on and
// on holds no more moves than the limit.
void Machine::growSegments() {
    std::vector<Segment>& segments = m_result.segments;
    const std::size_t most = m_options.segmentLimit + 2;
    segments.reserve(std::min(std::max<std::size_t>(64, 2 * segments.capacity()), most));
}

// A radius a loop shrinks turns negative silently: R changes sign, or a full
// circle by I and J starts on the other side of its centre than when the same
// line ran before.
inline bool Machine::radiusKeepsItsSign(const Words& w, const Segment& arc, bool circle) {
    const double dx = arc.start.x - arc.centreX;
    const double dy = arc.start.y - arc.centreY;
    std::int8_t side = 0;
    if (w.has(Address::R)) {
        side = w[Address::R] < 0.0 ? -1 : 1;
    } else if (circle) {
        side = static_cast<std::int8_t>(std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? -1 : 1)
                                                                       : (dy < 0 ? -2 : 2));
    }
    std::int8_t& before = m_arcSide[m_pc];
    if (side != 0 && before == -side) {
        return error(Message::RadiusTurnedNegative);
    }
    before = before == 0 ? side : before;
    return true;
}

// Inline, as every NC block reads its words; a fault is told apart.
inline bool Machine::readWords(const NcBlock& nc, Words& words) {
    const Operand* operand = m_text.words.data() + nc.firstWord;
    for (unsigned mask = nc.wordMask; mask != 0; mask &= mask - 1, ++operand) {
        const int i = std::countr_zero(mask);
        const double v = m_eval.operand(*operand);
        if (std::isfinite(v)) {  // a fault, infinity and vacant are none of them
            words.value[i] = v;
            words.present |= std::uint16_t(1u << i);
        } else if (m_eval.failed() || std::isinf(v)) {
            return wordFault(i);
        }
    }
    return true;
}

// Appends the block's motions to the segments; the caller drops them again
// when the block fails. Inline, like the other steps executeNc takes for
// every NC block.
inline bool Machine::plan(const NcBlock& nc, const Words& w, ModalState& next) {
    applyModes(nc, w, next);
    std::vector<Segment>& segments = m_result.segments;
    const std::size_t first = segments.size();
    if (nc.home) {
        settleStart(w, true, next);
        planHome(w, next);
        for (std::size_t i = first; i < segments.size(); ++i) {
            dress(segments[i], next);
        }
    } else if (nc.dwell) {
        // X is the time, not a move.
    } else if (nc.localShift) {
        next.shift.x = w.has(Address::X) ? w[Address::X] : next.shift.x;
        next.shift.y = w.has(Address::Y) ? w[Address::Y] : next.shift.y;
        next.shift.z = w.has(Address::Z) ? w[Address::Z] : next.shift.z;
    } else {
        const bool arc = next.motion == Motion::ArcCw || next.motion == Motion::ArcCcw;
        const std::uint16_t centre = bit(Address::I) | bit(Address::J) | bit(Address::R);
        if ((w.present & kAxes) || (arc && (w.present & centre))) {
            if (next.unsettled != 0) {
                settleStart(w, false, next);
            }
            // Planned where it is kept; a block that fails drops it again.
            makeRoom();
            Segment& s = segments.emplace_back();
            s.start = next.position;
            s.end = target(w, next);
            if (arc && !planArc(w, next, s)) {
                return false;
            }
            s.kind = next.motion == Motion::Rapid ? MoveKind::Rapid : MoveKind::Feed;
            dress(s, next);
        }
    }
    if (segments.size() > first) {
        next.position = segments.back().end;
    }
    return true;
}

// No position, length or time may overflow; every figure stays a number.
// Gives the lengths of the block's moves, which the accounting reads. A
// start that is not a number makes the length or the centre none, and so
// does a radius: those are not looked at themselves.
inline bool Machine::finite(std::size_t first, double* lengths) {
    const std::vector<Segment>& segments = m_result.segments;
    const std::size_t made = segments.size();
    for (std::size_t i = first; i < made; ++i) {
        const Segment& s = segments[i];
        lengths[i - first] = length(s);
        // Zero times a number is zero; times infinity or NaN it is NaN.
        const double zero = s.end.x * 0 + s.end.y * 0 + s.end.z * 0 + s.centreX * 0 +
                            s.centreY * 0 + s.sweep * 0 + lengths[i - first] * 0;
        if (zero != 0.0) {
            return error(Message::PositionTooLarge);
        }
    }
    return true;
}

// Totals of one planned segment, and a look whether it needs a warning;
// false for a line that goes nowhere, which is dropped.
inline bool Machine::account(const Block& block, Segment& s, double len) {
    if (s.shape == Shape::Line && len < kSamePoint) {
        return false;
    }
    s.program = m_text.programs[block.program].number;
    s.line = block.line;
    Summary& sum = m_result.summary;
    ++sum.moves;
    m_lastMove = {s.program, s.line};
    const bool rapid = s.kind == MoveKind::Rapid;
    const bool down = s.end.z < s.start.z - kSamePoint && !m_state.lengthComp;
    if (down || (rapid ? std::min(s.start.z, s.end.z) < -kSamePoint
                       : !(s.feed > 0.0) || s.spindle == 0.0)) {
        warnAboutMove(block, s);
    }
    if (rapid) {
        sum.rapidLength += len;
        sum.cycleSeconds += len / m_options.rapidRate * 60.0;
    } else {
        sum.feedLength += len;
        if (s.feed > 0.0) {
            sum.cycleSeconds += len / s.feed * 60.0;
        }
        if (s.shape == Shape::Arc) {
            addArcExtents(s, sum.feedExtents);
        } else {
            sum.feedExtents.add(s.start);
            sum.feedExtents.add(s.end);
        }
    }
    // Where the program moved to, not where the tool stood before it began.
    sum.deepestZ = sum.deepestZ ? std::min(*sum.deepestZ, s.end.z) : s.end.z;
    if (m_centreLine != nullptr) [[unlikely]] {
        m_centreLine->programmed(m_blockAxes);
    }
    if (m_to != nullptr) [[unlikely]] {
        tellMove(block, s);
    }
    return true;
}

bool Machine::executeNc(const Block& block) {
    const NcBlock& nc = m_text.nc[block.nc];
    std::vector<Segment>& segments = m_result.segments;
    const std::size_t first = segments.size();
    Words w;
    // Read, check, apply: the block's modes are built apart and become the
    // machine's only when its words, moves and positions are sound.
    ModalState next = m_state;
    const double zBefore = next.position.z;
    const bool lengthCompBefore = next.lengthComp;
    double lengths[2];  // a block moves at most twice
    if (!readWords(nc, w) || !plan(nc, w, next) || !finite(first, lengths)) {
        segments.resize(first);
        return false;
    }
    const double pause = nc.dwell ? dwellSeconds(w) : 0.0;
    if (pause < 0.0) {
        return error(Message::DwellNegative, {formatShort(pause)});
    }
    m_state = next;
    if (nc.lengthComp == 1 || nc.home) {
        inspect(block, nc, w, next, first, zBefore);
    }
    if (m_expanding) {
        expandBefore(nc, w, next, lengthCompBefore);
        m_blockAxes = commandedAxes(w, next);
        // A reference return stays one on the centre path too.
        if (m_centreLine == nullptr || nc.home) {
            expandMotion(nc, w, next, first);
            m_blockAxes |= CentreLine::kAsProgrammed;
        }
    }
    if (hasM(nc, 6)) {
        std::vector<int>& tools = m_result.summary.toolsUsed;
        if (std::find(tools.begin(), tools.end(), next.tool) == tools.end()) {
            tools.push_back(next.tool);
        }
    }
    if (nc.localShift) {
        noteLocalOrigin(next);
    }
    if (m_to != nullptr && hasM(nc, 6)) {
        m_to->toolChange(next.tool, place(block));
    }
    if (nc.dwell) [[unlikely]] {
        m_result.summary.cycleSeconds += pause;
        if (m_to != nullptr) {
            m_to->dwell(pause, place(block));
        }
        if (m_expanding) {
            expandLine("G4 X" + formatNumber(pause, 3));
        }
    }
    const Summary& sum = m_result.summary;
    const Totals before{sum.feedLength, sum.rapidLength, sum.cycleSeconds};
    // Accounting neither adds nor removes moves: the count is read once.
    const std::size_t made = segments.size();
    Segment* const moves = segments.data();
    std::size_t kept = first;
    for (std::size_t i = first; i < made; ++i) {
        if (account(block, moves[i], lengths[i - first]) && kept++ != i) {
            moves[kept - 1] = moves[i];
        }
    }
    if (m_centreLine != nullptr && !nc.home && kept == first) {
        expandMotion(nc, w, next, first);  // no length from the assumed start: as programmed
    }
    const std::size_t keep = std::min(kept, m_options.segmentLimit);
    if (keep != made) {
        segments.resize(keep);
    }
    if (!std::isfinite(sum.feedLength + sum.rapidLength + sum.cycleSeconds)) {
        return totalsOverflow(before);
    }
    if (hasM(nc, 5)) {
        m_state.spindle = Spindle::Stopped;
    }
    if (m_to != nullptr) {
        tellAfter(block);
    }
    if (m_expanding) {
        expandAfter(nc);
    }
    if (nc.mCodes & kFlowCodes) {
        return flow(nc, w);
    }
    ++m_pc;
    return true;
}

}  // namespace tesmara::check
