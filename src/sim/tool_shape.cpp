#include "sim/tool_shape.hpp"

#include <algorithm>

namespace tesmara::sim {

std::optional<ToolShape> toolShape(const check::ToolTable& table, int tool) {
    const auto it = std::find_if(table.tools.begin(), table.tools.end(),
                                 [tool](const check::ToolEntry& e) { return e.tool == tool; });
    if (it == table.tools.end()) {
        return std::nullopt;
    }
    ToolShape shape;
    shape.diameter = it->diameter;
    shape.cornerRadius = std::min(it->cornerRadius.value_or(0.0), it->diameter / 2);
    shape.fluteLength = it->fluteLength.value_or(0.0);
    shape.stickOut = it->stickOut.value_or(0.0);
    shape.holderDiameter = it->holderDiameter.value_or(0.0);
    return shape;
}

}  // namespace tesmara::sim
