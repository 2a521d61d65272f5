#include "sim/measure.hpp"

#include "sim/local_measure.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <span>
#include <utility>

namespace tesmara::sim {

namespace {

constexpr int kRays = 72;
constexpr double kLevelBelow = 0.01;  // mm: a cell lower than this is cut
constexpr std::size_t kMostRidges = 10;

struct Round {
    double mean = 0.0;
    double spread = 0.0;  // largest radius less the smallest
};

double stepOf(const HeightField& f) {
    return f.cell() / 4;
}

// Along a ray from (x, y): the first radius from `from` where being cut
// (below `level`) is `cut`, or `limit` when none.
double firstWhere(const HeightField& f, double x, double y, double angle, double level, double from,
                  double limit, bool cut) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (double r = from; r < limit; r += stepOf(f)) {
        if ((f.heightAt(x + r * c, y + r * s) < level) == cut) {
            return r;
        }
    }
    return limit;
}

// Along a ray from (x, y) out to `reach`: just past the last place cut
// below `level`, 0 when none is.
double lastCut(const HeightField& f, double x, double y, double angle, double level, double reach) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double wall = 0.0;
    for (double r = 0.0; r < reach; r += stepOf(f)) {
        if (f.heightAt(x + r * c, y + r * s) < level) {
            wall = r + stepOf(f);
        }
    }
    return wall;
}

// The wall about (x, y) at `level`: on each ray the first place not cut,
// or past material left inside the last place cut within `reach` (the
// asked radius and a margin), whichever is further out.
Round roundAt(const HeightField& f, double x, double y, double level, double limit,
              double reach = 0.0) {
    double sum = 0.0, low = limit, high = 0.0;
    for (int i = 0; i < kRays; ++i) {
        const double a = 2 * std::numbers::pi * i / kRays;
        const double r = std::max(firstWhere(f, x, y, a, level, 0.0, limit, false),
                                  lastCut(f, x, y, a, level, reach));
        sum += r;
        low = std::min(low, r);
        high = std::max(high, r);
    }
    return {sum / kRays, high - low};
}

// Where a cut asked `diameter` across may have its wall: a little beyond.
double reachOf(double diameter) {
    return diameter > 0 ? diameter / 2 + std::max(2.0, 0.1 * diameter) : 0.0;
}

// The highest material standing above `floor` within `radius` of (x, y).
struct Left {
    double rise = 0.0;
    double x = 0.0;
    double y = 0.0;
};
Left highestWithin(const HeightField& f, double x, double y, double radius, float floor) {
    Left left{0.0, x, y};
    for (double dy = -radius; dy <= radius; dy += f.cell()) {
        for (double dx = -radius; dx <= radius; dx += f.cell()) {
            const double rise = f.heightAt(x + dx, y + dy) - floor;
            if (dx * dx + dy * dy <= radius * radius && rise > left.rise) {
                left = {rise, x + dx, y + dy};
            }
        }
    }
    return left;
}

// The lowest height within `radius` of (x, y).
float lowestWithin(const HeightField& f, double x, double y, double radius) {
    float low = f.top();
    for (double dy = -radius; dy <= radius; dy += f.cell()) {
        for (double dx = -radius; dx <= radius; dx += f.cell()) {
            if (dx * dx + dy * dy <= radius * radius) {
                low = std::min(low, f.heightAt(x + dx, y + dy));
            }
        }
    }
    return low;
}

double limitOf(const HeightField& f) {
    return std::hypot(f.columns() * f.cell(), f.rows() * f.cell());
}

class Measurer {
public:
    Measurer(const HeightField& f, std::size_t index, std::vector<Measurement>& out,
             std::span<const SimMove> moves = {})
        : m_f(f), m_index(index), m_out(out), m_moves(moves) {}

    void add(Quantity q, double measured, std::optional<double> asked, double tolerance,
             double x = 0.0, double y = 0.0, double uncertainty = 0.0) {
        m_out.push_back({q, m_index, measured, asked, tolerance, x, y, 0.0, uncertainty});
    }
    // A diameter's: each side read to a cell.
    void addDiameter(Quantity q, double measured, std::optional<double> asked) {
        add(q, measured, asked, diameterTolerance(), 0.0, 0.0, 2 * m_f.cell());
    }
    // Judged to two cells of the field measurements need, however fine this one is.
    static double diameterTolerance() { return 2 * kMeasureCell + 1e-6; }
    static std::optional<double> given(double v) { return v > 0 ? std::optional(v) : std::nullopt; }

    void hole(const FormFeature& h, bool angled);
    void groove(const FormFeature& g);
    void face(const FormFeature& face);
    void thread(const FormFeature& t);

private:
    void ridges(double x, double yFrom, double yTo, float floor);
    double stepHeight(double x, double y, double from, double radius);
    double levelAbove(double x, double y, float floor, double from, double radius) const;

    const HeightField& m_f;
    std::size_t m_index;
    std::vector<Measurement>& m_out;
    std::span<const SimMove> m_moves;
};

void Measurer::hole(const FormFeature& h, bool angled) {
    const double limit = limitOf(m_f);
    const double top = m_f.top();
    const double reach = reachOf(h.diameter);
    const Round mouth = roundAt(m_f, h.x, h.y, top - kLevelBelow, limit, reach);
    const float floor = lowestWithin(m_f, h.x, h.y, std::max(mouth.mean, m_f.cell()));
    const Round bottom = roundAt(m_f, h.x, h.y, floor + kLevelBelow, limit, reach);
    const double depth = top - floor;
    // Material the tool did not clear inside the floor's edge.
    const Left left = highestWithin(m_f, h.x, h.y, bottom.mean - 2 * m_f.cell(), floor);
    addDiameter(angled ? Quantity::MouthDiameter : Quantity::TopDiameter, 2 * mouth.mean,
                given(h.diameter));
    addDiameter(Quantity::BottomDiameter, 2 * bottom.mean,
                angled ? std::nullopt : given(h.diameter));
    add(Quantity::Depth, depth, given(h.depth), kDepthTolerance);
    if (left.rise > kDepthTolerance) {
        add(Quantity::MaterialLeft, left.rise, 0.0, kDepthTolerance, left.x, left.y);
    }
    if (!angled) {
        addDiameter(Quantity::Roundness, mouth.spread, 0.0);
        return;
    }
    // The steps of the wall touch a cone with their upper edges: the mouth's
    // at the top, the floor's at the height of the step above the floor. (A
    // last step shallower than the others is cut as wide as a whole one.)
    // Both are read on the wall, out from the floor's edge.
    const double rise = top - levelAbove(h.x, h.y, floor, bottom.mean, mouth.mean);
    if (rise > kLevelBelow) {
        const double angle =
            2 * std::atan((mouth.mean - bottom.mean) / rise) * 180 / std::numbers::pi;
        const auto slack = [rise](double across) {
            return 2 * std::atan(2 * across / rise) * 180 / std::numbers::pi;
        };
        add(Quantity::Angle, angle, given(h.angle), slack(diameterTolerance()), 0.0, 0.0,
            slack(2 * m_f.cell()));
    }
    add(Quantity::StepHeight, stepHeight(h.x, h.y, bottom.mean, mouth.mean), given(h.stepDown),
        kDepthTolerance);
}

// Along the +X ray from `from` out to `radius`: the height of the terrace
// next above the floor, the top when there is none.
double Measurer::levelAbove(double x, double y, float floor, double from, double radius) const {
    for (double r = from; r <= radius; r += stepOf(m_f)) {
        if (m_f.heightAt(x + r, y) - floor > kLevelBelow) {
            return m_f.heightAt(x + r + 2 * m_f.cell(), y);
        }
    }
    return m_f.top();
}

// The largest rise between two terraces along the +X ray, on the wall from
// the floor's edge `from` out.
double Measurer::stepHeight(double x, double y, double from, double radius) {
    double largest = 0.0;
    from = std::max(0.0, from - m_f.cell());
    float last = m_f.heightAt(x + from, y);
    for (double r = from; r <= radius + m_f.cell(); r += stepOf(m_f)) {
        const float h = m_f.heightAt(x + r, y);
        if (h - last > kLevelBelow) {
            largest = std::max(largest, static_cast<double>(h - last));
        }
        last = h;
    }
    return largest;
}

void Measurer::groove(const FormFeature& g) {
    const double limit = limitOf(m_f);
    const double level = m_f.top() - kLevelBelow;
    double inner = 0.0, outer = 0.0, ring = 0.0, ringX = g.x, ringY = g.y;
    float floor = m_f.top();
    for (int i = 0; i < kRays; ++i) {
        const double a = 2 * std::numbers::pi * i / kRays;
        const double in = firstWhere(m_f, g.x, g.y, a, level, 0.0, limit, true);
        double out = firstWhere(m_f, g.x, g.y, a, level, in, limit, false);
        if (g.outerDiameter > 0) {
            // Past material left between passes: the last cut before the asked wall and a margin.
            const double reach = g.outerDiameter / 2 + std::max(2.0, 0.1 * g.outerDiameter);
            for (double r = reach; r > out; r -= stepOf(m_f)) {
                if (m_f.heightAt(g.x + r * std::cos(a), g.y + r * std::sin(a)) < level) {
                    out = r + stepOf(m_f);
                    break;
                }
            }
        }
        inner += in / kRays;
        outer += out / kRays;
        for (double r = in; r < out; r += stepOf(m_f)) {
            floor = std::min(floor, m_f.heightAt(g.x + r * std::cos(a), g.y + r * std::sin(a)));
        }
    }
    // Material left between the passes: the highest point between the walls.
    const double midIn = inner + 2 * m_f.cell();
    const double midOut = outer - 2 * m_f.cell();
    for (int i = 0; i < kRays; ++i) {
        const double a = 2 * std::numbers::pi * i / kRays;
        for (double r = midIn; r < midOut; r += stepOf(m_f)) {
            const double px = g.x + r * std::cos(a), py = g.y + r * std::sin(a);
            const double rise = m_f.heightAt(px, py) - floor;
            if (rise > ring) {
                ring = rise;
                ringX = px;
                ringY = py;
            }
        }
    }
    addDiameter(Quantity::InnerDiameter, 2 * inner, given(g.innerDiameter));
    addDiameter(Quantity::OuterDiameter, 2 * outer, given(g.outerDiameter));
    add(Quantity::Depth, m_f.top() - floor, given(g.depth), kDepthTolerance);
    add(Quantity::RingLeft, ring, 0.0, kDepthTolerance, ringX, ringY);
}

void Measurer::face(const FormFeature& face) {
    const double level = m_f.top() - kLevelBelow;
    const double xMid = face.x + face.length / 2;
    // Over the faced area, not along one line (which may run along a ridge):
    // the columns and rows with a cut cell, and the floor under them.
    std::int64_t c0 = m_f.columns(), c1 = -1, r0 = m_f.rows(), r1 = -1;
    float floor = m_f.top();
    for (std::int64_t r = 0; r < m_f.rows(); ++r) {
        const float* row = m_f.rowData(r);
        for (std::int64_t c = 0; c < m_f.columns(); ++c) {
            if (row[c] < level) {
                c0 = std::min(c0, c);
                c1 = std::max(c1, c);
                r0 = std::min(r0, r);
                r1 = std::max(r1, r);
                floor = std::min(floor, row[c]);
            }
        }
    }
    const auto span = [&](std::int64_t low, std::int64_t high) {
        return high >= low ? static_cast<double>(high - low + 1) * m_f.cell() : 0.0;
    };
    const double d = face.toolDiameter;
    // A span of whole cells: each end within half a cell.
    add(Quantity::FacedLength, span(c0, c1), d > 0 ? std::optional(face.length + d) : std::nullopt,
        diameterTolerance(), 0.0, 0.0, m_f.cell());
    const double across = face.yTo - face.yFrom;
    add(Quantity::FacedWidth, span(r0, r1), d > 0 ? std::optional(across + d) : std::nullopt,
        diameterTolerance(), 0.0, 0.0, m_f.cell());
    add(Quantity::Depth, m_f.top() - floor, given(face.depth), kDepthTolerance);
    if (face.passes) {
        ridges(xMid, face.yFrom, face.yTo, floor);
    }
}

// Each run of material standing above the floor between the first and the
// last pass, by its highest point, along the line x.
void Measurer::ridges(double x, double yFrom, double yTo, float floor) {
    std::size_t found = 0;
    double high = 0.0, from = 0.0, to = 0.0;
    for (double y = yFrom; y <= yTo + m_f.cell(); y += m_f.cell()) {
        const double rise = m_f.heightAt(x, y) - floor;
        if (rise > kDepthTolerance) {
            from = high > 0.0 ? from : y;
            to = y;
            high = std::max(high, rise);
            continue;
        }
        if (high > 0.0 && found++ < kMostRidges) {
            add(Quantity::Ridge, high, 0.0, kDepthTolerance, x, (from + to) / 2);
        }
        high = 0.0;
    }
    if (found == 0) {
        add(Quantity::Ridge, 0.0, 0.0, kDepthTolerance, x, (yFrom + yTo) / 2);
    }
}

void Measurer::thread(const FormFeature& t) {
    const double limit = limitOf(m_f);
    const double top = m_f.top();
    const Round mouth = roundAt(m_f, t.x, t.y, top - kLevelBelow, limit);
    const float floor = lowestWithin(m_f, t.x, t.y, std::max(mouth.mean, m_f.cell()));
    const Round middle = roundAt(m_f, t.x, t.y, (top + floor) / 2, limit);
    addDiameter(Quantity::MajorDiameter, 2 * middle.mean, given(t.diameter));
    add(Quantity::Depth, top - floor, given(t.depth), kDepthTolerance);
    // The climb turns whole turns while below the plane, so it ends up to a
    // pitch above it; above the stock's top it cuts air.
    if (const std::optional<double> climbed = climbTop(m_moves, t.x, t.y)) {
        add(Quantity::PlaneHeight, -std::min(*climbed, static_cast<double>(top)), t.planeHeight,
            kDepthTolerance);
        m_out.back().slackBelow = std::max(0.0, t.pitch);
    }
}

}  // namespace

std::optional<double> climbTop(std::span<const SimMove> moves, double x, double y) {
    constexpr double kSameCentre = 1e-3;  // mm
    constexpr double kSameRadius = 1e-6;
    double radius = 0.0;
    std::optional<double> top;
    for (const SimMove& m : moves) {
        const check::Segment& s = m.segment;
        if (s.kind != check::MoveKind::Feed || s.shape != check::Shape::Arc ||
            std::hypot(s.centreX - x, s.centreY - y) > kSameCentre ||
            !(s.radius >= radius - kSameRadius)) {
            continue;
        }
        if (s.radius > radius + kSameRadius) {
            top.reset();
            radius = s.radius;
        }
        top = std::max({top.value_or(s.start.z), s.start.z, s.end.z});
    }
    return top;
}

std::vector<Measurement> measureFeatures(const HeightField& field,
                                         std::span<const FormFeature> features,
                                         std::span<const SimMove> moves) {
    std::vector<Measurement> out;
    if (field.empty()) {
        return out;
    }
    for (std::size_t i = 0; i < features.size(); ++i) {
        Measurer m(field, i, out, moves);
        const FormFeature& f = features[i];
        switch (f.kind) {
            case FeatureKind::Hole:
                m.hole(f, false);
                break;
            case FeatureKind::Taper:
                m.hole(f, true);
                break;
            case FeatureKind::Groove:
                m.groove(f);
                break;
            case FeatureKind::Face:
                m.face(f);
                break;
            case FeatureKind::Thread:
                m.thread(f);
                break;
        }
    }
    return out;
}

std::optional<double> templateAngle(const FormFeature& h) {
    constexpr double kSame = 1e-9;
    if (h.kind != FeatureKind::Taper || !(h.startDepth > 0) || !(h.stepDown > 0) ||
        !(h.angle > 0 && h.angle < 180) || std::fabs(h.startDepth - h.stepDown) < kSame) {
        return std::nullopt;
    }
    const double half = h.angle / 2 * std::numbers::pi / 180;
    return 2 * std::atan(h.startDepth / h.stepDown * std::tan(half)) * 180 / std::numbers::pi;
}

std::vector<Measurement> measureAround(const HeightField& field, double x, double y,
                                       std::size_t index) {
    std::vector<Measurement> out;
    if (field.empty()) {
        return out;
    }
    FormFeature feature;
    feature.x = x;
    feature.y = y;
    Measurer m(field, index, out);
    if (field.heightAt(x, y) < field.top() - kLevelBelow) {
        m.hole(feature, false);
    } else if (firstWhere(field, x, y, 0.0, field.top() - kLevelBelow, 0.0, limitOf(field), true) <
               limitOf(field)) {
        m.groove(feature);  // an island at the centre: a groove about it
    }
    return out;
}

std::string_view quantityName(Quantity quantity, Language language) {
    constexpr TextRow<Quantity> kRows[] = {
        {Quantity::TopDiameter, "diameter at the top", "顶部直径"},
        {Quantity::BottomDiameter, "diameter at the bottom", "底部直径"},
        {Quantity::Depth, "depth", "深度"},
        {Quantity::Roundness, "roundness (radii spread)", "圆度（半径差）"},
        {Quantity::InnerDiameter, "inner diameter", "内径"},
        {Quantity::OuterDiameter, "outer diameter", "外径"},
        {Quantity::RingLeft, "ring left between passes", "刀路之间残留的环"},
        {Quantity::FacedLength, "faced length (X)", "铣削长度（X）"},
        {Quantity::FacedWidth, "faced width (Y)", "铣削宽度（Y）"},
        {Quantity::Ridge, "ridge left", "残留凸棱"},
        {Quantity::MajorDiameter, "diameter reached (major)", "铣到的直径（大径）"},
        {Quantity::MouthDiameter, "mouth diameter", "孔口直径"},
        {Quantity::Angle, "angle (degrees)", "角度（度）"},
        {Quantity::StepHeight, "step height of the wall", "孔壁台阶高度"},
        {Quantity::VolumeRemoved, "volume removed (mm³)", "去除体积（mm³）"},
        {Quantity::PlaneHeight, "plane height (the climb's top, depth)",
         "平面高度（螺旋爬升到的深度）"},
        {Quantity::Unmeasured, "the cell is too coarse, not measured; cell needed (mm)",
         "分辨率不够，未测量；需要网格（mm）"},
        {Quantity::MaterialLeft, "material left inside, high", "孔内残留材料，高"},
    };
    static_assert(rowsIndexedByKey(kRows, static_cast<std::size_t>(Quantity::MaterialLeft) + 1),
                  "one row per quantity, indexed by it");
    return textOf(kRows, quantity, language);
}

}  // namespace tesmara::sim
