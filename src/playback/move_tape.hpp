#pragma once

#include <cstdint>
#include <optional>

#include "base/chunks.hpp"
#include "check/sink.hpp"
#include "sim/move_record.hpp"

namespace tesmara {

// The moves of a run kept for the timeline to play and the part to be cut
// from: the tool centre's moves (behind a check::ToolCentre, compensation
// applied) as the simulation's compact records, some 52 bytes a move, and
// the block of each programmed move, where the path view stands. Kept in
// pieces, not in one array: an array of millions grown by doubling holds up
// to three times what it keeps while it grows.
class MoveTape {
public:
    MoveTape() = default;
    MoveTape(const MoveTape&) = delete;
    MoveTape& operator=(const MoveTape&) = delete;

    // Hears the moves as programmed.
    check::MoveSink& programmed() { return m_programmed; }
    // Hears the tool centre's moves, the moves that cut.
    check::MoveSink& centre() { return m_centre; }
    void add(const check::Segment& centre, const check::Place& place);

    // How many programmed moves blocks 0..k made.
    std::int64_t movesUpTo(std::int64_t k) const;
    // Where the tool centre stands after block k: the end of its last move so far.
    std::optional<check::Point3> toolAt(std::int64_t k) const;

    std::size_t cutMoves() const { return m_cut.size(); }
    const sim::MoveRecord& cutMove(std::size_t i) const { return m_cut[i]; }
    // How many of the moves that cut blocks 0..k made.
    std::size_t cutMovesUpTo(std::int64_t k) const;
    template <class Visit>
    void forEachCut(Visit&& visit) const {
        for (const sim::MoveRecord& m : m_cut) {
            visit(m);
        }
    }

    std::size_t memoryBytes() const;

private:
    struct Programmed final : check::MoveSink {
        explicit Programmed(MoveTape& tape) : tape(tape) {}
        void move(const check::Segment& segment, const check::Place& place) override;
        MoveTape& tape;
    };
    struct Centre final : check::MoveSink {
        explicit Centre(MoveTape& tape) : tape(tape) {}
        void move(const check::Segment& segment, const check::Place& place) override;
        MoveTape& tape;
    };

    Chunks<std::int32_t> m_told;  // the block of each programmed move
    Chunks<sim::MoveRecord> m_cut;
    Programmed m_programmed{*this};
    Centre m_centre{*this};
};

}  // namespace tesmara
