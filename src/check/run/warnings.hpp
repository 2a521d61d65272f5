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
//
// A rapid straight down the hole the same tool has just cut is no rapid into
// the work while it stays above the depth the tool reached there: that is how
// a peck drill comes back to its last depth, written out as plain moves. The
// hole is the last one the tool fed straight down into from above the work
// (one column, so the memory stays flat however many holes a program makes).
class MoveWarnings final : public MoveSink {
public:
    explicit MoveWarnings(Warnings& warnings) : m_warnings(warnings) {}

    // The length compensation of the blocks before: a block's own G43 or G49
    // is read from its words, since its modes are told after its moves. A
    // new length puts the tool's tip elsewhere: the hole is forgotten.
    void modes(const Modes& modes, const Place&) override {
        if (modes.lengthComp != m_lengthComp || modes.lengthRegister != m_lengthRegister) {
            m_hole.tool = kNoTool;
        }
        m_lengthComp = modes.lengthComp;
        m_lengthRegister = modes.lengthRegister;
    }
    // Inline: the run tells it every move, and most need no look.
    void move(const Segment& s, const Place& p) override {
        const bool rapid = s.kind == MoveKind::Rapid;
        const bool down = s.end.z < s.start.z - kSamePoint;
        if (down && !rapid) {
            plunge(s);
        }
        if ((down && !lengthComp(p)) || (rapid ? std::min(s.start.z, s.end.z) < -kSamePoint
                                               : !(s.feed > 0.0) || s.spindle == 0.0)) {
            look(s, p);
        }
    }

private:
    static constexpr std::int32_t kNoTool = -1;
    // Where a tool has cut straight down: at X/Y, from above the work to `bottom`.
    struct Hole {
        std::int32_t tool = kNoTool;
        double x = 0.0;
        double y = 0.0;
        double bottom = 0.0;
    };

    // The length compensation the move at `p` runs with.
    bool lengthComp(const Place& p) const {
        const std::int8_t set = m_warnings.ncAt(p).lengthComp;
        return set >= 0 ? set == 1 : m_lengthComp;
    }
    // A feed going down: a hole cut, or the last one made deeper.
    void plunge(const Segment& s);
    // Whether the downward move `s` stays inside the hole its tool has cut.
    bool insideHole(const Segment& s) const;
    void look(const Segment& s, const Place& p);

    Warnings& m_warnings;
    bool m_lengthComp = false;
    std::int32_t m_lengthRegister = 0;
    Hole m_hole;
};

}  // namespace tesmara::check
