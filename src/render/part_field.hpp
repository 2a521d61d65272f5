#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/part_render.hpp"
#include "sim/height_field.hpp"

namespace tesmara::render {

// The simulation's field as the renderer reads it, not copied.
HeightField viewOf(const sim::HeightField& field);

// The simulated stock at one moment, shared between the window and the
// threads that draw it: `shape` views `field`.
struct PartField {
    std::shared_ptr<const sim::HeightField> field;
    // The block that last lowered each cell, -1 where nothing cut; may be empty.
    std::shared_ptr<const std::vector<std::int32_t>> cutBy;
    HeightField shape;

    static PartField of(std::shared_ptr<const sim::HeightField> field,
                        std::shared_ptr<const std::vector<std::int32_t>> cutBy = {});
    bool empty() const { return !field || field->empty(); }
    std::size_t cells() const { return shape.heights.size(); }
    double heightAt(std::int32_t cell) const {
        return shape.heights[static_cast<std::size_t>(cell)];
    }
    std::int64_t cutAt(std::int32_t cell) const {
        return cutBy && static_cast<std::size_t>(cell) < cutBy->size()
                   ? (*cutBy)[static_cast<std::size_t>(cell)]
                   : -1;
    }
};

}  // namespace tesmara::render
