#include "check/path/planner.hpp"

#include <numbers>

#include "check/read/variables.hpp"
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

double squaredLength(const Segment& s) {
    const double dz = s.end.z - s.start.z;
    if (s.shape == Shape::Arc) {
        const double along = s.radius * s.sweep;
        return along * along + dz * dz;
    }
    const double dx = s.end.x - s.start.x;
    const double dy = s.end.y - s.start.y;
    return dx * dx + dy * dy + dz * dz;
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
        next.spindle = hasM(nc, 3) ? SpindleTurn::Clockwise : SpindleTurn::CounterClockwise;
    }
}

// G98/G99, a canned cycle begun or ended (by G80 or a motion code, which
// forget its hole data), and M29's rigid tapping until then.
void applyCycleMode(const NcBlock& nc, ModalState& next) {
    CycleMode& c = next.cycle;
    if (nc.returnLevel >= 0) {
        c.toInitial = nc.returnLevel == 1;
    }
    if (nc.cycle == 0 || nc.motion != Motion::None) {
        c.code = 0;
        c.given = 0;
        c.rigid = false;
    }
    if (nc.cycle > 0) {
        if (c.code == 0) {
            c.initialZ = next.position.z;
        }
        c.code = nc.cycle;
    }
    if (hasM(nc, 29)) {
        c.rigid = true;
    }
}

void applyModes(const NcBlock& nc, const Words& words, ModalState& next) {
    if (nc.cycle >= 0 || nc.returnLevel >= 0 || hasM(nc, 29) ||
        (next.cycle.code != 0 && nc.motion != Motion::None)) [[unlikely]] {
        applyCycleMode(nc, next);
    }
    if (nc.motion != Motion::None) {
        next.motion = nc.motion;
    }
    if (nc.absolute >= 0) {
        next.absolute = nc.absolute == 1;
    }
    if (nc.polar >= 0) {
        next.polar = nc.polar == 1;
    }
    if (nc.plane >= 0) {
        next.plane = nc.plane;
    }
    if (nc.rotation == 0) {
        next.rotation.on = false;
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

// The modes a move runs with.
void dress(Segment& s, const ModalState& next) {
    s.feed = next.feed;
    s.spindle = next.spindle == SpindleTurn::Stopped ? 0.0 : next.speed;
    s.tool = next.tool;
    s.compensation = next.compensation;
    s.compensationRegister = next.compensationRegister;
}

}  // namespace

Modes modesOf(const ModalState& s) {
    Modes m;
    m.motion = s.motion;
    m.absolute = s.absolute;
    m.polar = s.polar;
    m.compensation = s.compensation;
    m.compensationRegister = s.compensationRegister;
    m.lengthComp = s.lengthComp;
    m.lengthRegister = s.lengthRegister;
    m.workOffset = s.workOffset;
    m.shift = s.shift;
    m.feed = s.feed;
    m.speed = s.speed;
    m.spindle = s.spindle;
    m.tool = s.tool;
    return m;
}

Planner::Planner(const CheckOptions& options, std::size_t blocks, const std::vector<Segment>& kept,
                 bool listening, const double* vars)
    : m_options(options),
      m_vars(vars),
      m_arcSide(blocks, 0),
      m_kept(kept),
      m_listening(listening) {}

bool Planner::fail(Message message, std::vector<std::string> args, int word) {
    m_fault = {message, std::move(args), word};
    return false;
}

// The work offset G10 or its variables set, the external shift and G52's.
Point3 Planner::origin(const ModalState& state) const {
    const double* ext = m_vars + kExternalOffset;
    const double* offset = ext + kWorkOffsetStep * (state.workOffset + 1);
    return {offset[0] + ext[0] + state.shift.x, offset[1] + ext[1] + state.shift.y,
            offset[2] + ext[2] + state.shift.z};
}

// Under G68 the program's point is turned about the centre; an increment
// or a polar step starts from where the program, unturned, stands.
Point3 Planner::target(const Words& w, const ModalState& next) const {
    if (!next.rotation.on) [[likely]] {
        return programTarget(w, next);
    }
    const Rotation& r = next.rotation;
    const Point3 o = origin(next);
    const double c = std::cos(r.degrees * kDegree);
    const double s = std::sin(r.degrees * kDegree);
    ModalState unturned = next;
    const double dx = next.position.x - o.x - r.x;
    const double dy = next.position.y - o.y - r.y;
    unturned.position.x = o.x + r.x + c * dx + s * dy;
    unturned.position.y = o.y + r.y - s * dx + c * dy;
    Point3 t = programTarget(w, unturned);
    const double tx = t.x - o.x - r.x;
    const double ty = t.y - o.y - r.y;
    t.x = o.x + r.x + c * tx - s * ty;
    t.y = o.y + r.y + s * tx + c * ty;
    return t;
}

// G68 X Y R: the centre in work coordinates (where the tool stands when not
// given) and the angle, under G91 added to the angle before (as with the
// control's parameter RIN set); G69 turns it off.
void Planner::rotate(const Words& w, ModalState& next) const {
    Rotation& r = next.rotation;
    if (!r.on) {
        r.degrees = 0.0;
    }
    const Point3 o = origin(next);
    r.x = w.has(Address::X) ? w[Address::X] : next.position.x - o.x;
    r.y = w.has(Address::Y) ? w[Address::Y] : next.position.y - o.y;
    const double angle = w.has(Address::R) ? w[Address::R] : 0.0;
    r.degrees = next.absolute ? angle : r.degrees + angle;
    r.on = true;
}

Point3 Planner::programTarget(const Words& w, const ModalState& next) const {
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
void Planner::settleStart(const Words& w, bool home, ModalState& next) {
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
        m_settled.axes |= flag;
        m_settled.at[axis] = at;
    }
}

// G53: a rapid to the machine coordinates the axes give, whatever the
// distance mode; an axis not known yet starts where it goes.
void Planner::machineMove(const Words& w, ModalState& next, Planned& out) {
    constexpr Address kLetter[] = {Address::X, Address::Y, Address::Z};
    constexpr double Point3::*kAxis[] = {&Point3::x, &Point3::y, &Point3::z};
    Point3 end = next.position;
    for (int axis = 0; axis < 3; ++axis) {
        if (!w.has(kLetter[axis])) {
            continue;
        }
        end.*kAxis[axis] = w[kLetter[axis]];
        const auto flag = static_cast<std::uint8_t>(1u << axis);
        if (axis < 2 && (next.unsettled & flag)) {
            next.position.*kAxis[axis] = end.*kAxis[axis];
            next.unsettled &= static_cast<std::uint8_t>(~flag);
            m_settled.axes |= flag;
            m_settled.at[axis] = end.*kAxis[axis];
        }
    }
    Segment& s = out.moves[0];
    s = {};
    s.start = next.position;
    s.end = end;
    s.kind = MoveKind::Rapid;
    out.count = 1;
}

void Planner::home(const Words& w, const ModalState& next, Planned& out) const {
    ModalState cartesian = next;
    cartesian.polar = false;
    const Point3 via = target(w, cartesian);
    Point3 home = via;
    home.x = w.has(Address::X) ? m_options.reference.x : via.x;
    home.y = w.has(Address::Y) ? m_options.reference.y : via.y;
    home.z = w.has(Address::Z) ? m_options.reference.z : via.z;
    out.moves[0] = {};
    out.moves[0].start = next.position;
    out.moves[0].end = via;
    out.moves[1] = {};
    out.moves[1].start = via;
    out.moves[1].end = home;
    out.count = 2;
}

// The centre of an arc given by its radius R, off the line from start to end.
bool Planner::centreByRadius(const Words& w, bool cw, bool circle, Segment& arc) {
    const Point3& s = arc.start;
    const double dx = arc.end.x - s.x;
    const double dy = arc.end.y - s.y;
    const double d = std::hypot(dx, dy);
    const double r = std::fabs(w[Address::R]);
    if (r < kSamePoint) {
        return fail(Message::ArcRadiusZero, {formatNumber(w[Address::R])});
    }
    if (circle) {
        return fail(Message::FullCircleWithR);
    }
    if (d / 2 > r + kArcReach) {
        return fail(
            w[Address::R] < 0.0 ? Message::ArcRadiusTooSmallNegative : Message::ArcRadiusTooSmall,
            {formatNumber(w[Address::R]), formatNumber(d), formatNumber(2 * r)});
    }
    const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
    const double side = (cw ? -1.0 : 1.0) * (w[Address::R] < 0 ? -1.0 : 1.0);
    arc.centreX = s.x + dx / 2 - side * h * dy / d;
    arc.centreY = s.y + dy / 2 + side * h * dx / d;
    return true;
}

inline bool Planner::arc(const Words& w, const ModalState& next, int block, Segment& arc) {
    const bool cw = next.motion == Motion::ArcCw;
    const Point3& s = arc.start;
    const Point3& e = arc.end;
    const bool circle = samePoint(e.x - s.x, e.y - s.y);
    if (w.has(Address::R)) {
        if (!centreByRadius(w, cw, circle, arc)) {
            return false;
        }
    } else if (w.has(Address::I) || w.has(Address::J)) {
        const double i = w.has(Address::I) ? w[Address::I] : 0.0;
        const double j = w.has(Address::J) ? w[Address::J] : 0.0;
        // Under G68 the centre's offset turns with the program.
        const double turn = next.rotation.on ? next.rotation.degrees * kDegree : 0.0;
        arc.centreX = s.x + i * std::cos(turn) - j * std::sin(turn);
        arc.centreY = s.y + i * std::sin(turn) + j * std::cos(turn);
    } else {
        return fail(Message::ArcNeedsCentre);
    }
    arc.radius = std::hypot(s.x - arc.centreX, s.y - arc.centreY);
    if (arc.radius < kSamePoint) {
        return fail(Message::CentreOnStart);
    }
    if (!circle && !w.has(Address::R)) {
        const double endRadius = std::hypot(e.x - arc.centreX, e.y - arc.centreY);
        if (std::fabs(endRadius - arc.radius) > kArcEndOff) {
            return fail(Message::ArcEndOffCircle,
                        {formatShort(std::fabs(endRadius - arc.radius), 3),
                         formatShort(arc.radius, 3), formatShort(endRadius, 3)});
        }
    }
    if (!keepsItsSign(w, arc, circle, block)) {
        return false;
    }
    arc.shape = Shape::Arc;
    arc.clockwise = cw;
    // A full circle needs no angle for its sweep, and one nobody keeps or
    // hears none at all: the extents compute it where they need it.
    if (!circle || m_listening || m_kept.size() < m_options.segmentLimit) {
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

// A radius a loop shrinks turns negative silently: R changes sign, or a full
// circle by I and J starts on the other side of its centre than when the same
// line ran before.
inline bool Planner::keepsItsSign(const Words& w, const Segment& arc, bool circle, int block) {
    const double dx = arc.start.x - arc.centreX;
    const double dy = arc.start.y - arc.centreY;
    std::int8_t side = 0;
    if (w.has(Address::R)) {
        side = w[Address::R] < 0.0 ? -1 : 1;
    } else if (circle) {
        side = static_cast<std::int8_t>(std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? -1 : 1)
                                                                       : (dy < 0 ? -2 : 2));
    }
    std::int8_t& before = m_arcSide[block];
    if (side != 0 && before == -side) {
        return fail(Message::RadiusTurnedNegative);
    }
    before = before == 0 ? side : before;
    return true;
}

// An arc in the ZX (G18) or YZ (G19) plane: worked out in the plane's own
// axes (G18 Z, X with K, I; G19 Y, Z with J, K; the third axis a helix's),
// where G2 turns clockwise seen from the third axis' plus side, then made
// as chords no further than kChord from it, so that every listener takes
// them as the lines they are.
bool Planner::planeArc(const Words& w, ModalState& next, int block, Planned& out) {
    constexpr double kChord = 0.001;  // mm
    constexpr int kMostChords = 100'000;
    const bool zx = next.plane == 1;
    const auto toPlane = [zx](const Point3& p) {
        return zx ? Point3{p.z, p.x, p.y} : Point3{p.y, p.z, p.x};
    };
    const auto fromPlane = [zx](const Point3& q) {
        return zx ? Point3{q.y, q.z, q.x} : Point3{q.z, q.x, q.y};
    };
    const Address first = zx ? Address::K : Address::J;
    const Address second = zx ? Address::I : Address::K;
    Words flat = w;
    flat.present &= static_cast<std::uint16_t>(~(bit(Address::I) | bit(Address::J)));
    if (w.has(first)) {
        flat.value[static_cast<int>(Address::I)] = w[first];
        flat.present |= bit(Address::I);
    }
    if (w.has(second)) {
        flat.value[static_cast<int>(Address::J)] = w[second];
        flat.present |= bit(Address::J);
    }
    const Point3 start = next.position;
    const Point3 end = target(w, next);
    Segment s;
    s.start = toPlane(start);
    s.end = toPlane(end);
    if (!arc(flat, next, block, s)) {
        return false;
    }
    const double angle = std::atan2(s.start.y - s.centreY, s.start.x - s.centreX);
    const double most = 2.0 * std::acos(std::max(-1.0, 1.0 - kChord / s.radius));
    const double wanted = std::ceil(std::fabs(s.sweep) / std::max(most, 1e-9));
    if (!std::isfinite(wanted + s.radius + s.centreX + s.centreY)) {
        return fail(Message::PositionTooLarge);
    }
    const int chords = static_cast<int>(std::clamp(wanted, 1.0, double(kMostChords)));
    out.steps.clear();
    out.cycle = true;
    Point3 at = start;
    for (int i = 1; i <= chords; ++i) {
        const double t = static_cast<double>(i) / chords;
        const double a = angle + s.sweep * t;
        const Point3 q{s.centreX + s.radius * std::cos(a), s.centreY + s.radius * std::sin(a),
                       s.start.z + (s.end.z - s.start.z) * t};
        CycleStep step;
        step.move.kind = MoveKind::Feed;
        step.move.start = at;
        step.move.end = i == chords ? end : fromPlane(q);
        dress(step.move, next);
        out.steps.push_back(step);
        at = step.move.end;
    }
    next.position = end;
    return true;
}

// Inline, as every NC block is planned. No position or length may overflow:
// a start that is not a number makes the length or the centre none, and so
// does a radius, so those are not looked at themselves.
bool Planner::plan(const NcBlock& nc, const Words& w, int block, ModalState& next, Planned& out,
                   double* squared) {
    applyModes(nc, w, next);
    m_settled.axes = 0;
    out.count = 0;
    out.cycle = false;
    if (nc.home) {
        settleStart(w, true, next);
        home(w, next, out);
    } else if (nc.rotation == 1) [[unlikely]] {
        rotate(w, next);
    } else if (nc.dwell || nc.setData) {
        // X is the time, or the axes are an offset's values: not a move.
    } else if (nc.machineCoordinates) [[unlikely]] {
        machineMove(w, next, out);
    } else if (nc.localShift) {
        next.shift.x = w.has(Address::X) ? w[Address::X] : next.shift.x;
        next.shift.y = w.has(Address::Y) ? w[Address::Y] : next.shift.y;
        next.shift.z = w.has(Address::Z) ? w[Address::Z] : next.shift.z;
    } else if (next.cycle.code != 0) [[unlikely]] {
        if (next.plane != 0) {
            return fail(Message::PlaneNotSupported, {std::to_string(next.cycle.code)});
        }
        return cycle(w, next, out);
    } else {
        const bool arc = next.motion == Motion::ArcCw || next.motion == Motion::ArcCcw;
        const std::uint16_t centre = bit(Address::I) | bit(Address::J) | bit(Address::R);
        const std::uint16_t planeCentre = centre | bit(Address::K);
        const bool moves = (w.present & kAxes) || (arc && (w.present & planeCentre));
        if (next.plane != 0 && moves) [[unlikely]] {
            if (next.compensation != Compensation::Off) {
                return fail(Message::PlaneNotSupported,
                            {next.compensation == Compensation::Left ? "41" : "42"});
            }
            if (arc) {
                if (next.unsettled != 0) {
                    settleStart(w, false, next);
                }
                return planeArc(w, next, block, out);
            }
        }
        if ((w.present & kAxes) || (arc && (w.present & centre))) {
            if (next.unsettled != 0) {
                settleStart(w, false, next);
            }
            // Every field is set here or below: a move is planned for most
            // blocks, and clearing the whole segment first costs more.
            Segment& s = out.moves[0];
            s.shape = Shape::Line;
            s.clockwise = false;
            s.centreX = s.centreY = s.radius = s.startAngle = s.sweep = 0.0;
            s.start = next.position;
            s.end = target(w, next);
            out.count = 1;
            if (arc && !this->arc(w, next, block, s)) {
                return false;
            }
            s.kind = next.motion == Motion::Rapid ? MoveKind::Rapid : MoveKind::Feed;
        }
    }
    for (int i = 0; i < out.count; ++i) {
        const Segment& s = out.moves[i];
        squared[i] = squaredLength(s);
        // Zero times a number is zero; times infinity or NaN it is NaN.
        const double zero = s.end.x * 0 + s.end.y * 0 + s.end.z * 0 + s.centreX * 0 +
                            s.centreY * 0 + s.sweep * 0 + squared[i] * 0;
        if (zero != 0.0) {
            return fail(Message::PositionTooLarge);
        }
        dress(out.moves[i], next);
    }
    if (out.count > 0) {
        next.position = out.moves[out.count - 1].end;
    }
    return true;
}

}  // namespace tesmara::check
