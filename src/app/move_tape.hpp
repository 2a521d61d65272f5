#pragma once

#include <cstdint>
#include <optional>

#include "base/chunks.hpp"
#include "check/check.hpp"
#include "check/sink.hpp"

namespace tesmara {

// Every move of a run as the run told it, kept small (a million moves take
// some 45 MB), for the timeline to play; and the moves that cut the part:
// the tool centre where the result worked it out (the first moves, with
// cutter compensation applied), the told moves after. The moves are kept in
// pieces, not in one array: an array of millions grown by doubling holds up
// to three times what it keeps while it grows.
class MoveTape final : public check::MoveSink {
public:
    // An arc's radius and start angle follow from its start and centre.
    struct Move {
        float start[3] = {};
        float end[3] = {};
        float centre[2] = {};
        float sweep = 0.0F;
        std::int32_t block = 0;
        std::int16_t tool = 0;
        check::MoveKind kind = check::MoveKind::Rapid;
        check::Shape shape = check::Shape::Line;
    };

    void move(const check::Segment& segment, const check::Place& place) override;
    void add(const check::Segment& segment, std::int64_t block);
    static check::Segment segmentOf(const Move& move);

    // The tool centre path the result keeps takes the place of the moves it
    // stands for, as the moves that cut; the told moves stay as they are.
    void takeCentre(const check::CheckResult& result);

    const Chunks<Move>& told() const { return m_told; }
    // How many moves blocks 0..k made.
    std::int64_t movesUpTo(std::int64_t k) const;
    // Where the tool stands after block k: the end of the last move so far.
    std::optional<check::Point3> toolAt(std::int64_t k) const;

    std::size_t cutMoves() const { return m_centre.size() + m_told.size() - m_replaced; }
    const Move& cutMove(std::size_t i) const {
        return i < m_centre.size() ? m_centre[i] : m_told[i - m_centre.size() + m_replaced];
    }
    // How many of the moves that cut blocks 0..k made.
    std::size_t cutMovesUpTo(std::int64_t k) const;
    template <class Visit>
    void forEachCut(Visit&& visit) const {
        for (std::size_t i = 0; i < cutMoves(); ++i) {
            visit(cutMove(i));
        }
    }

    std::size_t memoryBytes() const;

private:
    Chunks<Move> m_told;
    Chunks<Move> m_centre;
    std::size_t m_replaced = 0;  // the told moves the centre path stands for
};

}  // namespace tesmara
