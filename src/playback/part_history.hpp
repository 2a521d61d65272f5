#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "playback/move_tape.hpp"
#include "render/part_field.hpp"
#include "sim/simulation.hpp"

namespace tesmara {

// The simulated stock at every block of a run, for the timeline: the run
// cut once through the simulation's cutter, with copies of the field taken
// along it within a memory budget, and the moves after the nearest copy cut
// again to reach a block between two. Each cell also keeps the block that
// last lowered it, to name it when the part is clicked. A copy keeps its
// cells as runs of equal ones: a part is mostly uncut stock and floors cut
// by one move, so a copy takes a fraction of the field.
class PartHistory {
public:
    struct Limits {
        std::size_t copyBytes = 32'000'000;  // all copies together
        // Cells passed over (each move's box below the stock's top) worth a
        // new copy: about what a move of the timeline may cut again.
        std::int64_t visitsPerCopy = 4'000'000;
        // Cells passed over at most: a program that never ends stops being cut there.
        std::int64_t maxVisits = 1'000'000'000;
    };

    // Cuts the whole run once on the field `options` plans (its cells, stock
    // and stand-in tool as sim::simulate takes them); null when cancelled or
    // when nothing cuts. The moves are shared with the run, not copied.
    static std::shared_ptr<const PartHistory> build(std::shared_ptr<const MoveTape> moves,
                                                    const check::ToolTable& tools,
                                                    const sim::SimOptions& options,
                                                    const Limits& limits,
                                                    const std::atomic<bool>* cancel);

    // The part as cut by blocks 0..k; empty when cancelled meanwhile.
    render::PartField fieldAt(std::int64_t block, const std::atomic<bool>& cancel) const;
    const render::PartField& finished() const { return m_finished; }
    // What the whole run did to the material, in the order found.
    const std::vector<sim::Fault>& faults() const { return m_faults; }
    // Tools the table lacks, cut as the stand-in.
    const std::vector<int>& standInTools() const { return m_standIns; }
    double standInDiameter() const { return m_standIn.diameter; }
    std::size_t copies() const { return m_copies.size(); }
    // The last block cut when the budget of visits ran out.
    std::optional<std::int64_t> cutShort() const { return m_cutShort; }
    std::size_t memoryBytes() const;

private:
    // Cells alike in a row (row after row): a height, its cutter, how many.
    struct Run {
        float height = 0.0F;
        std::int32_t cutBy = -1;
        std::uint32_t cells = 0;
    };
    struct Copy {
        std::size_t moves = 0;  // moves cut into it
        std::vector<Run> runs;
        std::size_t bytes() const { return runs.capacity() * sizeof(Run); }
    };

    PartHistory(std::shared_ptr<const MoveTape> moves, check::ToolTable tools,
                sim::ToolShape standIn);
    sim::HeightField stock() const;
    void keep(const sim::HeightField& field, const std::vector<std::int32_t>& cutBy,
              std::size_t moves);
    void restore(const Copy& copy, sim::HeightField& field, std::vector<std::int32_t>& cutBy) const;
    std::size_t copyBytes() const;
    void thin();

    std::shared_ptr<const MoveTape> m_moves;
    std::size_t m_cutMoves = 0;  // the moves cut: all unless cut short
    check::ToolTable m_tools;
    sim::ToolShape m_standIn;
    sim::StockPlan m_plan;
    std::vector<Copy> m_copies;
    std::vector<int> m_standIns;
    std::vector<sim::Fault> m_faults;
    render::PartField m_finished;
    std::optional<std::int64_t> m_cutShort;
};

}  // namespace tesmara
