/*
 * Collects a run's moves from two sinks into chunked lists. Programmed keeps only the block of
 * each programmed move, and Centre stores each tool-centre move as a sim::MoveRecord through add.
 * The queries binary-search these lists by block, so each list must stay in block order as it
 * grows.
 */
#include "playback/move_tape.hpp"

#include <algorithm>

namespace tesmara {

void MoveTape::Programmed::move(const check::Segment&, const check::Place& place) {
    // Only the block is kept, narrowed to 32 bits; the segment is dropped.
    tape.m_told.push_back(static_cast<std::int32_t>(place.block));
}

void MoveTape::Centre::move(const check::Segment& segment, const check::Place& place) {
    tape.add(segment, place);
}

void MoveTape::add(const check::Segment& centre, const check::Place& place) {
    m_cut.push_back(sim::MoveRecord::of(centre, place));
}

// Blocks only grow along both.
std::int64_t MoveTape::movesUpTo(std::int64_t k) const {
    // For told blocks {0,0,2,5}: k=2 gives 3 moves, and k=-1 gives 0.
    return std::partition_point(m_told.begin(), m_told.end(),
                                [k](std::int32_t block) { return block <= k; }) -
           m_told.begin();
}

std::size_t MoveTape::cutMovesUpTo(std::int64_t k) const {
    return static_cast<std::size_t>(
        std::partition_point(m_cut.begin(), m_cut.end(),
                             [k](const sim::MoveRecord& m) { return m.block <= k; }) -
        m_cut.begin());
}

std::optional<check::Point3> MoveTape::toolAt(std::int64_t k) const {
    const std::size_t moves = cutMovesUpTo(k);
    // There is no position before the first cutting block.
    if (moves == 0) {
        return std::nullopt;
    }
    const sim::MoveRecord& m = m_cut[moves - 1];
    return check::Point3{m.end[0], m.end[1], m.end[2]};
}

std::size_t MoveTape::memoryBytes() const {
    return m_told.memoryBytes() + m_cut.memoryBytes();
}

}  // namespace tesmara
