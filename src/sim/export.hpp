#pragma once

#include <string>

#include "sim/height_field.hpp"

namespace tesmara::sim {

// A closed binary STL of the part at the field's own cells: each cell a
// column of stock up to its height, cells of one height merged into large
// faces, bounded by the stock's box. Its volume is the field's.
std::string partStl(const HeightField& field);

}  // namespace tesmara::sim
