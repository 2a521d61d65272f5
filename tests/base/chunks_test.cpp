// Records kept in blocks: across the blocks' edges they read back as a
// plain array of them would, and the searches of the timeline work on them.
#include "base/chunks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tesmara {
namespace {

struct Record {
    std::int32_t block = 0;
    double value = 0.0;
};

TEST(Chunks, ReadBackAsTheRecordsPutInAcrossBlocks) {
    const std::size_t count = Chunks<Record>::kPerChunk * 2 + 7;
    Chunks<Record> chunks;
    std::vector<Record> plain;
    for (std::size_t i = 0; i < count; ++i) {
        const Record r{static_cast<std::int32_t>(i / 3), static_cast<double>(i) * 0.5};
        chunks.push_back(r);
        plain.push_back(r);
    }
    ASSERT_EQ(chunks.size(), count);
    EXPECT_EQ(chunks.memoryBytes(), 3 * Chunks<Record>::kPerChunk * sizeof(Record));
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(chunks[i].value, plain[i].value) << i;
    }
    EXPECT_EQ(chunks.back().value, plain.back().value);
    EXPECT_EQ(static_cast<std::size_t>(chunks.end() - chunks.begin()), count);
    // A search by block over the whole, as the timeline makes.
    const auto byBlock = [](std::int32_t k, const Record& r) { return k < r.block; };
    for (const std::size_t at :
         {std::size_t{0}, Chunks<Record>::kPerChunk - 1, Chunks<Record>::kPerChunk, count - 1}) {
        const std::int32_t k = plain[at].block;
        EXPECT_EQ(std::upper_bound(chunks.begin(), chunks.end(), k, byBlock) - chunks.begin(),
                  std::upper_bound(plain.begin(), plain.end(), k, byBlock) - plain.begin())
            << at;
    }

    // Cut back into the first block, grown again, moved and copied.
    chunks.resize(5, Record{});
    EXPECT_EQ(chunks.memoryBytes(), Chunks<Record>::kPerChunk * sizeof(Record));
    chunks.resize(Chunks<Record>::kPerChunk + 1, Record{-1, 9.0});
    EXPECT_EQ(chunks[4].value, plain[4].value);
    EXPECT_EQ(chunks.back().value, 9.0);
    Chunks<Record> moved = std::move(chunks);
    EXPECT_TRUE(chunks.empty());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
    const Chunks<Record> copy = moved;
    ASSERT_EQ(copy.size(), moved.size());
    EXPECT_EQ(copy[Chunks<Record>::kPerChunk].block, -1);
    moved.clear();
    EXPECT_EQ(moved.memoryBytes(), 0U);
    EXPECT_EQ(copy.size(), Chunks<Record>::kPerChunk + 1);
}

}  // namespace
}  // namespace tesmara
