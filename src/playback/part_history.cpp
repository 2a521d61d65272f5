/*
 * Builds the timeline's record of the cut part. build sizes the stock from the reach of every cut
 * move, cuts all moves once with a sim::StockCut, and keeps a run-length copy of the heights and
 * cut-by map whenever enough cells have been passed over. When the copies outgrow their byte
 * budget, it halves them. fieldAt restores the latest copy at or before the wanted move count and
 * cuts only the moves after it. Copies stay sorted by move count, which fieldAt's search needs.
 * The copy at zero moves is never dropped, because thinning keeps even indexes.
 */
#include "playback/part_history.hpp"

#include <algorithm>
#include <cmath>

namespace tesmara {

namespace {

// A cancel is noticed within 64 moves without loading the flag on every move.
constexpr std::size_t kCancelEvery = 64;

sim::SimMove simMove(const sim::MoveRecord& m) {
    return {m.segment(), m.place()};
}

// About the cells a move's tool passes over, those of its box: what paces
// the copies, since the cutter cuts a move it holds back only later.
double cellsOver(const check::Segment& s, double toolRadius, double cell) {
    // An arc's box is its full circle widened by the tool. For a line from x 0 to 10 with y fixed,
    // tool radius 2 and cell 1, the box is 14 by 4, which gives 56 cells.
    const bool arc = s.shape == check::Shape::Arc;
    const double w =
        arc ? 2 * (s.radius + toolRadius) : std::fabs(s.end.x - s.start.x) + 2 * toolRadius;
    const double h =
        arc ? 2 * (s.radius + toolRadius) : std::fabs(s.end.y - s.start.y) + 2 * toolRadius;
    const double cells = w * h / (cell * cell);
    // A zero cell or a NaN size counts as no cells rather than poisoning the running total.
    return std::isfinite(cells) ? cells : 0.0;
}

}  // namespace

// This relies on m_moves being declared before m_cutMoves. All cut moves count until build cuts
// the run short.
PartHistory::PartHistory(std::shared_ptr<const MoveTape> moves, check::ToolTable tools,
                         sim::ToolShape standIn)
    : m_moves(std::move(moves)),
      m_cutMoves(m_moves->cutMoves()),
      m_tools(std::move(tools)),
      m_standIn(std::move(standIn)) {}

sim::HeightField PartHistory::stock() const {
    return {m_plan.stock.x0,
            m_plan.stock.y0,
            m_plan.cell,
            m_plan.columns,
            m_plan.rows,
            static_cast<float>(m_plan.stock.top),
            static_cast<float>(m_plan.stock.bottom)};
}

std::shared_ptr<const PartHistory> PartHistory::build(std::shared_ptr<const MoveTape> moves,
                                                      const check::ToolTable& tools,
                                                      const sim::SimOptions& options,
                                                      const Limits& limits,
                                                      const std::atomic<bool>* cancel) {
    std::shared_ptr<PartHistory> history(
        new PartHistory(std::move(moves), tools, sim::standInTool(options.defaultTool)));
    const MoveTape& tape = *history->m_moves;
    sim::CutReach reach;
    tape.forEachCut([&](const sim::MoveRecord& m) {
        const check::Segment s = m.segment();
        reach.add(s, sim::toolFor(tools, history->m_standIn, s.tool).radius());
    });
    // With an explicit stock in options, the reach is ignored and the plan takes that stock.
    const std::optional<sim::StockPlan> plan =
        sim::planStock(options.stock ? std::nullopt : reach.box(options), options);
    if (!plan || plan->cells() <= 0) {
        return nullptr;
    }
    history->m_plan = *plan;
    // There is one entry per cell, and -1 means not yet cut, as in a Run's default.
    std::vector<std::int32_t> cutBy(static_cast<std::size_t>(plan->cells()), -1);
    sim::StockCut cut(history->stock(), tools, history->m_standIn);
    // The cutter writes into cutBy as it lowers cells, so cutBy must outlive cut.
    cut.markCutBy(cutBy);
    // This is a reference, so each copy below reads the field as cut so far.
    const sim::SimOutcome& out = cut.outcome();
    double perCopy = static_cast<double>(limits.visitsPerCopy);
    double visits = 0.0;
    double copied = 0.0;  // visits when the last copy was taken
    // The copy at zero moves lets fieldAt always find a copy at or before any move count.
    history->keep(out.field, cutBy, 0);
    const std::size_t total = history->m_cutMoves;
    for (std::size_t i = 0; i < total; ++i) {
        if (i % kCancelEvery == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return nullptr;
        }
        const sim::SimMove move = simMove(tape.cutMove(i));
        cut.cut(move);
        // Only moves reaching below the stock's top count toward the visits, so rapids above it
        // pace nothing.
        if (std::min(move.segment.start.z, move.segment.end.z) < plan->stock.top) {
            visits += cellsOver(move.segment,
                                sim::toolFor(tools, history->m_standIn, move.segment.tool).radius(),
                                plan->cell);
        }
        if (visits > static_cast<double>(limits.maxVisits)) {
            history->m_cutShort = tape.cutMove(i).block;
            // Later calls to fieldAt treat moves past this point as beyond the finished part.
            history->m_cutMoves = i + 1;
            break;
        }
        // With 4,000,000 visits per copy, a copy is taken each time visits pass the last copy's
        // count by that much. After a thinning, the gap becomes 8,000,000.
        if (visits - copied >= perCopy) {
            // Moves the cutter holds back are cut here, so the copy matches i+1 moves.
            cut.finish();
            history->keep(out.field, cutBy, i + 1);
            copied = visits;
            // Copies past the budget: every other one goes, and they come half as often.
            if (history->m_copies.size() > 2 && history->copyBytes() > limits.copyBytes) {
                history->thin();
                perCopy *= 2;
            }
        }
    }
    cut.finish();
    history->m_faults = out.faults;
    history->m_standIns = out.nominalTools;
    // The outcome's field and cutBy are moved out, so cut is not used after this.
    history->m_finished = render::PartField::of(
        std::make_shared<const sim::HeightField>(std::move(cut.outcome().field)),
        std::make_shared<const std::vector<std::int32_t>>(std::move(cutBy)));
    return history;
}

void PartHistory::keep(const sim::HeightField& field, const std::vector<std::int32_t>& cutBy,
                       std::size_t moves) {
    const float* heights = field.rowData(0);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < cutBy.size(); ++i) {
        // Heights [5,5,3] with cutBy [-1,-1,7] give the runs {5,-1,2} and {3,7,1}. Runs run on
        // across row ends.
        if (runs.empty() || runs.back().height != heights[i] || runs.back().cutBy != cutBy[i]) {
            runs.push_back({heights[i], cutBy[i], 0});
        }
        ++runs.back().cells;
    }
    // bytes() counts capacity, so trimming makes the budget count what is kept.
    runs.shrink_to_fit();
    m_copies.push_back({moves, std::move(runs)});
}

void PartHistory::restore(const Copy& copy, sim::HeightField& field,
                          std::vector<std::int32_t>& cutBy) const {
    float* heights = field.rowData(0);
    std::size_t i = 0;
    for (const Run& run : copy.runs) {
        // cutBy must already hold one entry per cell, because the runs cover every cell in order.
        std::fill_n(heights + i, run.cells, run.height);
        std::fill_n(cutBy.begin() + static_cast<std::ptrdiff_t>(i), run.cells, run.cutBy);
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
    // Copies at moves 0, a, b, c and d become 0, b and d.
    for (std::size_t i = 0; i < m_copies.size(); i += 2) {
        kept.push_back(std::move(m_copies[i]));
    }
    m_copies = std::move(kept);
}

render::PartField PartHistory::fieldAt(std::int64_t block, const std::atomic<bool>& cancel) const {
    // A block past a cut-short run gives the finished part.
    const std::size_t end = std::min(m_moves->cutMovesUpTo(block), m_cutMoves);
    if (end == m_cutMoves) {
        return m_finished;
    }
    // With copies at 0, 120 and 300 and end at 200, the search stops at 300, so copy 120 is
    // restored and moves 120..199 are cut again.
    const auto after =
        std::upper_bound(m_copies.begin(), m_copies.end(), end,
                         [](std::size_t n, const Copy& copy) { return n < copy.moves; });
    const Copy& from = *std::prev(after);
    sim::HeightField field = stock();
    std::vector<std::int32_t> cutBy(static_cast<std::size_t>(m_plan.cells()));
    restore(from, field, cutBy);
    sim::StockCut cut(std::move(field), m_tools, m_standIn);
    cut.markCutBy(cutBy);
    for (std::size_t i = from.moves; i < end; ++i) {
        if (i % kCancelEvery == 0 && cancel.load(std::memory_order_relaxed)) {
            // The returned field is empty on cancel.
            return {};
        }
        cut.cut(simMove(m_moves->cutMove(i)));
    }
    cut.finish();
    return render::PartField::of(
        std::make_shared<const sim::HeightField>(std::move(cut.outcome().field)),
        std::make_shared<const std::vector<std::int32_t>>(std::move(cutBy)));
}

std::size_t PartHistory::memoryBytes() const {
    return m_moves->memoryBytes() + copyBytes();
}

}  // namespace tesmara
