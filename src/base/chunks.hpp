#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/chunk_memory.hpp"

namespace tesmara {

// A sequence of plain records kept in blocks of a megabyte, for what a run
// of millions of blocks records. It grows without copying what it holds and
// holds at most one block more than it keeps; each block is mapped from the
// system on its own, so that a run let go gives its memory back at once.
template <class T>
class Chunks {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "records are copied as bytes and never destroyed one by one");

public:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    static constexpr std::size_t kPerChunk = (kChunkBytes + sizeof(T) - 1) / sizeof(T);

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const Chunks* chunks, std::size_t index) : m_chunks(chunks), m_i(index) {}

        reference operator*() const { return (*m_chunks)[m_i]; }
        pointer operator->() const { return &(*m_chunks)[m_i]; }
        reference operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { return *this += 1; }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
        const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
        const_iterator& operator+=(difference_type n) {
            m_i = static_cast<std::size_t>(static_cast<difference_type>(m_i) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.m_i) - static_cast<difference_type>(b.m_i);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_i == b.m_i;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_i <=> b.m_i;
        }

    private:
        const Chunks* m_chunks = nullptr;
        std::size_t m_i = 0;
    };

    Chunks() = default;
    Chunks(std::initializer_list<T> records) {
        for (const T& r : records) {
            push_back(r);
        }
    }
    Chunks(Chunks&& other) noexcept
        : m_chunks(std::move(other.m_chunks)), m_size(std::exchange(other.m_size, 0)) {}
    Chunks& operator=(Chunks&& other) noexcept {
        m_chunks = std::move(other.m_chunks);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }
    ~Chunks() = default;
    Chunks(const Chunks& other) { *this = other; }
    Chunks& operator=(const Chunks& other) {
        if (this != &other) {
            clear();
            for (const T& r : other) {
                push_back(r);
            }
        }
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T& operator[](std::size_t i) const { return m_chunks[i / kPerChunk][i % kPerChunk]; }
    T& operator[](std::size_t i) { return m_chunks[i / kPerChunk][i % kPerChunk]; }
    const T& back() const { return (*this)[m_size - 1]; }
    T& back() { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    void push_back(const T& record) {
        if (m_size == m_chunks.size() * kPerChunk) {
            m_chunks.emplace_back(static_cast<T*>(takeChunkMemory(kPerChunk * sizeof(T))));
        }
        new (m_chunks[m_size / kPerChunk].get() + m_size % kPerChunk) T(record);
        ++m_size;
    }
    // Grows with copies of `record`, or drops the last records.
    void resize(std::size_t size, const T& record) {
        while (m_size < size) {
            push_back(record);
        }
        m_size = size;
        m_chunks.resize((m_size + kPerChunk - 1) / kPerChunk);
    }
    void clear() { resize(0, T{}); }
    // What the blocks take, the last one's unused part included.
    std::size_t memoryBytes() const { return m_chunks.size() * kPerChunk * sizeof(T); }

private:
    struct Free {
        void operator()(T* chunk) const { giveChunkMemory(chunk, kPerChunk * sizeof(T)); }
    };
    std::vector<std::unique_ptr<T[], Free>> m_chunks;
    std::size_t m_size = 0;
};

}  // namespace tesmara
