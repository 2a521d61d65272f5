#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tesmara::ui {

// One hole of a multi-hole main program: its lines (1-based) from "#30=" to
// the "M98" that calls the subprogram, and its centre where #30 and #31 are
// set to numbers.
struct HoleBlock {
    int firstLine = 0;
    int lastLine = 0;
    std::optional<double> x;
    std::optional<double> y;
};

std::vector<HoleBlock> holeBlocks(std::string_view program);

// The block whose centre lies nearest to (x, y); -1 when no block has one.
int nearestHoleBlock(const std::vector<HoleBlock>& blocks, double x, double y);

}  // namespace tesmara::ui
