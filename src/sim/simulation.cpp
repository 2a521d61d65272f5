#include "sim/simulation.hpp"

#include <algorithm>
#include <cmath>

#include "sim/cutter.hpp"

namespace tesmara::sim {

namespace {

constexpr double kDefaultCell = 0.05;  // mm
constexpr double kFinestCell = 0.01;
constexpr double kCoarsestCell = 1.0;  // coarser shows nothing of these parts
// An automatic cell is the larger stock side divided by this, so a 100 mm side asks for 0.1 mm
// before clamping to 0.01–0.05 mm.
constexpr double kCellsAcrossSmallPart = 1000.0;
constexpr double kNominalDiameter = 10.0;
constexpr std::size_t kCancelEvery = 64;
// Kept just above 1 so the recomputed cell lands strictly inside the budget rather than on it.
constexpr double kCoarser = 1.001;  // a step coarser when a field passes its budget

bool finite(const check::Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool finite(const check::Segment& s) {
    return finite(s.start) && finite(s.end) &&
           (s.shape == check::Shape::Line ||
            (std::isfinite(s.centreX) && std::isfinite(s.centreY) && std::isfinite(s.radius) &&
             std::isfinite(s.startAngle) && std::isfinite(s.sweep)));
}

// Whole cells over `length`: a side that is a whole number of cells but for
// the rounding of the division takes no cell more.
double cellsAlong(double length, double cell) {
    // A quotient such as 20.0000000001 that only rounding lifts above 20 still counts 20 cells,
    // not 21.
    constexpr double kRounding = 1e-9;
    return std::ceil(length / cell - kRounding);
}

bool validStock(const StockBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
           std::isfinite(b.y1) && std::isfinite(b.top) && std::isfinite(b.bottom) && b.x1 > b.x0 &&
           b.y1 > b.y0 && b.top > b.bottom;
}

// The box the moves below the top reach with their tools' radii.
std::optional<StockBox> cutBox(const MoveList& moves, const SimOptions& options) {
    const ToolShape standIn = standInTool(options.defaultTool);
    CutReach reach;
    for (const SimMove& m : moves.moves) {
        reach.add(m.segment, toolFor(moves.tools, standIn, m.segment.tool).radius());
    }
    return reach.box(options);
}

}  // namespace

ToolShape standInTool(const std::optional<ToolShape>& given) {
    if (given) {
        return *given;
    }
    ToolShape shape;
    shape.diameter = kNominalDiameter;
    shape.nominal = true;
    return shape;
}

ToolShape toolFor(const check::ToolTable& tools, const ToolShape& standIn, int tool,
                  bool* stoodIn) {
    if (auto shape = toolShape(tools, tool)) {
        return *shape;
    }
    if (stoodIn != nullptr) {
        *stoodIn = true;
    }
    return standIn;
}

void CutReach::add(const check::Segment& s, double r) {
    // Only moves that dip below Z0 count, since only they shape the stock. A move entirely at or
    // above Z0 adds nothing, so a program that never cuts yields no box.
    if (!finite(s) || std::min(s.start.z, s.end.z) >= 0.0) {
        return;
    }
    const bool arc = s.shape == check::Shape::Arc;
    // An arc is bounded by its whole circle grown by the tool radius, which is wider than the
    // swept sector but never misses it.
    const double reach = r + (arc ? s.radius : 0.0);
    const double cx = arc ? s.centreX : s.start.x;
    const double cy = arc ? s.centreY : s.start.y;
    m_extents.add({cx - reach, cy - reach, std::min(s.start.z, s.end.z)});
    m_extents.add({cx + reach, cy + reach, 0.0});
    if (!arc) {
        // Example: a line from (0,0,-1) to (10,0,-2) with r = 3 reaches x -3..13, y -3..3, z
        // -2..0. With the default margins that becomes x -8..18, y -8..8, top 0, bottom -7.
        m_extents.add({s.end.x - r, s.end.y - r, s.end.z});
        m_extents.add({s.end.x + r, s.end.y + r, 0.0});
    }
}

std::optional<StockBox> CutReach::box(const SimOptions& options) const {
    if (!m_extents.valid) {
        return std::nullopt;
    }
    const check::Extents& e = m_extents;
    return StockBox{e.min.x - options.margin,
                    e.min.y - options.margin,
                    e.max.x + options.margin,
                    e.max.y + options.margin,
                    0.0,
                    e.min.z - options.depthBelowCut};
}

std::string_view faultCodeName(FaultCode code) {
    constexpr std::string_view kNames[] = {"rapid-cuts-material", "cut-beyond-flutes",
                                           "holder-hits-stock", "gouge"};
    // Indexed by the enum's value, so this table must list the four codes in the enum's order.
    return kNames[static_cast<std::size_t>(code)];
}

std::optional<StockPlan> planStock(const MoveList& moves, const SimOptions& options) {
    // With a stock given the reach is ignored, so it is not computed.
    return planStock(options.stock ? std::nullopt : cutBox(moves, options), options);
}

std::optional<StockPlan> planStock(const std::optional<StockBox>& reach,
                                   const SimOptions& options) {
    StockPlan plan;
    if (options.stock) {
        plan.stock = *options.stock;
    } else if (reach) {
        plan.stock = *reach;
    } else {
        return std::nullopt;
    }
    if (!validStock(plan.stock)) {
        return std::nullopt;
    }
    const double width = plan.stock.x1 - plan.stock.x0;
    const double depth = plan.stock.y1 - plan.stock.y0;
    const auto sides = [&] {
        plan.columns = static_cast<std::int64_t>(cellsAlong(width, plan.cell));
        plan.rows = static_cast<std::int64_t>(cellsAlong(depth, plan.cell));
    };
    // A caller's cell is taken as is; simulate then refuses it when its field passes maxCells.
    if (options.cell) {
        plan.cell = *options.cell;
        sides();
        return plan;
    }
    plan.cell =
        std::clamp(std::max(width, depth) / kCellsAcrossSmallPart, kFinestCell, kDefaultCell);
    const double area = width * depth;
    const std::int64_t most = std::max<std::int64_t>(options.maxCells, 1);
    const double budget = static_cast<double>(most);
    // Example: a 1000×1000 mm stock at 0.05 mm needs 400 million cells. Against 16 million the
    // cell becomes √(1e6/16e6)·1.001 = 0.25025, giving 3997×3997 = 15,976,009 cells.
    if (area / (plan.cell * plan.cell) > budget) {
        plan.cell = std::sqrt(area / budget) * kCoarser;
    }
    sides();
    // Whole cells round the sides up, which may pass the budget: a little coarser then.
    while (plan.cells() > most && std::isfinite(plan.cell)) {
        // Scales the side by the root of the overshoot, so each pass aims straight at the budget.
        // The isfinite guard stops the loop should the cell grow unbounded.
        plan.cell *= std::sqrt(static_cast<double>(plan.cells()) / budget) * kCoarser;
        sides();
    }
    return plan;
}

StockCut::StockCut(HeightField field, check::ToolTable tools, ToolShape standIn)
    : m_tools(std::move(tools)), m_standIn(std::move(standIn)) {
    m_out.field = std::move(field);
    m_cutter = std::make_unique<Cutter>(m_out);
}

StockCut::~StockCut() = default;

void StockCut::markCutBy(std::vector<std::int32_t>& cutBy) {
    m_cutter->markCutBy(cutBy);
}

void StockCut::cut(const SimMove& move) {
    if (!finite(move.segment)) {
        ++m_out.movesSkipped;
        return;
    }
    bool stoodIn = false;
    const ToolShape tool = toolFor(m_tools, m_standIn, move.segment.tool, &stoodIn);
    if (stoodIn) {
        m_out.nominalDiameter = tool.diameter;
        if (std::find(m_out.nominalTools.begin(), m_out.nominalTools.end(), move.segment.tool) ==
            m_out.nominalTools.end()) {
            m_out.nominalTools.push_back(move.segment.tool);
        }
    }
    m_cutter->apply(move, tool);
}

void StockCut::finish() {
    m_cutter->flush();
}

SimOutcome simulate(const MoveList& moves, const SimOptions& options) {
    SimOutcome out;
    const std::optional<StockPlan> plan = planStock(moves, options);
    if (!plan) {
        // No plan with a stock given means that stock failed validStock. Without one, no move went
        // below Z0.
        out.status = options.stock ? SimStatus::BadStock : SimStatus::NoMoves;
        return out;
    }
    // Counted in double so a huge or tiny-cell field cannot overflow int64 before it is judged.
    // 9e18 keeps the cast below INT64_MAX.
    const double cells = cellsAlong(plan->stock.x1 - plan->stock.x0, plan->cell) *
                         cellsAlong(plan->stock.y1 - plan->stock.y0, plan->cell);
    out.cellsNeeded = cells < 9e18 ? static_cast<std::int64_t>(cells) : INT64_MAX;
    // The negated comparison also refuses a NaN cell. An automatic cell coarser than 1 mm, forced
    // by the budget, is refused rather than run.
    if (!(plan->cell > 0.0) || !std::isfinite(plan->cell) ||
        cells > static_cast<double>(options.maxCells) ||
        (!options.cell && plan->cell > kCoarsestCell)) {
        out.status = SimStatus::TooManyCells;
        return out;
    }
    StockCut cut(
        HeightField(plan->stock.x0, plan->stock.y0, plan->cell, plan->columns, plan->rows,
                    static_cast<float>(plan->stock.top), static_cast<float>(plan->stock.bottom)),
        moves.tools, standInTool(options.defaultTool));
    // The result is StockCut's own outcome, so the figure computed above must be copied into it.
    cut.outcome().cellsNeeded = out.cellsNeeded;
    const std::size_t total = moves.moves.size();
    for (std::size_t i = 0; i < total; ++i) {
        const SimMove& move = moves.moves[i];
        if (options.untilBlock && move.place.block >= *options.untilBlock) {
            break;
        }
        // Cancellation and progress are checked on moves 0, 64, 128 and so on, keeping the atomic
        // read and the callback off most iterations. A cancelled run returns without finish().
        if (i % kCancelEvery == 0) {
            if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) {
                cut.outcome().status = SimStatus::Cancelled;
                return std::move(cut.outcome());
            }
            if (options.progress) {
                options.progress(i, total);
            }
        }
        cut.cut(move);
    }
    cut.finish();
    if (options.progress) {
        options.progress(total, total);
    }
    return std::move(cut.outcome());
}

std::optional<SimMove> moveThatCut(const MoveList& moves, const SimOptions& options, double x,
                                   double y, float height) {
    for (const SimMove& move : moves.moves) {
        if (!finite(move.segment)) {
            continue;
        }
        const Sweep sweep(move.segment, toolFor(moves.tools, standInTool(options.defaultTool),
                                                move.segment.tool));
        // The 1e-3 mm allowance absorbs the float rounding of the stored height. Moves are tried
        // in list order, so the earliest one that cut this low is named.
        if (sweep.heightAt(x, y) <= static_cast<double>(height) + 1e-3) {
            return move;
        }
    }
    return std::nullopt;
}

}  // namespace tesmara::sim
