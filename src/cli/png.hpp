#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/plot.hpp"
#include "sim/height_field.hpp"

namespace tesmara::cli {

// Whether this build draws PNG pictures (it needs Qt).
bool pngSupported();

// Rasterises the scene with Qt's painter into PNG bytes (empty if encoding
// fails); the only Qt use of tesmara-cli.
std::string renderPng(const check::PlotScene& scene);

// What was measured about a place of the part, written beside it.
struct PartLabel {
    double x = 0.0;
    double y = 0.0;
    std::string text;
};

// The part as PNG bytes (empty if encoding fails): the top view coloured by
// depth and lit from the upper left, with its axes, a scale bar, the depth
// legend and each label beside its place; under it the section along X at
// `sectionY` with the material filled in. The legend's range is also kept
// as the text "Depth" of the file.
std::string partPng(const sim::HeightField& field, double sectionY,
                    const std::vector<PartLabel>& labels, int maxWidth = 1000);

// The colour of a cut `fraction` of the way from the stock's top (0) to its
// bottom (1), as the picture and its legend show it: 0xRRGGBB.
std::uint32_t depthRgb(double fraction);

}  // namespace tesmara::cli
