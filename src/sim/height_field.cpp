#include "sim/height_field.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tesmara::sim {

namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

}  // namespace

FieldMemory::FieldMemory(std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count > SIZE_MAX / sizeof(float)) {
        throw std::bad_alloc();
    }
    m_bytes = count * sizeof(float);
#ifdef __linux__
    if (m_bytes >= 2 * kHugePage) {
        const std::size_t length = m_bytes + kHugePage;
        void* block =
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block != MAP_FAILED) {
            m_block = block;
            m_bytes = length;
            m_mapped = true;
            const auto at = reinterpret_cast<std::uintptr_t>(block);
            m_data = reinterpret_cast<float*>((at + kHugePage - 1) & ~(kHugePage - 1));
            // Only advice: without huge pages the memory is the same.
            madvise(m_data, count * sizeof(float), MADV_HUGEPAGE);
            return;
        }
    }
#endif
    m_block = std::calloc(count, sizeof(float));
    if (m_block == nullptr) {
        throw std::bad_alloc();
    }
    m_data = static_cast<float*>(m_block);
}

FieldMemory::FieldMemory(FieldMemory&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_mapped(std::exchange(other.m_mapped, false)),
      m_data(std::exchange(other.m_data, nullptr)) {}

FieldMemory& FieldMemory::operator=(FieldMemory&& other) noexcept {
    if (this != &other) {
        release();
        m_block = std::exchange(other.m_block, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        m_mapped = std::exchange(other.m_mapped, false);
        m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
}

FieldMemory::~FieldMemory() {
    release();
}

void FieldMemory::release() {
#ifdef __linux__
    if (m_mapped) {
        munmap(m_block, m_bytes);
        m_block = nullptr;
    }
#endif
    std::free(m_block);
    m_block = nullptr;
    m_data = nullptr;
}

HeightField::HeightField(double x0, double y0, double cell, std::int64_t columns, std::int64_t rows,
                         float top, float bottom)
    : m_x0(x0),
      m_y0(y0),
      m_cell(cell),
      m_columns(columns),
      m_rows(rows),
      m_top(top),
      m_bottom(bottom),
      m_heights(static_cast<std::size_t>(columns * rows)) {
    if (top != 0.0F || std::signbit(top)) {
        std::fill_n(m_heights.data(), columns * rows, top);
    }
}

HeightField::HeightField(const HeightField& other)
    : m_x0(other.m_x0),
      m_y0(other.m_y0),
      m_cell(other.m_cell),
      m_columns(other.m_columns),
      m_rows(other.m_rows),
      m_top(other.m_top),
      m_bottom(other.m_bottom) {
    if (!other.empty()) {
        m_heights = FieldMemory(static_cast<std::size_t>(m_columns * m_rows));
        std::memcpy(m_heights.data(), other.m_heights.data(),
                    static_cast<std::size_t>(m_columns * m_rows) * sizeof(float));
    }
}

HeightField& HeightField::operator=(const HeightField& other) {
    if (this != &other) {
        HeightField copy(other);
        *this = std::move(copy);
    }
    return *this;
}

float HeightField::heightAt(double x, double y) const {
    const double c = std::floor((x - m_x0) / m_cell);
    const double r = std::floor((y - m_y0) / m_cell);
    if (!(c >= 0 && r >= 0 && c < static_cast<double>(m_columns) &&
          r < static_cast<double>(m_rows))) {
        return m_top;
    }
    return at(static_cast<std::int64_t>(c), static_cast<std::int64_t>(r));
}

}  // namespace tesmara::sim
