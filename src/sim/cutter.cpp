#include "sim/cutter.hpp"

#include <algorithm>

namespace tesmara::sim {

namespace {

constexpr float kRemovedAtLeast = 1e-4F;  // mm: below it a change is rounding

// Lowers h[0..n) to at most `to` and gives back the sum of what it removed,
// summed in lanes so that the compiler keeps the loop in vector registers.
double lowerTo(float* h, std::int64_t n, float to) {
    constexpr std::int64_t kLanes = 16;
    float lanes[kLanes] = {};
    std::int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (std::int64_t k = 0; k < kLanes; ++k) {
            // Branch-free: the difference is taken even where it is not kept.
            const float v = h[i + k];
            lanes[k] += std::max(v - to, 0.0F);
            h[i + k] = std::min(v, to);
        }
    }
    double gone = 0.0;
    for (; i < n; ++i) {
        gone += std::max(h[i] - to, 0.0F);
        h[i] = std::min(h[i], to);
    }
    for (const float lane : lanes) {
        gone += lane;
    }
    return gone;
}

}  // namespace

constexpr std::size_t kMostFootprints = 256;

// Moves whose repeats at another depth may be held back: a flat tool feeding
// straight down, or level along a line or a full circle.
std::optional<Cutter::Key> Cutter::footprint(const check::Segment& s, const Sweep& sweep) {
    if (s.kind != check::MoveKind::Feed || !sweep.tool.flat()) {
        return std::nullopt;
    }
    const double d = sweep.tool.diameter;
    if (sweep.point) {
        return Key{s.start.x, s.start.y, s.start.x, s.start.y, -1.0, d};
    }
    if (sweep.fullCircle) {
        return Key{s.centreX, s.centreY, s.centreX, s.centreY, s.radius, d};
    }
    if (sweep.arc || !sweep.level) {
        return std::nullopt;
    }
    const bool forward = std::tie(s.start.x, s.start.y) < std::tie(s.end.x, s.end.y);
    const check::Point3& a = forward ? s.start : s.end;
    const check::Point3& b = forward ? s.end : s.start;
    return Key{a.x, a.y, b.x, b.y, -2.0, d};
}

void Cutter::apply(const SimMove& move, const ToolShape& tool) {
    const Sweep sweep(move.segment, tool);
    ++m_out.movesApplied;
    ++m_order;
    m_out.lastBlock = move.place.block;
    // Straight up from where the last move left this tool: it stood there
    // already, so nothing is removed and no fault is made.
    const check::Segment& s = move.segment;
    const bool retract = sweep.point && s.end.z >= s.start.z && m_last &&
                         m_last->end.x == s.start.x && m_last->end.y == s.start.y &&
                         m_last->end.z == s.start.z && m_last->tool == s.tool;
    m_last = s;
    if (retract || sweep.minZ() >= m_out.field.top() || defer(move, sweep)) {
        return;
    }
    applyNow(move, sweep);
}

void Cutter::applyNow(const SimMove& move, const Sweep& sweep) {
    flush();
    const ToolShape& t = sweep.tool;
    if (t.stickOut <= 0.0 || t.holderDiameter <= 0.0 ||
        sweep.minZ() + t.stickOut >= m_out.field.top()) {
        cut(move, sweep);
        return;
    }
    ToolShape holder;
    holder.diameter = t.holderDiameter;
    const Sweep holderSweep(move.segment, holder, t.stickOut);
    Worst hit = holderAhead(sweep, holderSweep);
    cut(move, sweep);
    holderAfter(holderSweep, hit);
    if (hit.depth > kRemovedAtLeast) {
        note(FaultCode::HolderHitsStock, move, m_out.field.xOf(hit.column),
             m_out.field.yOf(hit.row), hit.depth);
    }
}

// Holds the move back when an earlier move of the same footprint proves it
// can make no fault; true when held (or covered, so dropped).
bool Cutter::defer(const SimMove& move, const Sweep& sweep) {
    const std::optional<Key> print = footprint(move.segment, sweep);
    if (!print) {
        return false;
    }
    const Key& key = *print;
    const double low = sweep.minZ();
    const double high = std::max(sweep.zStart, sweep.zEnd) + sweep.lift;
    // A point's footprint is a disc at its lowest.
    const bool level = sweep.point || sweep.level;
    const auto found = m_held.find(key);
    const ToolShape& t = sweep.tool;
    const bool holderClear =
        t.stickOut <= 0 || t.holderDiameter <= 0 || low + t.stickOut >= m_out.field.top();
    if (found == m_held.end() && holderClear && t.fluteLength <= 0 &&
        m_held.size() < kMostFootprints) {
        // Nothing this tool does at this footprint can be a fault: held from the first.
        m_held[key] = Held{level ? low : high, std::nullopt, {}, t};
        return defer(move, sweep);
    }
    const bool fluteClear =
        t.fluteLength <= 0 || (found != m_held.end() && found->second.bound - low <= t.fluteLength);
    if (found == m_held.end() || !holderClear || !fluteClear) {
        applyNow(move, sweep);
        if (m_held.size() >= kMostFootprints) {
            m_held.clear();
        }
        Held& held = m_held[key];
        held = Held{level ? low : high, std::nullopt, {}, t};
        return true;
    }
    Held& held = found->second;
    held.bound = std::min(held.bound, level ? low : high);
    // A tool's own sweep is not lifted: its lowest is the move's.
    const auto lowest = [](const Pending& p) {
        return std::min(p.move.segment.start.z, p.move.segment.end.z);
    };
    if (level) {
        if (!held.level || low < lowest(*held.level)) {
            held.level = Pending{m_order, move};
        }
        std::erase_if(held.helices, [&](const Pending& h) { return lowest(h) >= low; });
    } else if (!held.level || lowest(*held.level) > low) {
        held.helices.push_back({m_order, move});
    }
    m_holding = true;
    return true;
}

void Cutter::flush() {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    // In the order they came, so that a cell names the same cutter however
    // the moves were held.
    std::vector<std::pair<const Pending*, const ToolShape*>> pending;
    for (const auto& [key, held] : m_held) {
        if (held.level) {
            pending.emplace_back(&*held.level, &held.tool);
        }
        for (const Pending& h : held.helices) {
            pending.emplace_back(&h, &held.tool);
        }
    }
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    for (const auto& [p, tool] : pending) {
        cut(p->move, Sweep(p->move.segment, *tool), true);
    }
    for (auto& [key, held] : m_held) {
        held.level.reset();
        held.helices.clear();
    }
}

void Cutter::cut(const SimMove& move, const Sweep& sweep, bool held) {
    HeightField& field = m_out.field;
    const float floor = field.bottom();
    // A plunge straight down follows its own bore: only the tip cuts, however
    // deep and in however many blocks.
    const check::Segment& path = move.segment;
    const bool plunge = path.shape == check::Shape::Line && path.start.x == path.end.x &&
                        path.start.y == path.end.y;
    const float flutes = sweep.tool.fluteLength > 0 && !held && !plunge
                             ? static_cast<float>(sweep.tool.fluteLength) + kRemovedAtLeast
                             : std::numeric_limits<float>::infinity();
    Worst removed;
    Worst beyondFlutes;
    double volume = 0.0;
    std::int64_t touched = 0;
    const std::int64_t columns = field.columns();
    const auto block = static_cast<std::int32_t>(move.place.block);
    const auto cell = [&](float& h, float s, std::int64_t c, std::int64_t r) {
        ++touched;
        if (s >= h) {
            return;
        }
        const float cutTo = std::max(s, floor);
        const float gone = h - cutTo;
        removed.add(gone, c, r);
        beyondFlutes.add(h - s - flutes, c, r);
        volume += gone;
        h = cutTo;
        if (m_cutBy != nullptr && gone > 0.0F) {
            (*m_cutBy)[static_cast<std::size_t>(r * columns + c)] = block;
        }
    };
    const bool rapid = move.segment.kind == check::MoveKind::Rapid;
    const bool faultFree =
        !rapid && flutes == std::numeric_limits<float>::infinity() && m_cutBy == nullptr;
    const auto span = [&](float* row, std::int64_t a, std::int64_t b, float s, std::int64_t r) {
        touched += b - a + 1;
        const float cutTo = std::max(s, floor);
        if (faultFree) {
            volume += lowerTo(row + a, b - a + 1, cutTo);
            return;
        }
        const float high = *std::max_element(row + a, row + b + 1);
        if (high <= cutTo) {
            return;
        }
        // Only a span that may hold a fault or whose cutter is noted is
        // looked at cell by cell.
        if ((rapid && high - cutTo > kRemovedAtLeast) || high - s - flutes > 0.0F ||
            m_cutBy != nullptr) {
            for (std::int64_t c = a; c <= b; ++c) {
                cell(row[c], s, c, r);
            }
            return;
        }
        volume += lowerTo(row + a, b - a + 1, cutTo);
    };
    sweepCells(field, sweep, cell, span, &m_bounds);
    m_out.cellsTouched += touched;
    m_out.volumeRemoved += volume * field.cell() * field.cell();
    if (move.segment.kind == check::MoveKind::Rapid && removed.depth > kRemovedAtLeast) {
        note(FaultCode::RapidCutsMaterial, move, field.xOf(removed.column), field.yOf(removed.row),
             removed.depth);
    }
    if (beyondFlutes.depth > 0.0F) {
        note(FaultCode::CutBeyondFlutes, move, field.xOf(beyondFlutes.column),
             field.yOf(beyondFlutes.row), beyondFlutes.depth);
    }
}

// The holder is a cylinder of its diameter standing at the tip plus the
// stick-out. Before the cut: material the holder reaches before the tool
// does, as on an island in the tool's way that the tool would cut later.
Cutter::Worst Cutter::holderAhead(const Sweep& tool, const Sweep& holder) const {
    HeightField& field = m_out.field;
    Worst hit;
    const auto cell = [&](float h, std::int64_t c, std::int64_t r) {
        const double x = field.xOf(c), y = field.yOf(r);
        const double byTool = tool.firstCover(x, y);
        const double byHolder = holder.firstCover(x, y);
        if (byTool == kNotCovered || byHolder == kNotCovered || byTool <= byHolder) {
            return;  // what stays after the cut tells the rest
        }
        hit.add(h - static_cast<float>(std::min(holder.zAt(byHolder), holder.zAt(byTool))), c, r);
    };
    sweepCells(
        field, holder, [&](float& h, float, std::int64_t c, std::int64_t r) { cell(h, c, r); },
        [&](float* row, std::int64_t a, std::int64_t b, float, std::int64_t r) {
            for (std::int64_t c = a; c <= b; ++c) {
                cell(row[c], c, r);
            }
        });
    return hit;
}

// After the cut: material the tool left under the holder's path.
void Cutter::holderAfter(const Sweep& holder, Worst& hit) const {
    sweepCells(
        m_out.field, holder,
        [&](float& h, float s, std::int64_t c, std::int64_t r) { hit.add(h - s, c, r); },
        [&](float* row, std::int64_t a, std::int64_t b, float s, std::int64_t r) {
            for (std::int64_t c = a; c <= b; ++c) {
                hit.add(row[c] - s, c, r);
            }
        });
}

void Cutter::note(FaultCode code, const SimMove& move, double x, double y, double depth) {
    for (Fault& f : m_out.faults) {
        if (f.code == code && f.program == move.place.program && f.line == move.place.line) {
            if (depth > f.depth) {
                f = {code, move.place.program, move.place.line, move.place.block, x, y, depth};
            }
            return;
        }
    }
    m_out.faults.push_back(
        {code, move.place.program, move.place.line, move.place.block, x, y, depth});
}

}  // namespace tesmara::sim
