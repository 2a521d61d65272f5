#pragma once

#include <cstddef>
#include <cstdint>

namespace tesmara::sim {

// Zeroed memory for heights. The system hands out zeroed pages as they are
// first touched, so a large stock costs only what is cut of it; on Linux a
// large block asks for huge pages, which take a field's first touch in a few
// page faults instead of thousands.
class FieldMemory {
public:
    FieldMemory() = default;
    explicit FieldMemory(std::size_t count);
    FieldMemory(FieldMemory&& other) noexcept;
    FieldMemory& operator=(FieldMemory&& other) noexcept;
    FieldMemory(const FieldMemory&) = delete;
    FieldMemory& operator=(const FieldMemory&) = delete;
    ~FieldMemory();
    float* data() const { return m_data; }

private:
    void release();

    void* m_block = nullptr;
    std::size_t m_bytes = 0;
    bool m_mapped = false;
    float* m_data = nullptr;
};

// The stock as heights over a grid of square cells; cell (c, r) stands for
// the point at its centre, x0 + (c + 0.5) * cell, y0 + (r + 0.5) * cell.
class HeightField {
public:
    HeightField() = default;
    HeightField(double x0, double y0, double cell, std::int64_t columns, std::int64_t rows,
                float top, float bottom);
    HeightField(const HeightField& other);
    HeightField& operator=(const HeightField& other);
    HeightField(HeightField&&) noexcept = default;
    HeightField& operator=(HeightField&&) noexcept = default;
    ~HeightField() = default;

    double x0() const { return m_x0; }
    double y0() const { return m_y0; }
    double cell() const { return m_cell; }
    std::int64_t columns() const { return m_columns; }
    std::int64_t rows() const { return m_rows; }
    float top() const { return m_top; }
    float bottom() const { return m_bottom; }
    bool empty() const { return m_heights.data() == nullptr; }

    double xOf(std::int64_t column) const {
        return m_x0 + (static_cast<double>(column) + 0.5) * m_cell;
    }
    double yOf(std::int64_t row) const { return m_y0 + (static_cast<double>(row) + 0.5) * m_cell; }
    float at(std::int64_t column, std::int64_t row) const {
        return m_heights.data()[row * m_columns + column];
    }
    float* rowData(std::int64_t row) { return m_heights.data() + row * m_columns; }
    const float* rowData(std::int64_t row) const { return m_heights.data() + row * m_columns; }
    // The height at a point, the top outside the field.
    float heightAt(double x, double y) const;

private:
    double m_x0 = 0.0;
    double m_y0 = 0.0;
    double m_cell = 1.0;
    std::int64_t m_columns = 0;
    std::int64_t m_rows = 0;
    float m_top = 0.0F;
    float m_bottom = 0.0F;
    FieldMemory m_heights;
};

}  // namespace tesmara::sim
