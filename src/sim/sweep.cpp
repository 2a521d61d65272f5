#include "sim/sweep.hpp"

#include <numbers>

namespace tesmara::sim {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kLevel = 1e-9;  // mm: a move this flat in Z is level
constexpr int kSearchSteps = 48;
constexpr double kPad = 1e-7;  // mm around a move's reach, for rounding

// x interval of the disc of radius r about (cx, cy) on the line y.
bool chord(double cx, double cy, double r, double y, double& lo, double& hi) {
    const double dy = y - cy;
    if (std::fabs(dy) > r) {
        return false;
    }
    const double w = std::sqrt(r * r - dy * dy);
    lo = cx - w;
    hi = cx + w;
    return true;
}

void widen(double lo, double hi, double& outLo, double& outHi) {
    if (outLo > outHi) {
        outLo = lo;
        outHi = hi;
        return;
    }
    outLo = std::min(outLo, lo);
    outHi = std::max(outHi, hi);
}

// Lowest of a function on [a, b] that is convex there (golden section).
template <typename F>
double convexMinimum(F f, double a, double b) {
    constexpr double kRatio = 0.6180339887498949;
    double c = b - kRatio * (b - a);
    double d = a + kRatio * (b - a);
    double fc = f(c);
    double fd = f(d);
    for (int i = 0; i < kSearchSteps; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = f(d);
        }
    }
    return std::min({fc, fd, f(a), f(b)});
}

}  // namespace

Sweep::Sweep(const check::Segment& s, const ToolShape& t, double liftBy)
    : segment(&s),
      tool(t),
      lift(liftBy),
      radius(t.radius()),
      arc(s.shape == check::Shape::Arc),
      zStart(s.start.z),
      zEnd(s.end.z) {
    level = std::fabs(zEnd - zStart) <= kLevel;
    if (arc) {
        turn = s.sweep < 0 ? -1.0 : 1.0;
        span = std::min(std::fabs(s.sweep), kTwoPi);
        fullCircle = span >= kTwoPi - 1e-12;
        boundArc();
        return;
    }
    point = s.start.x == s.end.x && s.start.y == s.end.y;
    xLo = std::min(s.start.x, s.end.x) - radius - kPad;
    xHi = std::max(s.start.x, s.end.x) + radius + kPad;
    yLo = std::min(s.start.y, s.end.y) - radius - kPad;
    yHi = std::max(s.start.y, s.end.y) + radius + kPad;
}

// The box of the arc's ends and of the circle's extremes the travel passes.
void Sweep::boundArc() {
    const check::Segment& s = *segment;
    const double rho = s.radius;
    // The start is where the arc begins from its centre; only the end needs
    // an angle, and a full circle none.
    fromX = s.start.x - s.centreX;
    fromY = s.start.y - s.centreY;
    toX = fromX;
    toY = fromY;
    double lx = -rho, hx = rho, ly = -rho, hy = rho;
    if (!fullCircle) {
        const double end = s.startAngle + turn * span;
        toX = rho * std::cos(end);
        toY = rho * std::sin(end);
        lx = std::min(fromX, toX);
        hx = std::max(fromX, toX);
        ly = std::min(fromY, toY);
        hy = std::max(fromY, toY);
        double from = std::fmod(s.startAngle, kTwoPi);
        from += from < 0 ? kTwoPi : 0.0;
        constexpr double kAxes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int k = 0; k < 4; ++k) {
            double psi = turn * (k * std::numbers::pi / 2 - from);
            psi += psi < 0 ? kTwoPi : 0.0;
            if (psi <= span) {
                lx = std::min(lx, rho * kAxes[k][0]);
                hx = std::max(hx, rho * kAxes[k][0]);
                ly = std::min(ly, rho * kAxes[k][1]);
                hy = std::max(hy, rho * kAxes[k][1]);
            }
        }
    }
    xLo = s.centreX + lx - radius - kPad;
    xHi = s.centreX + hx + radius + kPad;
    yLo = s.centreY + ly - radius - kPad;
    yHi = s.centreY + hy + radius + kPad;
}

void Sweep::rowReach(double y, double& lo, double& hi, double& innerLo, double& innerHi) const {
    const check::Segment& s = *segment;
    lo = 0.0;
    hi = -1.0;
    innerLo = 0.0;
    innerHi = -1.0;
    if (arc) {
        chord(s.centreX, s.centreY, s.radius + radius, y, lo, hi);
        if (s.radius - radius > 0.0) {
            chord(s.centreX, s.centreY, s.radius - radius, y, innerLo, innerHi);
        }
        return;
    }
    double a = 0.0, b = 0.0;
    if (chord(s.start.x, s.start.y, radius, y, a, b)) {
        widen(a, b, lo, hi);
    }
    if (chord(s.end.x, s.end.y, radius, y, a, b)) {
        widen(a, b, lo, hi);
    }
    // The band between the two discs: the projection within the move and the
    // distance from its line within the radius, both linear in x.
    const double vx = s.end.x - s.start.x;
    const double vy = s.end.y - s.start.y;
    const double length = std::hypot(vx, vy);
    if (length <= 1e-12) {
        return;
    }
    double bandLo = -std::numeric_limits<double>::infinity();
    double bandHi = std::numeric_limits<double>::infinity();
    const auto limit = [&](double slope, double offset, double min, double max) {
        // min <= slope * x + offset <= max
        if (std::fabs(slope) < 1e-15) {
            if (offset < min || offset > max) {
                bandLo = 1.0;
                bandHi = -1.0;
            }
            return;
        }
        const double p = (min - offset) / slope;
        const double q = (max - offset) / slope;
        bandLo = std::max(bandLo, std::min(p, q));
        bandHi = std::min(bandHi, std::max(p, q));
    };
    const double dy = y - s.start.y;
    limit(vx / (length * length), (dy * vy - s.start.x * vx) / (length * length), 0.0, 1.0);
    limit(vy / length, (-s.start.x * vy - dy * vx) / length, -radius, radius);
    if (bandLo <= bandHi) {
        widen(bandLo, bandHi, lo, hi);
    }
}

double Sweep::heightAt(double x, double y) const {
    if (arc && tool.flat()) {
        return level ? levelArcAt(x, y) : flatHelixAt(x, y);
    }
    if (arc) {
        return arcAt(x, y);
    }
    return lineAt(x, y);
}

// The part [t0, t1] of a line during which the tool covers (x, y); false
// when it never does.
bool Sweep::lineCover(double x, double y, double& t0, double& t1) const {
    const check::Segment& s = *segment;
    const double vx = s.end.x - s.start.x;
    const double vy = s.end.y - s.start.y;
    const double wx = x - s.start.x;
    const double wy = y - s.start.y;
    const double a = vx * vx + vy * vy;
    const double b = wx * vx + wy * vy;
    const double c = wx * wx + wy * wy - radius * radius;
    t0 = 0.0;
    t1 = 1.0;
    if (a <= 1e-24) {
        return c <= 0.0;
    }
    const double disc = b * b - a * c;
    if (disc < 0.0) {
        return false;
    }
    const double root = std::sqrt(disc);
    t0 = std::max(0.0, (b - root) / a);
    t1 = std::min(1.0, (b + root) / a);
    return t0 <= t1;
}

double Sweep::firstCover(double x, double y) const {
    if (!arc) {
        double t0 = 0.0, t1 = 0.0;
        return lineCover(x, y, t0, t1) ? t0 : kNotCovered;
    }
    if (span <= 0.0) {
        return kNotCovered;
    }
    const double entry = arcEntry(x - segment->centreX, y - segment->centreY, fromX, fromY, turn);
    return entry == kNotCovered ? kNotCovered : entry / span;
}

double Sweep::lineAt(double x, double y) const {
    const check::Segment& s = *segment;
    double t0 = 0.0, t1 = 1.0;
    if (!lineCover(x, y, t0, t1)) {
        return kNotCovered;
    }
    const double vx = s.end.x - s.start.x;
    const double vy = s.end.y - s.start.y;
    const double wx = x - s.start.x;
    const double wy = y - s.start.y;
    const double a = vx * vx + vy * vy;
    const double b = wx * vx + wy * vy;
    const double dz = zEnd - zStart;
    if (tool.flat()) {
        return zStart + std::min(t0 * dz, t1 * dz) + lift;
    }
    const auto at = [&](double t) {
        const double d = std::hypot(wx - t * vx, wy - t * vy);
        return zStart + t * dz + tool.lift(std::min(d, radius));
    };
    if (level) {
        return at(a <= 1e-24 ? 0.0 : std::clamp(b / a, t0, t1)) + lift;
    }
    return convexMinimum(at, t0, t1) + lift;
}

// A flat tool level along an arc: every covered cell is at the arc's height,
// and a cell is covered when it is near an end, or within the annulus in the
// direction of the travelled sector; no angle is computed.
double Sweep::levelArcAt(double x, double y) const {
    const check::Segment& s = *segment;
    const double px = x - s.centreX;
    const double py = y - s.centreY;
    const auto near = [&](double ex, double ey) {
        return (px - ex) * (px - ex) + (py - ey) * (py - ey) <= radius * radius;
    };
    if (near(fromX, fromY) || near(toX, toY)) {
        return zStart + lift;
    }
    if (std::fabs(std::sqrt(px * px + py * py) - s.radius) > radius) {
        return kNotCovered;
    }
    // The sector counter-clockwise from a to b.
    const double ax = turn > 0 ? fromX : toX, ay = turn > 0 ? fromY : toY;
    const double bx = turn > 0 ? toX : fromX, by = turn > 0 ? toY : fromY;
    const double afterA = ax * py - ay * px;
    const double beforeB = px * by - py * bx;
    const bool inside =
        span <= std::numbers::pi ? afterA >= 0 && beforeB >= 0 : !(afterA < 0 && beforeB < 0);
    return inside ? zStart + lift : kNotCovered;
}

// The travel angle from the arc's end (ex, ey), going the way `way` (+1
// counter-clockwise), at which the tool first covers (px, py), all from the
// centre; 0 when it covers it at that end, kNotCovered when never within the
// arc. Turned so that the end is on +x and the travel counter-clockwise, the
// cell at angle psi is covered from psi - alpha on: one angle per cell.
double Sweep::arcEntry(double px, double py, double ex, double ey, double way) const {
    if ((px - ex) * (px - ex) + (py - ey) * (py - ey) <= radius * radius) {
        return 0.0;
    }
    const double rho = segment->radius;
    const double q2 = px * px + py * py;
    const double q = std::sqrt(q2);
    if (2 * rho * q <= 1e-12) {
        return kNotCovered;  // the tool stays as far as the end, which does not cover it
    }
    const double k = (rho * rho + q2 - radius * radius) / (2 * rho * q);  // cos alpha
    if (k >= 1.0) {
        return kNotCovered;
    }
    if (k <= -1.0) {
        return 0.0;
    }
    const double lx = (px * ex + py * ey) / rho;
    const double ly = way * (py * ex - px * ey) / rho;
    const double sine = std::sqrt(1.0 - k * k);
    double entry = std::atan2(ly * k - lx * sine, lx * k + ly * sine);
    entry += entry < 0.0 ? kTwoPi : 0.0;
    return entry <= span ? entry : kNotCovered;
}

// A flat tool along a helix: a cell is at the height where the tool first
// covers it, counted from the move's lower end.
double Sweep::flatHelixAt(double x, double y) const {
    const bool climbing = zEnd > zStart;
    const double entry =
        arcEntry(x - segment->centreX, y - segment->centreY, climbing ? fromX : toX,
                 climbing ? fromY : toY, climbing ? turn : -turn);
    if (entry == kNotCovered) {
        return kNotCovered;
    }
    const double rate = span > 0.0 ? std::fabs(zEnd - zStart) / span : 0.0;
    return std::min(zStart, zEnd) + lift + rate * entry;
}

double Sweep::arcAt(double x, double y) const {
    const check::Segment& s = *segment;
    const double px = x - s.centreX;
    const double py = y - s.centreY;
    const double q2 = px * px + py * py;
    const double rho = s.radius;
    const double k2 = rho * rho + q2 - radius * radius;  // 2ρq cos(θ-φ) >= k2 is covered
    const double q = std::sqrt(q2);
    double alpha = std::numbers::pi;
    if (2 * rho * q > 1e-12) {
        const double k = k2 / (2 * rho * q);
        if (k > 1.0) {
            return kNotCovered;
        }
        alpha = k <= -1.0 ? std::numbers::pi : std::acos(k);
    } else if (k2 > 0.0) {
        return kNotCovered;
    }
    // Angles along the travel from the start: the cell's direction psi, and
    // the covered [psi - alpha, psi + alpha] (all when alpha is π).
    double psi = std::numbers::pi;
    if (q > 1e-12) {
        psi = turn * (std::atan2(py, px) - s.startAngle);
        psi = std::fmod(psi, kTwoPi);
        psi += psi < 0 ? kTwoPi : 0.0;
    }
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double nearest = std::numeric_limits<double>::infinity();  // travel angle nearest psi
    double nearestGap = std::numeric_limits<double>::infinity();
    for (int n = -1; n <= 1; ++n) {
        const double centre = psi + n * kTwoPi;
        const double a = std::max(0.0, alpha >= std::numbers::pi ? 0.0 : centre - alpha);
        const double b = std::min(span, alpha >= std::numbers::pi ? span : centre + alpha);
        if (a > b) {
            continue;
        }
        lowest = std::min(lowest, a);
        highest = std::max(highest, b);
        const double closest = std::clamp(centre, a, b);
        if (std::fabs(closest - centre) < nearestGap) {
            nearestGap = std::fabs(closest - centre);
            nearest = closest;
        }
    }
    if (lowest > highest) {
        return kNotCovered;
    }
    const double rate = span > 0 ? (zEnd - zStart) / span : 0.0;
    if (tool.flat()) {
        return zStart + std::min(lowest * rate, highest * rate) + lift;
    }
    const auto at = [&](double tau) {
        const double theta = s.startAngle + turn * tau;
        const double d = std::hypot(px - rho * std::cos(theta), py - rho * std::sin(theta));
        // Past the radius the tool does not cover: rising on, so no search ends there.
        return zStart + tau * rate + tool.lift(std::min(d, radius)) + std::max(0.0, d - radius);
    };
    if (level) {
        return at(nearest) + lift;
    }
    // A helix with a rounded tool: the bottom is searched on each side of
    // the nearest approach, where the distance changes monotonically.
    double best = std::min(at(lowest), at(highest));
    if (nearest > lowest) {
        best = std::min(best, convexMinimum(at, lowest, nearest));
    }
    if (nearest < highest) {
        best = std::min(best, convexMinimum(at, nearest, highest));
    }
    return best + lift;
}

}  // namespace tesmara::sim
