/*
 * Writes the field as a closed binary STL, each cell a column of stock from the field's bottom up
 * to its height. SolidWriter first gathers axis-aligned rectangles: merged tops, walls between
 * columns of different heights, the four outer sides and the bottom. Each rectangle registers its
 * corners on the axis-parallel lines through them. Once every face is known, each rectangle's
 * boundary picks up any other corners lying on its edges and is fanned into triangles from its
 * centre.
 */
#include "sim/export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace tesmara::sim {

namespace {

using Vertex = std::array<float, 3>;

// Lowest byte first, the order binary STL stores counts and floats in.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// The float's bits are copied as they lie in memory and written unchanged as a 32-bit value.
void putFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
}

// One 50-byte STL record: the unit normal, the three corners and a zero attribute count. The
// normal is (b - a) × (c - a), so it faces outward only when a, b, c run counter-clockwise seen
// from outside.
void triangle(std::string& out, const Vertex& a, const Vertex& b, const Vertex& c) {
    const float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const float vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& x : n) {
        // A triangle of no area has a zero cross product and gets a zero normal, not a division by
        // zero.
        putFloat(out, length > 0 ? x / length : 0.0F);
    }
    for (const Vertex* v : {&a, &b, &c}) {
        for (const float x : *v) {
            putFloat(out, x);
        }
    }
    out += std::string(2, '\0');
}

// The part as the field holds it: each cell a column of stock up to its
// height. Cells of one height are merged into rectangles, the walls between
// columns into strips; every face is then fanned from its centre through
// every corner of another face that lies on its edges, so faces meet
// edge to edge and the surface is closed.
class SolidWriter {
public:
    explicit SolidWriter(const HeightField& f) : m_f(f) {}

    // All faces are gathered before any is written, since any face may add points to another's
    // edges.
    std::string write() {
        tops();
        walls(true);
        walls(false);
        sides();
        const double x1 = m_f.x0() + m_f.columns() * m_f.cell();
        const double y1 = m_f.y0() + m_f.rows() * m_f.cell();
        // The bottom, its corners counter-clockwise seen from below, so its normal faces -Z.
        face({m_f.x0(), m_f.y0(), m_f.bottom()}, {m_f.x0(), y1, m_f.bottom()},
             {x1, y1, m_f.bottom()}, {x1, m_f.y0(), m_f.bottom()});
        // boundary() searches these lists with upper_bound, so they must be sorted; a corner
        // shared by several faces was pushed once per face.
        for (auto& entry : m_lines) {
            std::vector<float>& along = entry.second;
            std::sort(along.begin(), along.end());
            along.erase(std::unique(along.begin(), along.end()), along.end());
        }
        // The count comes before the triangles, so each ring is built here to count and again to
        // write; a ring of k points gives k triangles.
        std::size_t count = 0;
        for (const Quad& q : m_quads) {
            count += boundary(q).size();
        }
        // 80 header bytes, zero after the name, then the 32-bit count and 50 bytes per triangle.
        std::string out(80, '\0');
        std::memcpy(out.data(), "tesmara simulated part", 22);
        out.reserve(84 + count * 50);
        put32(out, static_cast<std::uint32_t>(count));
        for (const Quad& q : m_quads) {
            const std::vector<Vertex> ring = boundary(q);
            // Each corner is divided by 4 before summing, giving the rectangle's centre; it lies
            // off every edge, so fan triangles over collinear edge points keep their area.
            Vertex centre{0, 0, 0};
            for (const auto& c : q.corners) {
                for (int a = 0; a < 3; ++a) {
                    centre[a] += static_cast<float>(c[a] / 4);
                }
            }
            for (std::size_t k = 0; k < ring.size(); ++k) {
                triangle(out, centre, ring[k], ring[(k + 1) % ring.size()]);
            }
        }
        return out;
    }

private:
    using Point = std::array<double, 3>;
    // A rectangle, its corners counter-clockwise seen from outside the part.
    struct Quad {
        std::array<Point, 4> corners;
    };
    // The points on one axis-parallel line: the axis and the two other coordinates.
    using Line = std::tuple<int, float, float>;

    // Points are compared as floats, the precision STL holds, so a point found on a line matches
    // the vertex written for it.
    static float key(double v) { return static_cast<float>(v); }
    // A line along X is named by (y, z), along Y by (z, x), along Z by (x, y).
    static Line lineOf(int axis, const Point& p) {
        return {axis, key(p[(axis + 1) % 3]), key(p[(axis + 2) % 3])};
    }

    // Each corner goes on all three lines through it, so it is found whichever axis another face's
    // edge runs along.
    void face(const Point& a, const Point& b, const Point& c, const Point& d) {
        m_quads.push_back({{a, b, c, d}});
        for (const Point& p : {a, b, c, d}) {
            for (int axis = 0; axis < 3; ++axis) {
                m_lines[lineOf(axis, p)].push_back(key(p[axis]));
            }
        }
    }

    // The quad's corners with every point of another face on its edges.
    std::vector<Vertex> boundary(const Quad& q) const {
        std::vector<Vertex> ring;
        for (int k = 0; k < 4; ++k) {
            const Point& a = q.corners[k];
            const Point& b = q.corners[(k + 1) % 4];
            ring.push_back({key(a[0]), key(a[1]), key(a[2])});
            int axis = 0;
            // Edges are axis-parallel, so the first differing axis is the edge's direction; Z is
            // taken without comparing.
            while (axis < 2 && key(a[axis]) == key(b[axis])) {
                ++axis;
            }
            const auto it = m_lines.find(lineOf(axis, a));
            if (it == m_lines.end()) {
                continue;
            }
            const float from = key(a[axis]);
            const float to = key(b[axis]);
            const std::vector<float>& along = it->second;
            std::vector<float> between;
            // upper_bound and the strict test leave out the edge's own ends, which are already
            // this or the next corner.
            for (auto p = std::upper_bound(along.begin(), along.end(), std::min(from, to));
                 p != along.end() && *p < std::max(from, to); ++p) {
                between.push_back(*p);
            }
            // Along an edge running downward the points are taken in descending order, keeping the
            // ring's turn.
            if (from > to) {
                std::reverse(between.begin(), between.end());
            }
            for (const float v : between) {
                Vertex x{key(a[0]), key(a[1]), key(a[2])};
                x[axis] = v;
                ring.push_back(x);
            }
        }
        return ring;
    }

    double xAt(std::int64_t c) const { return m_f.x0() + static_cast<double>(c) * m_f.cell(); }
    double yAt(std::int64_t r) const { return m_f.y0() + static_cast<double>(r) * m_f.cell(); }

    // The top: rectangles of cells of one height, grown along the row and then over rows.
    void tops() {
        const std::int64_t columns = m_f.columns();
        std::vector<bool> taken(static_cast<std::size_t>(columns * m_f.rows()), false);
        for (std::int64_t r = 0; r < m_f.rows(); ++r) {
            for (std::int64_t c = 0; c < columns; ++c) {
                if (taken[static_cast<std::size_t>(r * columns + c)]) {
                    continue;
                }
                const float h = m_f.at(c, r);
                // E.g. two rows of heights [5 5 3]: from (0, 0) the run ends at c1 = 2, both rows
                // fit so r1 = 2, giving one 2 by 2 rectangle; (2, 0) then gives a 1 by 2 one.
                std::int64_t c1 = c + 1;
                while (c1 < columns && !taken[static_cast<std::size_t>(r * columns + c1)] &&
                       m_f.at(c1, r) == h) {
                    ++c1;
                }
                std::int64_t r1 = r + 1;
                const auto rowFits = [&](std::int64_t row) {
                    for (std::int64_t k = c; k < c1; ++k) {
                        if (taken[static_cast<std::size_t>(row * columns + k)] ||
                            m_f.at(k, row) != h) {
                            return false;
                        }
                    }
                    return true;
                };
                while (r1 < m_f.rows() && rowFits(r1)) {
                    ++r1;
                }
                for (std::int64_t row = r; row < r1; ++row) {
                    std::fill_n(taken.begin() + row * columns + c, c1 - c, true);
                }
                // Counter-clockwise seen from above: the normal faces +Z.
                face({xAt(c), yAt(r), h}, {xAt(c1), yAt(r), h}, {xAt(c1), yAt(r1), h},
                     {xAt(c), yAt(r1), h});
            }
        }
    }

    // The walls between neighbouring columns of two heights, facing the
    // lower: across X (between columns c - 1 and c) or across Y.
    void walls(bool acrossX) {
        const std::int64_t lines = acrossX ? m_f.columns() : m_f.rows();
        const std::int64_t length = acrossX ? m_f.rows() : m_f.columns();
        // Inner grid lines only; the outermost belong to sides().
        for (std::int64_t l = 1; l < lines; ++l) {
            std::int64_t s = 0;
            while (s < length) {
                const auto heights = [&](std::int64_t at) {
                    return acrossX ? std::pair(m_f.at(l - 1, at), m_f.at(l, at))
                                   : std::pair(m_f.at(at, l - 1), m_f.at(at, l));
                };
                const auto [before, after] = heights(s);
                std::int64_t e = s + 1;
                // A strip runs while the same pair of heights faces it, so a change on either side
                // starts a new strip.
                while (e < length && heights(e) == std::pair(before, after)) {
                    ++e;
                }
                if (before != after) {
                    wall(acrossX, l, s, e, before, after);
                }
                s = e;
            }
        }
    }

    // One strip of wall on grid line `l` from `s` to `e`, the column before
    // it `before` high and the one after `after`.
    void wall(bool acrossX, std::int64_t l, std::int64_t s, std::int64_t e, double before,
              double after) {
        // Below the lower height both columns are stock, so only the step between them is surface.
        const double low = std::min(before, after);
        const double high = std::max(before, after);
        if (acrossX) {
            const double x = xAt(l);
            // Facing +X when the column before stands higher.
            if (before > after) {
                face({x, yAt(s), low}, {x, yAt(e), low}, {x, yAt(e), high}, {x, yAt(s), high});
            } else {
                face({x, yAt(s), low}, {x, yAt(s), high}, {x, yAt(e), high}, {x, yAt(e), low});
            }
        } else {
            const double y = yAt(l);
            if (before > after) {
                face({xAt(s), y, low}, {xAt(s), y, high}, {xAt(e), y, high}, {xAt(e), y, low});
            } else {
                face({xAt(s), y, low}, {xAt(e), y, low}, {xAt(e), y, high}, {xAt(s), y, high});
            }
        }
    }

    // The four sides of the stock, from the bottom up to each column, a strip
    // for each run of columns of one height.
    void sides() {
        const double bottom = m_f.bottom();
        const std::int64_t columns = m_f.columns();
        const std::int64_t rows = m_f.rows();
        const auto runs = [](std::int64_t n, auto height, auto strip) {
            std::int64_t s = 0;
            while (s < n) {
                std::int64_t e = s + 1;
                while (e < n && height(e) == height(s)) {
                    ++e;
                }
                strip(s, e, static_cast<double>(height(s)));
                s = e;
            }
        };
        // The corner orders give normals facing -X, +X, -Y and +Y in turn, out of the stock.
        runs(
            rows, [&](std::int64_t r) { return m_f.at(0, r); },
            [&](std::int64_t s, std::int64_t e, double h) {
                const double x = xAt(0);
                face({x, yAt(s), bottom}, {x, yAt(s), h}, {x, yAt(e), h}, {x, yAt(e), bottom});
            });
        runs(
            rows, [&](std::int64_t r) { return m_f.at(columns - 1, r); },
            [&](std::int64_t s, std::int64_t e, double h) {
                const double x = xAt(columns);
                face({x, yAt(s), bottom}, {x, yAt(e), bottom}, {x, yAt(e), h}, {x, yAt(s), h});
            });
        runs(
            columns, [&](std::int64_t c) { return m_f.at(c, 0); },
            [&](std::int64_t s, std::int64_t e, double h) {
                const double y = yAt(0);
                face({xAt(s), y, bottom}, {xAt(e), y, bottom}, {xAt(e), y, h}, {xAt(s), y, h});
            });
        runs(
            columns, [&](std::int64_t c) { return m_f.at(c, rows - 1); },
            [&](std::int64_t s, std::int64_t e, double h) {
                const double y = yAt(rows);
                face({xAt(s), y, bottom}, {xAt(s), y, h}, {xAt(e), y, h}, {xAt(e), y, bottom});
            });
    }

    const HeightField& m_f;
    std::vector<Quad> m_quads;
    std::map<Line, std::vector<float>> m_lines;
};

}  // namespace

// A fresh writer each call, since its faces and lines build up as it writes.
std::string partStl(const HeightField& f) {
    return SolidWriter(f).write();
}

}  // namespace tesmara::sim
