#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "link/link_settings.hpp"

namespace tesmara::link {

// The blocks that put the machine back into the modal state the program had
// before a block: units, plane, distance mode, work offset, tool and its
// length offset, spindle, coolant and feed, as the blocks before it set them.
struct RestartHeader {
    std::vector<std::string> blocks;
    // The program's blocks are read as words: a block before the restart
    // that computes or jumps (a macro, a subprogram call) leaves the state
    // unknown, and no header is made. 0 when the header is sound.
    std::uint64_t unknownAt = 0;
    std::uint64_t blocksRead = 0;  // fewer than asked: the program ends first
};

// The header for a restart at `block`, counted as sendProgram counts them
// with `settings`.
RestartHeader restartHeader(std::istream& program, const LinkSettings& settings,
                            std::uint64_t block);

}  // namespace tesmara::link
