#include "holes/dxf_blocks.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

#include "base/number_read.hpp"
#include "holes/coordinate_text.hpp"

namespace tesmara {

namespace {

constexpr int kDeepest = 16;                  // blocks within blocks
constexpr std::size_t kMostWork = 2'000'000;  // circles and placements looked at
constexpr std::size_t kCancelEvery = 4096;
constexpr double kFullTurn = 360.0;
constexpr double kAngleTolerance = 1e-6;

// x' = a x + b y + e, y' = c x + d y + f
struct Affine {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    Affine then(const Affine& next) const {
        return {next.a * a + next.b * c,          next.a * b + next.b * d,
                next.c * a + next.d * c,          next.c * b + next.d * d,
                next.a * e + next.b * f + next.e, next.c * e + next.d * f + next.f};
    }
    // A circle stays a circle only under rotation, mirroring and one scale.
    bool keepsCircles() const {
        const double size = a * a + b * b + c * c + d * d;
        return std::abs(a * a + c * c - b * b - d * d) <= 1e-9 * size &&
               std::abs(a * b + c * d) <= 1e-9 * size;
    }
    double scale() const { return std::sqrt(a * a + c * c); }
};

Affine shift(double x, double y) {
    return {1.0, 0.0, 0.0, 1.0, x, y};
}

// Where a block's drawing goes for one INSERT (one cell of its rows and
// columns): base point to the origin, scaled, moved to the cell, turned,
// moved to the insertion point, and mirrored when seen from below.
Affine placement(const DxfEntity& insert, const DxfBlock& block, long column, long row) {
    const double turn = insert.rotation * std::numbers::pi / 180.0;
    const Affine scaled =
        shift(-block.baseX, -block.baseY)
            .then({insert.scaleX, 0.0, 0.0, insert.scaleY, 0.0, 0.0})
            .then(shift(static_cast<double>(column) * insert.columnGap,
                        static_cast<double>(row) * insert.rowGap))
            .then({std::cos(turn), -std::sin(turn), std::sin(turn), std::cos(turn), 0.0, 0.0})
            .then(shift(insert.x, insert.y));
    return insert.normalZ < 0.0 ? scaled.then({-1.0, 0.0, 0.0, 1.0, 0.0, 0.0}) : scaled;
}

class Placer {
public:
    Placer(const DxfDrawing& drawing, const std::atomic<bool>* cancel)
        : m_drawing(drawing), m_cancel(cancel) {}

    DxfCircles place() {
        placeAll(m_drawing.model, Affine{}, 0);
        return std::move(m_out);
    }

private:
    bool stopped() {
        if (m_stopped || ++m_work % kCancelEvery != 0) {
            return m_stopped;
        }
        m_stopped = m_cancel != nullptr && m_cancel->load();
        return m_stopped;
    }
    void problem(int line, ImportError error, std::string detail) {
        if (m_told.insert({line, static_cast<int>(error)}).second) {
            m_out.problems.push_back({line, error, std::move(detail)});
        }
    }
    // Told once, where it first happened.
    void tooMany(int line) {
        if (!m_stopped) {
            problem(line, ImportError::TooManyCircles, std::to_string(kMostCircles));
        }
        m_stopped = true;
    }
    void placeAll(const std::vector<DxfEntity>& items, const Affine& where, int depth);
    void placeCircle(const DxfEntity& circle, const Affine& where, int line);
    void placeInsert(const DxfEntity& insert, const Affine& where, int depth);

    const DxfDrawing& m_drawing;
    const std::atomic<bool>* m_cancel;
    DxfCircles m_out;
    std::set<std::pair<int, int>> m_told;
    std::size_t m_work = 0;
    bool m_stopped = false;
};

void Placer::placeAll(const std::vector<DxfEntity>& items, const Affine& where, int depth) {
    for (const DxfEntity& item : items) {
        if (stopped()) {
            return;
        }
        if (m_work > kMostWork) {
            return tooMany(item.line);
        }
        if (item.kind == DxfEntity::Kind::Insert) {
            placeInsert(item, where, depth);
        } else {
            placeCircle(item, where, item.line);
        }
    }
}

void Placer::placeCircle(const DxfEntity& circle, const Affine& where, int line) {
    if (!circle.alongZ()) {
        return problem(line, ImportError::TiltedCircle, circle.tiltText());
    }
    if (circle.radius <= 0.0) {
        return problem(line, ImportError::BadRadius, messageNumberText(circle.radius));
    }
    if (!where.keepsCircles()) {
        return problem(line, ImportError::UnevenScale, {});
    }
    if (m_out.circles.size() >= kMostCircles) {
        return tooMany(line);
    }
    const double x = circle.normalZ < 0.0 ? -circle.x : circle.x;
    m_out.circles.push_back({where.a * x + where.b * circle.y + where.e,
                             where.c * x + where.d * circle.y + where.f,
                             2.0 * circle.radius * where.scale(), line});
}

void Placer::placeInsert(const DxfEntity& insert, const Affine& where, int depth) {
    const auto block = m_drawing.blocks.find(insert.name);
    if (block == m_drawing.blocks.end()) {
        return problem(insert.line, ImportError::MissingBlock, insert.name);
    }
    if (depth >= kDeepest) {
        return problem(insert.line, ImportError::BlockNesting, insert.name);
    }
    if (!insert.alongZ()) {
        return problem(insert.line, ImportError::TiltedCircle, insert.tiltText());
    }
    for (long row = 0; row < std::max(insert.rows, 1L); ++row) {
        for (long column = 0; column < std::max(insert.columns, 1L); ++column) {
            if (stopped() || m_work > kMostWork) {
                return tooMany(insert.line);
            }
            placeAll(block->second.items, placement(insert, block->second, column, row).then(where),
                     depth + 1);
        }
    }
}

}  // namespace

void DxfEntity::take(const DxfPair& pair) {
    const auto real = [&](double& into) {
        if (const auto value = dxfReal(pair.value)) {
            into = *value;
        } else if (!problem) {
            const bool number = finiteNumber(pair.value, PlusSign::Taken) ||
                                numberBeyondRange(pair.value, PlusSign::Taken);
            problem =
                ImportProblem{pair.line, number ? ImportError::OutOfRange : ImportError::NotANumber,
                              std::string(pair.value)};
        }
    };
    const auto integer = [&](long& into) {
        if (const auto value = dxfInteger(pair.value)) {
            into = *value;
        } else if (!problem) {
            problem = ImportProblem{pair.line, ImportError::NotANumber, std::string(pair.value)};
        }
    };
    const bool insert = kind == Kind::Insert;
    long paper = 0;
    switch (pair.code) {
        case 2:
            name = std::string(pair.value);
            break;
        case 10:
            real(x);
            break;
        case 20:
            real(y);
            break;
        case 210:
            real(normalX);
            break;
        case 220:
            real(normalY);
            break;
        case 230:
            real(normalZ);
            break;
        case 40:
            real(radius);
            break;
        case 41:
            real(scaleX);
            break;
        case 42:
            real(scaleY);
            break;
        case 44:
            real(columnGap);
            break;
        case 45:
            real(rowGap);
            break;
        case 50:
            real(insert ? rotation : startAngle);
            break;
        case 51:
            real(endAngle);
            break;
        case 67:
            integer(paper);
            paperSpace = paper != 0;
            break;
        case 70:
            if (insert) {
                integer(columns);
            }
            break;
        case 71:
            if (insert) {
                integer(rows);
            }
            break;
        default:
            break;
    }
}

bool DxfEntity::fullCircle() const {
    const double sweep = std::fmod(std::abs(endAngle - startAngle), kFullTurn);
    return sweep <= kAngleTolerance || kFullTurn - sweep <= kAngleTolerance;
}

bool DxfEntity::alongZ() const {
    constexpr double kTolerance = 1e-9;
    const double length = std::hypot(normalX, normalY, normalZ);
    return length > 0.0 && std::hypot(normalX, normalY) <= kTolerance * length;
}

std::string DxfEntity::tiltText() const {
    char text[96];
    std::snprintf(text, sizeof text, "%s (%.4g, %.4g, %.4g)",
                  kind == Kind::Insert ? "INSERT" : (kind == Kind::Arc ? "ARC" : "CIRCLE"), normalX,
                  normalY, normalZ);
    return text;
}

DxfCircles placeCircles(const DxfDrawing& drawing, const std::atomic<bool>* cancel) {
    return Placer(drawing, cancel).place();
}

}  // namespace tesmara
