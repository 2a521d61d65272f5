#include "app/part_history.hpp"

#include <algorithm>
#include <cmath>

#include "sim/sweep.hpp"

namespace tesmara {

namespace {

// The cancel flag is read only once every 64 moves, keeping the atomic load out of most
// iterations.
constexpr std::size_t kCancelEvery = 64;
// A step coarser when a plan does not fit its budget.
constexpr double kCoarser = 1.001;

// Arcs also need a finite centre and radius. Moves that fail this check are skipped both when
// sizing the stock and when cutting.
bool finite(const check::Segment& s) {
    return std::isfinite(s.start.x) && std::isfinite(s.start.y) && std::isfinite(s.start.z) &&
           std::isfinite(s.end.x) && std::isfinite(s.end.y) && std::isfinite(s.end.z) &&
           (s.shape == check::Shape::Line ||
            (std::isfinite(s.centreX) && std::isfinite(s.centreY) && std::isfinite(s.radius)));
}

}  // namespace

// The moves below Z0 with their tools' reach, and the margins the
// simulation leaves around a cut; the tape is not copied for it.
std::optional<sim::StockBox> PartHistory::stockBox(const MoveTape& tape) const {
    const sim::SimOptions defaults;
    check::Extents e;
    tape.forEachCut([&](const MoveTape::Move& m) {
        const check::Segment s = MoveTape::segmentOf(m);
        // A move entirely at or above Z0 never reaches the stock and does not widen it.
        if (std::min(s.start.z, s.end.z) >= 0.0 || !finite(s)) {
            return;
        }
        const double r = toolOf(m.tool).radius();
        const bool arc = s.shape == check::Shape::Arc;
        // An arc may reach anywhere on its circle, so its box is the circle widened by the tool
        // radius. For example, an arc of radius 5 with a tool radius of 3 around (0, 0) covers x
        // from -8 to 8. A line's box takes its start here and its end below.
        const double reach = r + (arc ? s.radius : 0.0);
        const double cx = arc ? s.centreX : s.start.x;
        const double cy = arc ? s.centreY : s.start.y;
        e.add({cx - reach, cy - reach, std::min(s.start.z, s.end.z)});
        e.add({cx + reach, cy + reach, 0.0});
        e.add({s.end.x - r, s.end.y - r, s.end.z});
        e.add({s.end.x + r, s.end.y + r, 0.0});
    });
    // With no move below Z0 there is nothing to cut, and build then returns nullptr.
    if (!e.valid) {
        return std::nullopt;
    }
    // The top is Z0, and the bottom lies depthBelowCut below the deepest point any move reaches.
    return sim::StockBox{e.min.x - defaults.margin,
                         e.min.y - defaults.margin,
                         e.max.x + defaults.margin,
                         e.max.y + defaults.margin,
                         0.0,
                         e.min.z - defaults.depthBelowCut};
}

struct PartHistory::State {
    sim::HeightField field;
    // Holds, per cell, the block that last lowered it: build starts every cell at -1 for uncut,
    // and restore overwrites every entry.
    std::vector<std::int32_t> cutBy;
};

PartHistory::PartHistory(std::shared_ptr<const MoveTape> moves, check::ToolTable tools,
                         double standInDiameter)
    : m_moves(std::move(moves)),
      m_cutMoves(m_moves->cutMoves()),
      m_tools(std::move(tools)),
      m_standInDiameter(standInDiameter) {
    // Each tool missing from the table is listed once, in the order the cuts first use it.
    m_moves->forEachCut([this](const MoveTape::Move& m) {
        const int tool = m.tool;
        if (!sim::toolShape(m_tools, tool) &&
            std::find(m_standIns.begin(), m_standIns.end(), tool) == m_standIns.end()) {
            m_standIns.push_back(tool);
        }
    });
}

sim::ToolShape PartHistory::toolOf(int tool) const {
    if (const std::optional<sim::ToolShape> shape = sim::toolShape(m_tools, tool)) {
        return *shape;
    }
    sim::ToolShape standIn;
    standIn.diameter = m_standInDiameter;
    standIn.nominal = true;
    return standIn;
}

// Lowers the cells the move covers; gives back how many it visited.
std::int64_t PartHistory::cut(std::size_t move, State& state) const {
    const MoveTape::Move& m = m_moves->cutMove(move);
    const check::Segment segment = MoveTape::segmentOf(m);
    if (!finite(segment)) {
        return 0;
    }
    const sim::Sweep sweep(segment, toolOf(m.tool));
    // A sweep that stays at or above the field's top cuts nothing.
    if (sweep.minZ() >= state.field.top()) {
        return 0;
    }
    const float floor = state.field.bottom();
    const std::int64_t columns = state.field.columns();
    const std::int32_t block = m.block;
    std::int64_t visits = 0;
    const auto lower = [&](float& h, float s, std::int64_t c, std::int64_t r) {
        ++visits;
        if (s < h) {
            // Heights never drop below the stock's bottom. A visit counts even when it lowers
            // nothing, so the budget measures work done rather than material removed.
            h = std::max(s, floor);
            // Cells are indexed row by row: the cell at row r and column c sits at r times columns
            // plus c.
            state.cutBy[static_cast<std::size_t>(r * columns + c)] = block;
        }
    };
    sim::sweepCells(state.field, sweep, lower,
                    [&](float* row, std::int64_t a, std::int64_t b, float s, std::int64_t r) {
                        for (std::int64_t c = a; c <= b; ++c) {
                            lower(row[c], s, c, r);
                        }
                    });
    return visits;
}

std::shared_ptr<const PartHistory> PartHistory::build(std::shared_ptr<const MoveTape> moves,
                                                      const check::ToolTable& tools,
                                                      const Limits& limits,
                                                      const std::atomic<bool>* cancel) {
    std::shared_ptr<PartHistory> history(
        new PartHistory(std::move(moves), tools, limits.standInDiameter));
    sim::SimOptions options;
    options.maxCells = limits.maxCells;
    options.stock = history->stockBox(*history->m_moves);
    if (!options.stock) {
        return nullptr;
    }
    std::optional<sim::StockPlan> plan = sim::planStock({}, options);
    // Whole cells round the sides up, which may pass the budget: a little coarser then.
    while (plan && plan->cells() > limits.maxCells) {
        // The cell count grows with the inverse square of the cell size, so the side grows by the
        // square root of the overshoot. For example, 1,210,000 cells against a budget of 1,000,000
        // scale the cell by 1.1 times kCoarser.
        options.cell = plan->cell *
                       std::sqrt(static_cast<double>(plan->cells()) /
                                 static_cast<double>(std::max<std::int64_t>(limits.maxCells, 1))) *
                       kCoarser;
        plan = sim::planStock({}, options);
    }
    if (!plan || plan->cells() <= 0) {
        return nullptr;
    }
    history->m_plan = *plan;
    State state{sim::HeightField(plan->stock.x0, plan->stock.y0, plan->cell, plan->columns,
                                 plan->rows, static_cast<float>(plan->stock.top),
                                 static_cast<float>(plan->stock.bottom)),
                std::vector<std::int32_t>(static_cast<std::size_t>(plan->cells()), -1)};
    std::int64_t perCopy = limits.visitsPerCopy;
    std::int64_t sinceCopy = 0;
    std::int64_t spent = 0;
    // The copy at zero moves guarantees that fieldAt always finds a copy at or before any move
    // count.
    history->keep(state, 0);
    const std::size_t total = history->m_cutMoves;
    for (std::size_t i = 0; i < total; ++i) {
        if (i % kCancelEvery == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return nullptr;
        }
        const std::int64_t visits = history->cut(i, state);
        sinceCopy += visits;
        spent += visits;
        // Once the total visits pass maxVisits, the history stops after this move: it records that
        // move's block and lowers m_cutMoves, so fieldAt never replays past it.
        if (spent > limits.maxVisits) {
            history->m_cutShort = history->m_moves->cutMove(i).block;
            history->m_cutMoves = i + 1;
            break;
        }
        if (sinceCopy >= perCopy) {
            history->keep(state, i + 1);
            sinceCopy = 0;
            // Copies past the budget: every other one goes, and they come half as often.
            if (history->m_copies.size() > 2 && history->copyBytes() > limits.copyBytes) {
                history->thin();
                perCopy *= 2;
            }
        }
    }
    // The state after the last move simulated is kept whole, so fieldAt answers for the end
    // without any replay.
    history->m_finished = history->fieldOf(std::move(state));
    return history;
}

void PartHistory::keep(const State& state, std::size_t moves) {
    const float* heights = state.field.rowData(0);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < state.cutBy.size(); ++i) {
        // A new run starts wherever the height or the cutting block changes, scanning every cell
        // in row order. For example, heights 0, 0, -1 with blocks -1, -1, 4 give two runs, of 2
        // cells and 1 cell.
        if (runs.empty() || runs.back().height != heights[i] ||
            runs.back().cutBy != state.cutBy[i]) {
            runs.push_back({heights[i], state.cutBy[i], 0});
        }
        ++runs.back().cells;
    }
    runs.shrink_to_fit();
    m_copies.push_back({moves, std::move(runs)});
}

void PartHistory::restore(const Copy& copy, State& state) const {
    float* heights = state.field.rowData(0);
    std::size_t i = 0;
    for (const Run& run : copy.runs) {
        // Assumes the runs cover all cells of the field, as every copy made by keep does.
        std::fill_n(heights + i, run.cells, run.height);
        std::fill_n(state.cutBy.begin() + static_cast<std::ptrdiff_t>(i), run.cells, run.cutBy);
        i += run.cells;
    }
}

std::size_t PartHistory::copyBytes() const {
    std::size_t bytes = 0;
    for (const Copy& c : m_copies) {
        bytes += c.bytes();
    }
    return bytes;
}

void PartHistory::thin() {
    std::vector<Copy> kept;
    // Keeps the copies at positions 0, 2, 4 and so on, so they stay sorted by move count.
    for (std::size_t i = 0; i < m_copies.size(); i += 2) {
        kept.push_back(std::move(m_copies[i]));
    }
    m_copies = std::move(kept);
}

render::PartField PartHistory::fieldOf(State state) const {
    const sim::HeightField& f = state.field;
    // Copies exactly the plan's cell count of heights, starting from the first row.
    auto heights =
        std::make_shared<std::vector<float>>(f.rowData(0), f.rowData(0) + m_plan.cells());
    render::PartField out;
    out.shape.columns = static_cast<int>(f.columns());
    out.shape.rows = static_cast<int>(f.rows());
    out.shape.cell = f.cell();
    out.shape.originX = f.xOf(0);
    out.shape.originY = f.yOf(0);
    out.shape.top = f.top();
    out.shape.bottom = f.bottom();
    out.shape.heights = *heights;
    out.heights = std::move(heights);
    out.cutBy = std::make_shared<const std::vector<std::int32_t>>(std::move(state.cutBy));
    return out;
}

render::PartField PartHistory::fieldAt(std::int64_t block, const std::atomic<bool>& cancel) const {
    // The end is capped at the moves actually simulated, so after a cut-short run every later
    // block shows the finished field.
    const std::size_t end = std::min(m_moves->cutMovesUpTo(block), m_cutMoves);
    if (end == m_cutMoves) {
        return m_finished;
    }
    // upper_bound finds the first copy made after more than `end` moves, so the one before it is
    // the latest copy at or before `end`, and the copy at zero moves ensures such a copy exists.
    const auto after =
        std::upper_bound(m_copies.begin(), m_copies.end(), end,
                         [](std::size_t n, const Copy& copy) { return n < copy.moves; });
    const Copy& from = *std::prev(after);
    State state{sim::HeightField(m_plan.stock.x0, m_plan.stock.y0, m_plan.cell, m_plan.columns,
                                 m_plan.rows, static_cast<float>(m_plan.stock.top),
                                 static_cast<float>(m_plan.stock.bottom)),
                std::vector<std::int32_t>(static_cast<std::size_t>(m_plan.cells()))};
    restore(from, state);
    for (std::size_t i = from.moves; i < end; ++i) {
        // On cancel the result is a default, empty field.
        if (i % kCancelEvery == 0 && cancel.load(std::memory_order_relaxed)) {
            return {};
        }
        cut(i, state);
    }
    return fieldOf(std::move(state));
}

std::size_t PartHistory::memoryBytes() const {
    return m_moves->memoryBytes() + copyBytes();
}

}  // namespace tesmara
