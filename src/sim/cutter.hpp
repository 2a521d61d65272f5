#pragma once

#include <array>
#include <map>
#include <optional>

#include "sim/simulation.hpp"
#include "sim/sweep.hpp"

namespace tesmara::sim {

// Applies moves to a field in order and notes the faults they make.
//
// A move that retraces the footprint of an earlier one (the same circle or
// point with the same flat tool, as a groove cut in many depth steps does) is
// held back when it can make no fault: only the deepest level pass of each
// footprint is cut, and a helix that a deeper level pass covers is dropped.
// A face cut in several depths is so cut once, at its last depth.
// The field is the same as cutting every move; flush() cuts what is held,
// in the order the moves came.
class Cutter {
public:
    explicit Cutter(SimOutcome& outcome) : m_out(outcome), m_bounds(outcome.field) {}
    // Notes in `cutBy`, one entry a cell of the field, the block of the move
    // that last lowered it.
    void markCutBy(std::vector<std::int32_t>& cutBy) { m_cutBy = &cutBy; }
    void apply(const SimMove& move, const ToolShape& tool);
    void flush();

private:
    // The footprint: a circle's centre twice and its radius, a point twice
    // and -1, or a line's ends and -2; then the tool's diameter.
    using Key = std::array<double, 6>;
    // A move held back, and its place among the moves.
    struct Pending {
        std::uint64_t order = 0;
        SimMove move;
    };
    struct Held {
        double bound = 0.0;            // no cell of the footprint is above it
        std::optional<Pending> level;  // the deepest level pass held
        std::vector<Pending> helices;  // held, not yet covered by a level pass
        ToolShape tool;
    };
    static std::optional<Key> footprint(const check::Segment& s, const Sweep& sweep);
    bool defer(const SimMove& move, const Sweep& sweep);
    void applyNow(const SimMove& move, const Sweep& sweep);
    // `held`: a move held back, whose faults were ruled out when it came.
    void cut(const SimMove& move, const Sweep& sweep, bool held = false);
    // The deepest of one kind of excess a move makes, and where.
    struct Worst {
        float depth = 0.0F;
        std::int64_t column = 0;
        std::int64_t row = 0;
        void add(float d, std::int64_t c, std::int64_t r) {
            if (d > depth) {
                depth = d;
                column = c;
                row = r;
            }
        }
    };
    Worst holderAhead(const Sweep& tool, const Sweep& holder) const;
    void holderAfter(const Sweep& holder, Worst& hit) const;
    void note(FaultCode code, const SimMove& move, double x, double y, double depth);

    SimOutcome& m_out;
    std::map<Key, Held> m_held;
    bool m_holding = false;
    std::uint64_t m_order = 0;  // moves applied
    std::vector<std::int32_t>* m_cutBy = nullptr;
    std::optional<check::Segment> m_last;  // the move before
    TileBounds m_bounds;                   // of m_out.field
};

}  // namespace tesmara::sim
