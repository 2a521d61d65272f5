#include "base/chunk_memory.hpp"

#include <new>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace tesmara {

// On Windows the heap itself maps blocks of this size on their own.
void* takeChunkMemory(std::size_t bytes) {
#ifdef _WIN32
    return ::operator new(bytes);
#else
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return block;
#endif
}

void giveChunkMemory(void* block, std::size_t bytes) noexcept {
#ifdef _WIN32
    (void)bytes;
    ::operator delete(block);
#else
    munmap(block, bytes);
#endif
}

}  // namespace tesmara
