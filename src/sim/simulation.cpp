#include "sim/simulation.hpp"

#include <algorithm>
#include <cmath>

#include "sim/cutter.hpp"

namespace tesmara::sim {

namespace {

constexpr double kDefaultCell = 0.05;  // mm
constexpr double kFinestCell = 0.01;
constexpr double kCoarsestCell = 1.0;  // coarser shows nothing of these parts
constexpr double kCellsAcrossSmallPart = 1000.0;
constexpr double kNominalDiameter = 10.0;
constexpr std::size_t kCancelEvery = 64;

bool finite(const check::Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool finite(const check::Segment& s) {
    return finite(s.start) && finite(s.end) &&
           (s.shape == check::Shape::Line ||
            (std::isfinite(s.centreX) && std::isfinite(s.centreY) && std::isfinite(s.radius) &&
             std::isfinite(s.startAngle) && std::isfinite(s.sweep)));
}

bool validStock(const StockBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
           std::isfinite(b.y1) && std::isfinite(b.top) && std::isfinite(b.bottom) && b.x1 > b.x0 &&
           b.y1 > b.y0 && b.top > b.bottom;
}

ToolShape toolOf(const MoveList& moves, const SimOptions& options, int tool, bool* nominal) {
    if (auto shape = toolShape(moves.tools, tool)) {
        return *shape;
    }
    *nominal = true;
    return standInTool(options.defaultTool);
}

// The box the moves below the top reach with their tools' radii.
std::optional<StockBox> cutBox(const MoveList& moves, const SimOptions& options) {
    check::Extents extents;
    for (const SimMove& m : moves.moves) {
        const check::Segment& s = m.segment;
        if (!finite(s) || std::min(s.start.z, s.end.z) >= 0.0) {
            continue;
        }
        bool nominal = false;
        const double r = toolOf(moves, options, s.tool, &nominal).radius();
        const double reach = r + (s.shape == check::Shape::Arc ? s.radius : 0.0);
        const double cx = s.shape == check::Shape::Arc ? s.centreX : s.start.x;
        const double cy = s.shape == check::Shape::Arc ? s.centreY : s.start.y;
        extents.add({cx - reach, cy - reach, std::min(s.start.z, s.end.z)});
        extents.add({cx + reach, cy + reach, 0.0});
        if (s.shape == check::Shape::Line) {
            extents.add({s.end.x - r, s.end.y - r, s.end.z});
            extents.add({s.end.x + r, s.end.y + r, 0.0});
        }
    }
    if (!extents.valid) {
        return std::nullopt;
    }
    return StockBox{extents.min.x - options.margin,
                    extents.min.y - options.margin,
                    extents.max.x + options.margin,
                    extents.max.y + options.margin,
                    0.0,
                    extents.min.z - options.depthBelowCut};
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

std::string_view faultCodeName(FaultCode code) {
    constexpr std::string_view kNames[] = {"rapid-cuts-material", "cut-beyond-flutes",
                                           "holder-hits-stock", "gouge"};
    return kNames[static_cast<std::size_t>(code)];
}

std::optional<StockPlan> planStock(const MoveList& moves, const SimOptions& options) {
    StockPlan plan;
    if (options.stock) {
        plan.stock = *options.stock;
    } else if (const auto box = cutBox(moves, options)) {
        plan.stock = *box;
    } else {
        return std::nullopt;
    }
    if (!validStock(plan.stock)) {
        return std::nullopt;
    }
    const double width = plan.stock.x1 - plan.stock.x0;
    const double depth = plan.stock.y1 - plan.stock.y0;
    if (options.cell) {
        plan.cell = *options.cell;
    } else {
        plan.cell =
            std::clamp(std::max(width, depth) / kCellsAcrossSmallPart, kFinestCell, kDefaultCell);
        const double area = width * depth;
        const double budget = static_cast<double>(options.maxCells);
        if (area / (plan.cell * plan.cell) > budget) {
            // Coarser until the field fits, with a little room for the rounding up.
            plan.cell = std::sqrt(area / budget) * 1.001;
        }
    }
    plan.columns = static_cast<std::int64_t>(std::ceil(width / plan.cell));
    plan.rows = static_cast<std::int64_t>(std::ceil(depth / plan.cell));
    return plan;
}

SimOutcome simulate(const MoveList& moves, const SimOptions& options) {
    SimOutcome out;
    const std::optional<StockPlan> plan = planStock(moves, options);
    if (!plan) {
        out.status = options.stock ? SimStatus::BadStock : SimStatus::NoMoves;
        return out;
    }
    const double width = plan->stock.x1 - plan->stock.x0;
    const double depth = plan->stock.y1 - plan->stock.y0;
    const double cells = std::ceil(width / plan->cell) * std::ceil(depth / plan->cell);
    out.cellsNeeded = cells < 9e18 ? static_cast<std::int64_t>(cells) : INT64_MAX;
    if (!(plan->cell > 0.0) || !std::isfinite(plan->cell) ||
        cells > static_cast<double>(options.maxCells) ||
        (!options.cell && plan->cell > kCoarsestCell)) {
        out.status = SimStatus::TooManyCells;
        return out;
    }
    out.field =
        HeightField(plan->stock.x0, plan->stock.y0, plan->cell, plan->columns, plan->rows,
                    static_cast<float>(plan->stock.top), static_cast<float>(plan->stock.bottom));
    Cutter cutter(out);
    const std::size_t total = moves.moves.size();
    for (std::size_t i = 0; i < total; ++i) {
        const SimMove& move = moves.moves[i];
        if (options.untilBlock && move.place.block >= *options.untilBlock) {
            break;
        }
        if (i % kCancelEvery == 0) {
            if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) {
                out.status = SimStatus::Cancelled;
                return out;
            }
            if (options.progress) {
                options.progress(i, total);
            }
        }
        if (!finite(move.segment)) {
            ++out.movesSkipped;
            continue;
        }
        bool nominal = false;
        const ToolShape tool = toolOf(moves, options, move.segment.tool, &nominal);
        if (nominal) {
            out.nominalDiameter = tool.diameter;
        }
        if (nominal && std::find(out.nominalTools.begin(), out.nominalTools.end(),
                                 move.segment.tool) == out.nominalTools.end()) {
            out.nominalTools.push_back(move.segment.tool);
        }
        cutter.apply(move, tool);
    }
    cutter.flush();
    if (options.progress) {
        options.progress(total, total);
    }
    return out;
}

std::optional<SimMove> moveThatCut(const MoveList& moves, const SimOptions& options, double x,
                                   double y, float height) {
    for (const SimMove& move : moves.moves) {
        if (!finite(move.segment)) {
            continue;
        }
        bool nominal = false;
        const Sweep sweep(move.segment, toolOf(moves, options, move.segment.tool, &nominal));
        if (sweep.heightAt(x, y) <= static_cast<double>(height) + 1e-3) {
            return move;
        }
    }
    return std::nullopt;
}

}  // namespace tesmara::sim
