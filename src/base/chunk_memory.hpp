#pragma once

#include <cstddef>

namespace tesmara {

// Memory for a block of records, mapped from the system on its own and given
// back to it when the block is freed. A block taken from the heap instead
// stays with the allocator once freed, scattered among small ones, and the
// process keeps it. Throws std::bad_alloc when there is none.
void* takeChunkMemory(std::size_t bytes);
void giveChunkMemory(void* block, std::size_t bytes) noexcept;

}  // namespace tesmara
