#include "cli/png.hpp"

namespace tesmara::cli {

// Built without Qt: pictures are SVG only.
bool pngSupported() {
    return false;
}

std::string renderPng(const check::PlotScene&) {
    return {};
}

std::string partPng(const sim::HeightField&, double, const std::vector<PartLabel>&, int) {
    return {};
}

std::uint32_t depthRgb(double) {
    return 0;
}

}  // namespace tesmara::cli
