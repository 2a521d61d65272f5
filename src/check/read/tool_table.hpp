#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/language.hpp"

namespace tesmara::check {

// The way a tap's thread turns.
enum class ThreadHand : std::uint8_t { Right, Left };

// One tool the operator keeps: its diameter, and the offset register D that
// holds its radius (0: the register of the tool's own number).
struct ToolEntry {
    int tool = 0;
    double diameter = 0.0;  // mm
    int radiusRegister = 0;
    // For the stock simulation; nothing where not known, and a 0 the
    // operator typed stays 0 (each initialised: a braced row may leave them out).
    std::optional<double> cornerRadius{};  // 0 flat, diameter / 2 a ball
    std::optional<double> fluteLength{};
    std::optional<double> stickOut{};  // from the holder to the tip
    std::optional<double> holderDiameter{};
    // For the hole-making windows: a drill's, centre drill's or chamfer
    // tool's included point angle (degrees), a tap's pitch and hand.
    std::optional<double> pointAngle{};
    std::optional<double> pitch{};
    std::optional<ThreadHand> hand{};
};

struct ToolTable {
    std::vector<ToolEntry> tools;

    bool empty() const { return tools.empty(); }
    std::optional<double> diameter(int tool) const;
    // The radius register D holds; D0 is the control's zero offset.
    std::optional<double> radius(int reg) const;
};

enum class ToolTableProblem {
    None,
    MissingHeader,
    BadHeader,
    CellCount,  // `number`: the header's cells
    BadTool,
    BadDiameter,
    BadRegister,
    RepeatedTool,
    SharedRegister,   // `number`: the tool whose radius the register already holds
    UnknownColumn,    // a header cell past tool,diameter that is none of the optional columns
    BadLength,        // an optional length that is not 0 or more; `column` names it
    BadCornerRadius,  // larger than half the diameter
    BadPointAngle,    // not strictly between 0 and 180 degrees
    BadPitch,         // not a length above 0
    BadHand,          // none of R and L
};

// A table read from CSV text: the header `tool,diameter`, then any of
// `radius_register`, `corner_radius`, `flute_length`, `stick_out`,
// `holder_diameter`, `point_angle`, `pitch`, `hand` (R or L), then one row
// per tool. Reading stops at the first problem.
struct ToolTableRead {
    ToolTable table;
    ToolTableProblem problem = ToolTableProblem::None;
    int line = 0;      // 1-based line of the problem
    std::string cell;  // the text refused
    int number = 0;
    std::string column;  // the header cell of the problem's column

    bool ok() const { return problem == ToolTableProblem::None; }
    // "diameter 'x' is not a length above 0", without the place.
    std::string reason(Language language) const;
    // "line 3: diameter 'x' is not a length above 0"; empty when read.
    std::string error() const;
};

// The catalog row of a problem, for the catalog test.
std::string_view problemTemplate(ToolTableProblem problem, Language language);

ToolTableRead parseToolTable(std::string_view csv);

// The same CSV, as the desktop program keeps the table: with only the columns
// older versions read where the tools need no more.
std::string toolTableCsv(const ToolTable& table);

}  // namespace tesmara::check
