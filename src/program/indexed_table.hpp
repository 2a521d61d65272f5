#pragma once

#include <cstddef>

namespace tesmara {

// True when `rows` has `count` rows and row i is the row of key i (its `key`
// member), so that a key finds its row by index.
template <class Row, std::size_t N, class Key>
constexpr bool indexedByKey(const Row (&rows)[N], Key Row::*key, std::size_t count) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].*key) != i) {
            return false;
        }
    }
    return N == count;
}

}  // namespace tesmara
