#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/path/planner.hpp"
#include "check/sink.hpp"

namespace tesmara::check {

// The run's warnings into its diagnostics, each at most once a block: a loop
// that runs a doubtful block a thousand times is told about it once.
class Warnings {
public:
    Warnings(const CompiledText& text, std::vector<Diagnostic>& out);

    // About the block at `place`.
    void warn(const Place& place, Message message, std::vector<std::string> args = {},
              int column = 0);
    // The NC block at `place`: a line holds one block at most.
    const NcBlock& ncAt(const Place& place) const {
        return m_text.nc[m_text.blocks[m_blockAt[place.line]].nc];
    }
    int column(const NcBlock& nc, Address a) const { return m_text.column(nc, a); }

private:
    const CompiledText& m_text;
    std::vector<std::int32_t> m_blockAt;  // per line, its block (-1: none)
    std::vector<std::uint32_t> m_told;    // per line, one bit per warning
    std::vector<Diagnostic>& m_out;
};

// Warnings about a G43 or a G28 block as a whole, before it moves; no other
// block has any. `zBefore`: where Z stood before the block.
void inspectBlock(const CompiledText& text, const Place& place, const NcBlock& nc,
                  const Words& words, const ModalState& next, const Planned& planned,
                  double zBefore, Warnings& warnings);

// Warns about moves: down before the tool length is on, rapids into or below
// the work, feeds without a feed rate or with the spindle stopped.
class MoveWarnings final : public MoveSink {
public:
    explicit MoveWarnings(Warnings& warnings) : m_warnings(warnings) {}

    // The length compensation of the blocks before: a block's own G43 or G49
    // is read from its words, since its modes are told after its moves.
    void modes(const Modes& modes, const Place&) override { m_lengthComp = modes.lengthComp; }
    // Inline: the run tells it every move, and most need no look.
    void move(const Segment& s, const Place& p) override {
        const bool rapid = s.kind == MoveKind::Rapid;
        if ((s.end.z < s.start.z - kSamePoint && !lengthComp(p)) ||
            (rapid ? std::min(s.start.z, s.end.z) < -kSamePoint
                   : !(s.feed > 0.0) || s.spindle == 0.0)) {
            look(s, p);
        }
    }

private:
    // The length compensation the move at `p` runs with.
    bool lengthComp(const Place& p) const {
        const std::int8_t set = m_warnings.ncAt(p).lengthComp;
        return set >= 0 ? set == 1 : m_lengthComp;
    }
    void look(const Segment& s, const Place& p);

    Warnings& m_warnings;
    bool m_lengthComp = false;
};

}  // namespace tesmara::check
