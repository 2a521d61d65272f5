/*
 * Reads a tool table from CSV text and writes one back. parseToolTable walks the text line by
 * line. readHeader turns the first non-empty line into indexes into kOptional. readRow and
 * readOptional fill a ToolEntry from each later row, and duplicateOf checks it against the tools
 * already accepted. The first problem stops reading and leaves its line, cell, number and column
 * in the ToolTableRead, which reason and error turn into a kProblemTexts message. toolTableCsv
 * writes a table with the fewest column groups its tools need.
 */
#include "check/read/tool_table.hpp"

#include <algorithm>

#include "base/number_read.hpp"
#include "base/table_text.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

// {0} is the cell refused, {1} the number the problem names.
constexpr TextRow<ToolTableProblem> kProblemTexts[] = {
    {ToolTableProblem::None, "", ""},
    {ToolTableProblem::MissingHeader, "the header tool,diameter is missing",
     "缺少表头 tool,diameter"},
    {ToolTableProblem::BadHeader,
     "the header must be tool,diameter or tool,diameter,radius_register, not '{0}'",
     "表头应为 tool,diameter 或 tool,diameter,radius_register，而不是“{0}”"},
    {ToolTableProblem::CellCount, "has {0} cells, the header {1}", "有 {0} 项，应为 {1} 项"},
    {ToolTableProblem::BadTool, "tool '{0}' is not a tool number from 1 to 9999",
     "刀具号“{0}”不是 1 到 9999 的整数"},
    {ToolTableProblem::BadDiameter, "diameter '{0}' is not a length above 0",
     "直径“{0}”不是大于 0 的数"},
    {ToolTableProblem::BadRegister, "radius_register '{0}' is not a register from 1 to 9999",
     "半径寄存器“{0}”不是 1 到 9999 的整数"},
    {ToolTableProblem::RepeatedTool, "tool {1} is listed twice", "刀具 T{1} 已经在表中"},
    {ToolTableProblem::SharedRegister, "D{0} already holds the radius of tool {1}",
     "D{0} 已经存放刀具 T{1} 的半径"},
    {ToolTableProblem::UnknownColumn,
     "column '{0}' is none of radius_register, corner_radius, flute_length, stick_out, "
     "holder_diameter, point_angle, pitch, hand (each once)",
     "列“{0}”不是 radius_register、corner_radius、flute_length、stick_out、holder_diameter、"
     "point_angle、pitch、hand 之一（每列只能出现一次）"},
    {ToolTableProblem::BadLength, "{2} '{0}' is not a length of 0 or more",
     "{2}“{0}”不是大于或等于 0 的数"},
    {ToolTableProblem::BadCornerRadius, "corner_radius '{0}' is larger than half the diameter",
     "刀尖圆角半径 corner_radius“{0}”大于直径的一半"},
    {ToolTableProblem::BadPointAngle, "point_angle '{0}' is not an angle between 0 and 180",
     "刀尖角 point_angle“{0}”不是 0 到 180 之间的角度"},
    {ToolTableProblem::BadPitch, "pitch '{0}' is not a length above 0",
     "螺距 pitch“{0}”不是大于 0 的数"},
    {ToolTableProblem::BadHand, "hand '{0}' is none of R (right) and L (left)",
     "旋向 hand“{0}”只能是 R（右旋）或 L（左旋）"},
};

// The row index must equal the enum value, because problemTemplate looks a text up by it; a
// problem added after BadHand also needs this bound moved.
static_assert(rowsIndexedByKey(kProblemTexts,
                               static_cast<std::size_t>(ToolTableProblem::BadHand) + 1),
              "one row per problem, indexed by it");

// Upper bound for tool numbers and radius registers, enforced by parseWhole.
constexpr int kMaxNumber = 9999;

// The optional columns after tool,diameter, in the order a written table has them.
constexpr std::string_view kOptional[] = {
    "radius_register", "corner_radius", "flute_length", "stick_out",
    "holder_diameter", "point_angle",   "pitch",        "hand"};
// Indexes into kOptional that readOptional treats specially; they must follow its order and match
// kLengths.
constexpr std::size_t kPointAngle = 5;
constexpr std::size_t kPitch = 6;
constexpr std::size_t kHand = 7;

// Parallel to kOptional for indexes 1 to 6. Index 0 (the integer register) and kHand (7) have no
// member here; readOptional returns for both before this table is read.
std::optional<double> ToolEntry::*const kLengths[] = {nullptr,
                                                      &ToolEntry::cornerRadius,
                                                      &ToolEntry::fluteLength,
                                                      &ToolEntry::stickOut,
                                                      &ToolEntry::holderDiameter,
                                                      &ToolEntry::pointAngle,
                                                      &ToolEntry::pitch};

// R or L in either case, or the Chinese 右 or 左.
std::optional<ThreadHand> readHand(std::string_view text) {
    if (text == "R" || text == "r" || text == "右") {
        return ThreadHand::Right;
    }
    if (text == "L" || text == "l" || text == "左") {
        return ThreadHand::Left;
    }
    return std::nullopt;
}

// Accepts 0 to 9999 and leaves 0 in value on failure; callers reject 0 themselves where it is no
// valid number.
bool parseWhole(std::string_view text, int& value) {
    const std::optional<int> read = wholeNumber<int>(text);
    value = read.value_or(0);
    return read && value >= 0 && value <= kMaxNumber;
}

// Only finite numbers pass; every sign and range rule is left to the caller.
bool parseLength(std::string_view text, double& value) {
    const std::optional<double> read = finiteNumber(text);
    value = read.value_or(0.0);
    return read.has_value();
}

// `columns` holds the index into kOptional of each cell past the diameter.
ToolTableProblem readOptional(std::string_view text, std::size_t column, ToolEntry& e,
                              ToolTableRead& read) {
    // Set before any check, so whichever problem follows names this cell and column ({2} in
    // BadLength).
    read.cell = text;
    read.column = kOptional[column];
    // An empty register cell leaves 0, meaning the tool's own number; an explicit 0 or anything
    // past 9999 is BadRegister.
    if (column == 0) {
        return !text.empty() && (!parseWhole(text, e.radiusRegister) || !e.radiusRegister)
                   ? ToolTableProblem::BadRegister
                   : ToolTableProblem::None;
    }
    // An empty optional cell leaves the member unknown, so unknown stays distinct from a typed 0.
    if (text.empty()) {
        return ToolTableProblem::None;
    }
    if (column == kHand) {
        e.hand = readHand(text);
        return e.hand ? ToolTableProblem::None : ToolTableProblem::BadHand;
    }
    double value = 0.0;
    const bool number = parseLength(text, value);
    // Point angle and pitch get their own message before the generic length check; point_angle 180
    // gives BadPointAngle, not BadLength.
    if (column == kPointAngle && !(number && value > 0.0 && value < 180.0)) {
        return ToolTableProblem::BadPointAngle;
    }
    if (column == kPitch && !(number && value > 0.0)) {
        return ToolTableProblem::BadPitch;
    }
    if (!number || value < 0.0) {
        return ToolTableProblem::BadLength;
    }
    // Values that passed the angle or pitch checks are above 0, so they also pass the generic
    // check and land here.
    e.*kLengths[column] = value;
    // The diameter is already read, so the limit holds: diameter 10 refuses corner_radius 6 but
    // accepts 5 (a ball).
    return column == 1 && value > e.diameter / 2 ? ToolTableProblem::BadCornerRadius
                                                 : ToolTableProblem::None;
}

ToolTableProblem readRow(const std::vector<std::string_view>& c,
                         const std::vector<std::size_t>& columns, ToolEntry& e,
                         ToolTableRead& read) {
    // The cell carries the count found and number the count expected: header tool,diameter,pitch
    // with row "3,6" gives cell "2", number 3.
    if (c.size() != columns.size() + 2) {
        read.number = static_cast<int>(columns.size() + 2);
        read.cell = std::to_string(c.size());
        return ToolTableProblem::CellCount;
    }
    // Cells are checked left to right, and the first refused one is reported.
    if (!parseWhole(c[0], e.tool) || e.tool == 0) {
        read.cell = c[0];
        return ToolTableProblem::BadTool;
    }
    if (!parseLength(c[1], e.diameter) || e.diameter <= 0.0) {
        read.cell = c[1];
        return ToolTableProblem::BadDiameter;
    }
    // Optional cells start at index 2; columns[i] says which kOptional entry cell i + 2 is.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ToolTableProblem problem = readOptional(c[i + 2], columns[i], e, read);
        if (problem != ToolTableProblem::None) {
            return problem;
        }
    }
    return ToolTableProblem::None;
}

// A register of 0 stands for the tool's own number, so tool 5 without a register uses D5.
int registerOf(const ToolEntry& e) {
    return e.radiusRegister != 0 ? e.radiusRegister : e.tool;
}

// Compares only with rows accepted before; tool 5 without a register followed by tool 7 with
// register 5 gives SharedRegister, cell "5", number 5.
ToolTableProblem duplicateOf(const ToolEntry& e, ToolTableRead& read) {
    for (const ToolEntry& other : read.table.tools) {
        if (other.tool == e.tool) {
            read.number = e.tool;
            return ToolTableProblem::RepeatedTool;
        }
        if (registerOf(other) == registerOf(e)) {
            read.cell = std::to_string(registerOf(e));
            read.number = other.tool;
            return ToolTableProblem::SharedRegister;
        }
    }
    return ToolTableProblem::None;
}

// The optional columns of a header, or the problem with it.
ToolTableProblem readHeader(const std::vector<std::string_view>& c,
                            std::vector<std::size_t>& columns, ToolTableRead& read) {
    // The first two cells must match exactly, case included; parseToolTable sets the cell to the
    // whole line for BadHeader.
    if (c.size() < 2 || c[0] != "tool" || c[1] != "diameter") {
        return ToolTableProblem::BadHeader;
    }
    for (std::size_t i = 2; i < c.size(); ++i) {
        const auto* found = std::find(std::begin(kOptional), std::end(kOptional), c[i]);
        const auto index = static_cast<std::size_t>(found - std::begin(kOptional));
        // A column named twice is also UnknownColumn, as its message says "each once"; columns may
        // come in any order.
        if (found == std::end(kOptional) ||
            std::find(columns.begin(), columns.end(), index) != columns.end()) {
            read.cell = c[i];
            return ToolTableProblem::UnknownColumn;
        }
        columns.push_back(index);
    }
    return ToolTableProblem::None;
}

}  // namespace

// Returns the first match; a parsed table holds each tool once.
std::optional<double> ToolTable::diameter(int tool) const {
    const auto it = std::find_if(tools.begin(), tools.end(),
                                 [tool](const ToolEntry& e) { return e.tool == tool; });
    return it == tools.end() ? std::nullopt : std::optional(it->diameter);
}

std::optional<double> ToolTable::radius(int reg) const {
    // D0 answers 0 without a lookup, even in an empty table.
    if (reg == 0) {
        return 0.0;
    }
    const auto it = std::find_if(tools.begin(), tools.end(),
                                 [reg](const ToolEntry& e) { return registerOf(e) == reg; });
    return it == tools.end() ? std::nullopt : std::optional(it->diameter / 2);
}

ToolTableRead parseToolTable(std::string_view csv) {
    ToolTableRead read;
    if (csv.starts_with("\xEF\xBB\xBF")) {
        csv.remove_prefix(3);  // spreadsheet programs start their UTF-8 CSV with a BOM
    }
    bool header = false;
    std::vector<std::size_t> columns;
    // Stops at the first problem, so later lines are never read.
    while (!csv.empty() && read.ok()) {
        // The last line may lack a newline; find then gives npos and the rest of the text is
        // taken.
        const std::size_t end = std::min(csv.find('\n'), csv.size());
        const std::string_view line = trimmed(csv.substr(0, end));
        csv.remove_prefix(std::min(end + 1, csv.size()));
        // Counts blank lines too, so line is the line number in the file.
        ++read.line;
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string_view> c = tableCells(line, ",");
        if (!header) {
            header = true;
            // The first non-empty line is always the header, good or bad, and is never read as a
            // tool.
            read.problem = readHeader(c, columns, read);
            if (read.problem == ToolTableProblem::BadHeader) {
                read.cell = line;
            }
            continue;
        }
        ToolEntry e;
        read.problem = readRow(c, columns, e, read);
        // Only a row that parsed is checked for repeats, and only a row with no problem is kept.
        if (read.ok()) {
            read.problem = duplicateOf(e, read);
        }
        if (read.ok()) {
            read.table.tools.push_back(e);
        }
    }
    if (!header) {
        read.problem = ToolTableProblem::MissingHeader;
        read.line = 1;
    }
    return read;
}

std::string ToolTableRead::reason(Language language) const {
    // Cells come from a file or the operator's typing: nothing in them may
    // act on the terminal or break the message's line, and a long one is cut.
    const std::string args[] = {shownPiece(cell), std::to_string(number), shownPiece(column)};
    // The template slots are {0} the cell, {1} the number and {2} the column.
    return fillTemplate(problemTemplate(problem, language), args);
}

std::string ToolTableRead::error() const {
    // Always English, with the 1-based line in front; empty when there is no problem.
    return ok() ? std::string() : "line " + std::to_string(line) + ": " + reason(Language::English);
}

std::string_view problemTemplate(ToolTableProblem problem, Language language) {
    // Looks the row up by the problem's value, the order the static_assert above checks.
    return textOf(kProblemTexts, problem, language);
}

std::string toolTableCsv(const ToolTable& table) {
    // Tables without the simulation's or the hole tools' columns are written
    // as before, for older readers.
    const auto any = [&table](auto has) {
        // Runs a given test over every tool.
        return std::any_of(table.tools.begin(), table.tools.end(), has);
    };
    // Hole columns imply the shape columns, so written columns keep kOptional's order and every
    // row has the header's cell count.
    const bool holes =
        any([](const ToolEntry& e) { return e.pointAngle || e.pitch || e.hand.has_value(); });
    const bool shapes =
        holes || any([](const ToolEntry& e) {
            return e.cornerRadius || e.fluteLength || e.stickOut || e.holderDiameter;
        });
    std::string out = shapes ? "tool,diameter,radius_register,corner_radius,flute_length,"
                               "stick_out,holder_diameter"
                             : "tool,diameter,radius_register";
    out += holes ? ",point_angle,pitch,hand\n" : "\n";
    const auto length = [](std::optional<double> v) {
        // An unknown value is written as an empty cell, which parseToolTable reads back as
        // unknown.
        return v ? formatShort(*v, 4) : std::string();
    };
    for (const ToolEntry& e : table.tools) {
        out += std::to_string(e.tool) + "," + formatShort(e.diameter, 4) + "," +
               (e.radiusRegister != 0 ? std::to_string(e.radiusRegister) : std::string());
        if (shapes) {
            out += "," + length(e.cornerRadius) + "," + length(e.fluteLength) + "," +
                   length(e.stickOut) + "," + length(e.holderDiameter);
        }
        if (holes) {
            // Writes R or L, both of which readHand accepts.
            const std::string_view hand = !e.hand ? "" : *e.hand == ThreadHand::Right ? "R" : "L";
            out += "," + length(e.pointAngle) + "," + length(e.pitch) + "," + std::string(hand);
        }
        out += "\n";
    }
    return out;
}

}  // namespace tesmara::check
