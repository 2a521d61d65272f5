#include "app/tool_match.hpp"

#include <algorithm>
#include <cmath>

#include "base/number_read.hpp"
#include "base/table_text.hpp"
#include "check/text/format.hpp"

namespace tesmara {

namespace {

// Closer than these a typed value and the table's agree: the form's texts
// and the table's cells are both rounded as the operator types them.
constexpr double kSameSize = 0.0005;  // mm
constexpr double kSameAngle = 0.05;   // degrees

// The number a field of the form holds, none when it holds none or no number.
std::optional<double> valueOf(const Operation& op, const FieldValues& texts,
                              std::string_view field) {
    if (findField(op, field) == nullptr) {
        return std::nullopt;
    }
    const auto it = texts.find(field);
    return it == texts.end() ? std::nullopt : finiteNumber(trimmed(it->second), PlusSign::Taken);
}

std::string shown(double v) {
    return check::formatShort(v, 3);
}

}  // namespace

std::vector<FieldProblem> toolMismatches(const Operation& op, const FieldValues& texts,
                                         const check::ToolTable& tools) {
    std::vector<FieldProblem> problems;
    const std::optional<double> number = valueOf(op, texts, "toolNumber");
    if (!number || *number != std::floor(*number)) {
        return problems;
    }
    const auto entry = std::find_if(tools.tools.begin(), tools.tools.end(),
                                    [&](const check::ToolEntry& e) { return e.tool == *number; });
    if (entry == tools.tools.end()) {
        return problems;
    }
    const std::string tool = std::to_string(entry->tool);
    const auto compare = [&](std::string_view field, std::optional<double> table, double same,
                             FormCode code) {
        const std::optional<double> typed = valueOf(op, texts, field);
        if (typed && table && std::fabs(*typed - *table) > same) {
            problems.push_back({field, code, {shown(*typed), tool, shown(*table)}});
        }
    };
    compare("drillDiameter", entry->diameter, kSameSize, FormCode::ToolDiameterDiffers);
    compare("pointAngle", entry->pointAngle, kSameAngle, FormCode::ToolAngleDiffers);
    compare("threadPitch", entry->pitch, kSameSize, FormCode::ToolPitchDiffers);
    // G84 turns a right-hand tap in, G74 a left-hand one.
    const std::optional<double> cycle = valueOf(op, texts, "tapCycle");
    if (cycle && entry->hand && (*cycle == 84 || *cycle == 74)) {
        const bool right = *entry->hand == check::ThreadHand::Right;
        if (right != (*cycle == 84)) {
            problems.push_back(
                {"tapCycle", FormCode::ToolHandDiffers, {shown(*cycle), tool, right ? "R" : "L"}});
        }
    }
    return problems;
}

}  // namespace tesmara
