#include "ui/hole_blocks.hpp"

#include <cmath>
#include <limits>

#include "holes/coordinate_text.hpp"

namespace tesmara::ui {

std::vector<HoleBlock> holeBlocks(std::string_view program) {
    std::vector<HoleBlock> blocks;
    bool open = false;
    int number = 0;
    for (std::size_t start = 0; start < program.size();) {
        std::size_t end = program.find('\n', start);
        end = end == std::string_view::npos ? program.size() : end;
        std::string_view line = program.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        start = end + 1;
        ++number;
        if (line.starts_with("#30=")) {
            blocks.push_back({number, number, parseNumber(line.substr(4)), std::nullopt});
            open = true;
        } else if (open && line.starts_with("#31=")) {
            blocks.back().y = parseNumber(line.substr(4));
        } else if (open && line.starts_with("M98")) {
            blocks.back().lastLine = number;
            open = false;
        }
    }
    return blocks;
}

int nearestHoleBlock(const std::vector<HoleBlock>& blocks, double x, double y) {
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].x || !blocks[i].y) {
            continue;
        }
        const double distance = std::hypot(*blocks[i].x - x, *blocks[i].y - y);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

}  // namespace tesmara::ui
