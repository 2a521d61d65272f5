#pragma once

#include <string>

#include "sim/height_field.hpp"

namespace tesmara::sim {

// A closed binary STL of the part at the field's own cells: each cell a
// column of stock up to its height, cells of one height merged into large
// faces, bounded by the stock's box. Its volume is the field's.
std::string partStl(const HeightField& field);

// A PNG of the part: the top view shaded as lit from the upper left, over a
// section along X through (x, y) with the material filled in.
std::string partPng(const HeightField& field, double sectionY, int maxWidth = 1000);

}  // namespace tesmara::sim
