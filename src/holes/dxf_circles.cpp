#include "holes/dxf_circles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <unordered_map>

#include "holes/dxf_blocks.hpp"
#include "holes/dxf_pairs.hpp"

namespace tesmara {

namespace {

constexpr int kCancelEvery = 1 << 16;  // pairs between two looks at `cancel`

struct Unit {
    long code;
    double millimetres;
    std::string_view symbol;
};

// $INSUNITS values a machining drawing may use; 0 (none) and 4 are mm.
constexpr Unit kUnits[] = {
    {1, 25.4, "in"},   {2, 304.8, "ft"},    {5, 10.0, "cm"},
    {6, 1000.0, "m"},  {8, 2.54e-5, "µin"}, {9, 0.0254, "mil"},
    {10, 914.4, "yd"}, {13, 0.001, "µm"},   {14, 100.0, "dm"},
};

DxfEntity::Kind kindOf(std::string_view name) {
    using enum DxfEntity::Kind;
    if (name == "CIRCLE") {
        return Circle;
    }
    if (name == "ARC") {
        return Arc;
    }
    if (name == "INSERT") {
        return Insert;
    }
    if (name == "BLOCK") {
        return Block;
    }
    return name == "ENDBLK" ? EndBlock : Other;
}

// Reads the sections, blocks and entities we take; everything else is
// passed over group by group without being looked at.
class DrawingReader {
public:
    DrawingReader(std::string_view bytes, const std::atomic<bool>* cancel)
        : m_pairs(bytes), m_cancel(cancel) {}

    DxfCircles read();

private:
    bool cancelled() const { return m_cancel != nullptr && m_cancel->load(); }
    void take(const DxfPair& pair);
    void takeHeader(const DxfPair& pair);
    void finish();
    std::optional<ImportProblem> structureFault() const;
    void convertUnits(DxfCircles& out);

    DxfPairs m_pairs;
    const std::atomic<bool>* m_cancel;
    std::string m_section;
    bool m_sectionNameNext = false;
    bool m_sawEnd = false;
    std::string m_variable;
    std::optional<long> m_units;
    int m_unitsLine = 0;
    std::optional<DxfEntity> m_entity;
    std::optional<std::string> m_block;  // the block being defined
    DxfDrawing m_drawing;
    std::size_t m_held = 0;  // circles and placements in the drawing
    std::vector<ImportProblem> m_problems;
};

void DrawingReader::takeHeader(const DxfPair& pair) {
    if (pair.code == 9) {
        m_variable = std::string(pair.value);
    } else if (pair.code == 70 && m_variable == "$INSUNITS") {
        m_units = dxfInteger(pair.value);
        m_unitsLine = pair.line;
        if (!m_units) {
            m_problems.push_back({pair.line, ImportError::NotANumber, std::string(pair.value)});
        }
    }
}

void DrawingReader::take(const DxfPair& pair) {
    if (pair.code == 0) {
        finish();
        if (pair.value == "SECTION") {
            m_sectionNameNext = true;
        } else if (pair.value == "ENDSEC") {
            m_section.clear();
        } else if (pair.value == "EOF") {
            m_sawEnd = true;
        } else {
            m_entity.emplace();
            m_entity->kind = kindOf(pair.value);
            m_entity->line = pair.line;
        }
        return;
    }
    if (m_sectionNameNext && pair.code == 2) {
        m_section = std::string(pair.value);
        m_sectionNameNext = false;
    } else if (m_section == "HEADER") {
        takeHeader(pair);
    } else if (m_entity && m_entity->kind != DxfEntity::Kind::Other) {
        m_entity->take(pair);
    }
}

void DrawingReader::finish() {
    if (!m_entity) {
        return;
    }
    DxfEntity entity = std::move(*m_entity);
    m_entity.reset();
    using enum DxfEntity::Kind;
    if (entity.kind == EndBlock) {
        m_block.reset();
    } else if (entity.problem) {
        m_problems.push_back(*entity.problem);
        if (entity.kind == Block) {
            m_block.reset();  // its circles go nowhere; an INSERT of it is told
        }
    } else if (entity.kind == Block) {
        const bool fresh =
            m_drawing.blocks.try_emplace(entity.name, DxfBlock{entity.x, entity.y, {}}).second;
        m_block = fresh ? std::optional(entity.name) : std::nullopt;
    } else if (entity.kind == Other || (entity.kind == Arc && !entity.fullCircle())) {
        return;  // not a hole
    } else if (m_held >= kMostCircles) {
        if (m_held++ == kMostCircles) {
            m_problems.push_back(
                {entity.line, ImportError::TooManyCircles, std::to_string(kMostCircles)});
        }
    } else if (m_section == "BLOCKS" && m_block) {
        m_drawing.blocks[*m_block].items.push_back(std::move(entity));
        ++m_held;
    } else if (m_section == "ENTITIES" && !entity.paperSpace) {
        m_drawing.model.push_back(std::move(entity));
        ++m_held;
    }
}

std::optional<ImportProblem> DrawingReader::structureFault() const {
    if (m_pairs.fault()) {
        return m_pairs.fault();
    }
    if (!m_sawEnd) {
        return ImportProblem{m_pairs.lastLine(), ImportError::Truncated, {}};
    }
    return std::nullopt;
}

void DrawingReader::convertUnits(DxfCircles& out) {
    if (!m_units || *m_units == 0 || *m_units == 4) {
        return;
    }
    const auto unit = std::find_if(std::begin(kUnits), std::end(kUnits),
                                   [&](const Unit& u) { return u.code == *m_units; });
    if (unit == std::end(kUnits)) {
        out.circles.clear();
        out.problems.push_back({m_unitsLine, ImportError::UnknownUnits, std::to_string(*m_units)});
        return;
    }
    for (DxfCircle& circle : out.circles) {
        circle.x *= unit->millimetres;
        circle.y *= unit->millimetres;
        circle.diameter *= unit->millimetres;
    }
    out.notes.push_back({m_unitsLine, ImportError::UnitsConverted, std::string(unit->symbol)});
}

DxfCircles DrawingReader::read() {
    int count = 0;
    while (const auto pair = m_pairs.next()) {
        if (++count % kCancelEvery == 0 && cancelled()) {
            return {};
        }
        take(*pair);
        if (m_sawEnd) {
            break;
        }
    }
    if (auto fault = structureFault()) {
        return {{}, {*fault}, {}};
    }
    DxfCircles out = placeCircles(m_drawing, m_cancel);
    if (cancelled()) {
        return {};
    }
    out.problems.insert(out.problems.begin(), m_problems.begin(), m_problems.end());
    convertUnits(out);
    std::stable_sort(
        out.problems.begin(), out.problems.end(),
        [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
    return out;
}

}  // namespace

DxfCircles readDxfCircles(std::string_view bytes, const std::atomic<bool>* cancel) {
    return DrawingReader(bytes, cancel).read();
}

}  // namespace tesmara
