/*
 * Writes the text and JSON reports of a simulation in English or Chinese, filling templates from a
 * table keyed by SimText. Both reports read one SimReport: status and stock lines, volume removed
 * and deepest Z, faults and per-feature measurements. allFaults adds the gouge as one more fault
 * and makes line numbers relative, so both outputs give the same faults. reportOk joins faults,
 * gouge, program errors and every measurement's ok() into one verdict. refusalText covers the
 * outcomes in which nothing was simulated.
 */
#include "sim/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/table_text.hpp"
#include "check/text/format.hpp"
#include "sim/local_measure.hpp"

namespace tesmara::sim {

namespace {

// The order must match kRows, as checked by the static_assert below, which counts rows up to
// FaultWhere; a text added after FaultWhere needs that bound moved.
enum class SimText {
    Simulated,   // {0} moves, {1} blocks
    BlockLimit,  // {0} the limit
    Cancelled,
    ProgramErrors,
    Stock,        // {0}..{5} the box, {6} the cell, {7} × {8} cells
    NominalTool,  // {0} tool, {1} diameter
    NominalHint,
    Removed,  // {0} mm³, {1} deepest Z
    NoFaults,
    FaultLine,  // {0} line, {1} code, {2} X, {3} Y, {4} depth
    FaultRapid,
    FaultFlutes,
    FaultHolder,
    FaultGouge,
    Measurements,
    FeatureAt,     // {0} number, {1} X, {2} Y
    MeasureLine,   // {0} quantity, {1} measured, {2} asked, {3} difference, {4} mark
    MeasureNoAsk,  // {0} quantity, {1} measured
    RidgeAt,       // {0} Y
    TooManyCells,  // {0} cells, {1} MB, {2} the limit, {3} the cell
    BadStock,
    NoMoves,
    SkippedMoves,   // {0} count
    ToolDiffers,    // {0} the tool, {1} the form's diameter, {2} the table's
    Unmeasured,     // {0} features not measured, {1} in all, {2} the cell they need
    TemplateAngle,  // {0} start depth, {1} depth per cut, {2} the angle cut, {3} asked
    FaultWhere,     // {0} code, {1} what, {2} X, {3} Y, {4} depth
};

// Each row holds the key, then the English and the Chinese template; a language may use the
// placeholders in another order, and Stock writes Z from {5} (bottom) to {4} (top).
constexpr TextRow<SimText> kRows[] = {
    {SimText::Simulated, "simulated {0} moves of {1} blocks", "已模拟 {1} 个程序段中的 {0} 个移动"},
    {SimText::BlockLimit,
     "the program did not end within {0} blocks: simulated up to the block limit",
     "程序在 {0} 个程序段内没有结束：只模拟到程序段上限"},
    {SimText::Cancelled, "cancelled: the part is not complete", "已取消：零件不完整"},
    {SimText::ProgramErrors, "the program has errors: simulated as far as it ran",
     "程序有错误：只模拟到出错为止"},
    {SimText::Stock, "stock X{0}..{1} Y{2}..{3} Z{5}..{4}; cell {6} mm ({7} × {8} cells)",
     "毛坯 X{0}..{1} Y{2}..{3} Z{5}..{4}；网格 {6} mm（{7} × {8} 格）"},
    {SimText::NominalTool,
     "tool T{0} has no diameter in the tool table: simulated as a flat end mill Ø{1}",
     "刀具 T{0} 在刀具表中没有直径：按 Ø{1} 平底立铣刀模拟"},
    {SimText::NominalHint, "name its diameter with --tool-table FILE",
     "请用 --tool-table FILE 给出其直径"},
    {SimText::Removed, "removed {0} mm³; deepest Z{1}", "去除 {0} mm³；最深 Z{1}"},
    {SimText::NoFaults, "no faults on the material", "材料上没有发现问题"},
    {SimText::FaultLine, "line {0}: {1}: {2} at X{3} Y{4}, {5} mm",
     "第 {0} 行：{1}：{2}，位置 X{3} Y{4}，{5} mm"},
    {SimText::FaultRapid, "a rapid move removes material", "快速移动切到了材料"},
    {SimText::FaultFlutes, "the cut is deeper than the flute length", "切削深度超过刃长"},
    {SimText::FaultHolder, "the holder touches the stock", "刀柄碰到毛坯"},
    {SimText::FaultGouge, "material removed outside the feature", "在特征之外切除了材料"},
    {SimText::Measurements, "measured on the simulated part:", "在模拟零件上测量："},
    {SimText::FeatureAt, "feature {0} at X{1} Y{2}:", "特征 {0}，位置 X{1} Y{2}："},
    {SimText::MeasureLine, "  {0}: {1} (asked {2}, difference {3}) {4}",
     "  {0}：{1}（要求 {2}，差 {3}）{4}"},
    {SimText::MeasureNoAsk, "  {0}: {1}", "  {0}：{1}"},
    {SimText::RidgeAt, " at Y{0}", "，位置 Y{0}"},
    {SimText::TooManyCells,
     "the stock would need {0} cells ({1} MB) at cell {3} mm, more than the limit of {2}; "
     "give a larger --cell or a smaller --stock",
     "毛坯在网格 {3} mm 时需要 {0} 格（{1} MB），超过上限 {2} 格；请用更大的 --cell 或更小的 "
     "--stock"},
    {SimText::BadStock, "the stock is empty or not finite: X0 < X1, Y0 < Y1 and BOTTOM < TOP",
     "毛坯为空或不是有限数：应为 X0 < X1、Y0 < Y1、BOTTOM < TOP"},
    {SimText::NoMoves, "no move goes below Z0: nothing to cut", "没有移动低于 Z0：没有切削"},
    {SimText::SkippedMoves, "{0} moves with values that are not finite were left out",
     "{0} 个移动的数值不是有限数，已略去"},
    {SimText::ToolDiffers,
     "the form plans for a tool of Ø{1}, the tool table gives T{0} Ø{2}: the part is cut with "
     "the table's",
     "表单按 Ø{1} 的刀具编程，刀具表中 T{0} 为 Ø{2}：按刀具表的刀具模拟"},
    {SimText::Unmeasured,
     "{0} of the {1} features not measured: the cells are too coarse, they need {2} mm",
     "{1} 个特征中 {0} 个分辨率不够，未测量：需要网格 {2} mm"},
    {SimText::TemplateAngle,
     "  the template shrinks each pass by the start depth: from {0} with cuts of {1} it cuts "
     "about {2}°; a start depth of {1} gives the {3}° asked",
     "  模板每刀的收缩按起始深度计算：起始深度 {0}、每刀 {1} 时切出约 {2}°；起始深度取 {1} "
     "才是要求的 {3}°"},
    {SimText::FaultWhere, "{0}: {1} at X{2} Y{3}, {4} mm", "{0}：{1}，位置 X{2} Y{3}，{4} mm"},
};

static_assert(rowsIndexedByKey(kRows, static_cast<std::size_t>(SimText::FaultWhere) + 1),
              "one row per text, indexed by it");

std::string text(SimText t, Language language, const std::vector<std::string>& args = {}) {
    return fillTemplate(textOf(kRows, t, language), args);
}

std::string mm(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    return buffer;
}

// The same for two decimals: -0.004 prints 0.00, while 0.005 prints 0.01 or 0.00 as printf rounds
// it.
std::string mm2(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(v) < 5e-3 ? 0.0 : v);
    return buffer;
}

// Indexed by the code's value, so FaultCode must run Rapid, Flutes, Holder, Gouge in that order.
SimText faultText(FaultCode code) {
    constexpr SimText kTexts[] = {SimText::FaultRapid, SimText::FaultFlutes, SimText::FaultHolder,
                                  SimText::FaultGouge};
    return kTexts[static_cast<std::size_t>(code)];
}

// JSON has no NaN or infinity, so both become null; %.6g keeps six significant digits, e.g.
// 123.4567 gives 123.457.
std::string jsonNumber(double v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

std::vector<Fault> allFaults(const SimReport& r) {
    std::vector<Fault> faults = r.outcome->faults;
    if (r.gouge) {
        faults.push_back(
            {FaultCode::Gouge, 0, r.gougeLine, 0, r.gouge->x, r.gouge->y, r.gouge->depth});
    }
    for (Fault& f : faults) {
        f.line = std::max(f.line - r.linesBefore, 0);
    }
    return faults;
}

void statusLines(const SimReport& r, Language language, std::string& out) {
    const SimOutcome& o = *r.outcome;
    out += text(SimText::Simulated, language,
                {std::to_string(o.movesApplied), std::to_string(r.moves->blocksExecuted)}) +
           "\n";
    if (r.moves->end == check::EndReason::BlockLimit) {
        out += text(SimText::BlockLimit, language, {std::to_string(r.blockLimit)}) + "\n";
    }
    // Cancelled is written once, whether the simulation or the checker stopped.
    if (o.status == SimStatus::Cancelled || r.moves->end == check::EndReason::Cancelled) {
        out += text(SimText::Cancelled, language) + "\n";
    }
    if (r.programHasErrors) {
        out += text(SimText::ProgramErrors, language) + "\n";
    }
    if (o.movesSkipped > 0) {
        out += text(SimText::SkippedMoves, language, {std::to_string(o.movesSkipped)}) + "\n";
    }
    const HeightField& f = o.field;
    // The far edges are the origin plus the cells times their size: x0 0 with 41 columns of 0.25
    // gives 10.250.
    out += text(SimText::Stock, language,
                {mm(f.x0()), mm(f.x0() + f.columns() * f.cell()), mm(f.y0()),
                 mm(f.y0() + f.rows() * f.cell()), mm(f.top()), mm(f.bottom()),
                 check::formatShort(f.cell(), 4), std::to_string(f.columns()),
                 std::to_string(f.rows())}) +
           "\n";
    for (const SimReport::ToolDiffers& d : r.toolsDiffer) {
        out += text(SimText::ToolDiffers, language,
                    {std::to_string(d.tool), check::formatShort(d.form, 4),
                     check::formatShort(d.table, 4)}) +
               "\n";
    }
    // The hint to name a diameter is added only when the report says the tool table can still be
    // given.
    for (const int tool : o.nominalTools) {
        out += nominalToolText(tool, o.nominalDiameter, language) +
               (r.nominalChangeable ? "; " + text(SimText::NominalHint, language) : "") + "\n";
    }
}

// Starts from the top, so a field with no cut reports the top as its deepest Z.
float deepest(const HeightField& f) {
    float low = f.top();
    for (std::int64_t r = 0; r < f.rows(); ++r) {
        const float* row = f.rowData(r);
        for (std::int64_t c = 0; c < f.columns(); ++c) {
            low = std::min(low, row[c]);
        }
    }
    return low;
}

std::string featureHead(const SimReport& r, std::size_t index, Language language) {
    // With a form the index is a feature's; without one it is an origin's, so the index must be
    // valid for whichever list is used.
    const bool form = !r.features.empty();
    const double x = form ? r.features[index].x : r.origins[index].x;
    const double y = form ? r.features[index].y : r.origins[index].y;
    return text(SimText::FeatureAt, language, {std::to_string(index + 1), mm(x), mm(y)});
}

// Where a measurement was taken, in work coordinates: its own place for
// what is found somewhere (a ridge, material left), else its feature's.
check::Point3 placeOf(const SimReport& r, const Measurement& m) {
    // These quantities are found at a place of their own; others fall back to their feature's
    // centre, then to the origin when there is no form, and last to their own x and y.
    if (m.quantity == Quantity::Ridge || m.quantity == Quantity::RingLeft ||
        m.quantity == Quantity::MaterialLeft) {
        return {m.x, m.y, 0.0};
    }
    if (m.feature < r.features.size()) {
        return {r.features[m.feature].x, r.features[m.feature].y, 0.0};
    }
    if (r.features.empty() && m.feature < r.origins.size()) {
        return r.origins[m.feature];
    }
    return {m.x, m.y, 0.0};
}

std::string measureLine(const Measurement& m, Language language) {
    // A difference of zero or more gets a plus sign; mm2 supplies the minus otherwise, e.g. 10.03
    // against 10.00 gives +0.03. The mark comes from ok(), which allows slackBelow more below the
    // asked value than above it.
    std::string line =
        m.asked
            ? text(SimText::MeasureLine, language,
                   {std::string(quantityName(m.quantity, language)), mm2(m.measured), mm2(*m.asked),
                    (m.measured >= *m.asked ? "+" : "") + mm2(m.measured - *m.asked),
                    m.ok() ? "✔" : "✖"})
            : text(SimText::MeasureNoAsk, language,
                   {std::string(quantityName(m.quantity, language)), mm2(m.measured)});
    // A ridge is given by Y alone; ring and material left add X after it.
    if (m.quantity == Quantity::Ridge || m.quantity == Quantity::RingLeft ||
        m.quantity == Quantity::MaterialLeft) {
        line += text(SimText::RidgeAt, language, {mm2(m.y)});
        if (m.quantity != Quantity::Ridge) {
            line += " X" + mm2(m.x);
        }
    }
    return line + "\n";
}

// Why the angle cut differs from the angle asked, when the template makes it.
std::string templateAngleLine(const FormFeature& f, Language language) {
    const std::optional<double> angle = templateAngle(f);
    // No line for a feature that is not a taper, or when the start depth equals the depth per cut.
    if (!angle) {
        return {};
    }
    return text(SimText::TemplateAngle, language,
                {check::formatShort(f.startDepth, 3), check::formatShort(f.stepDown, 3),
                 check::formatShort(*angle, 1), check::formatShort(f.angle, 3)}) +
           "\n";
}

}  // namespace

// Faults, a gouge or program errors fail at once. Otherwise every measurement must pass, and an
// Unmeasured one never does; a report with no measurements passes.
bool reportOk(const SimReport& r) {
    if (!r.outcome->faults.empty() || r.gouge || r.programHasErrors) {
        return false;
    }
    return std::all_of(r.measurements.begin(), r.measurements.end(),
                       [](const Measurement& m) { return m.ok(); });
}

std::string refusalText(const SimOutcome& o, double cell, std::int64_t maxCells,
                        Language language) {
    switch (o.status) {
        case SimStatus::TooManyCells:
            // Megabytes are four bytes a cell, rounded up: 3,000,001 cells are 12,000,004 bytes,
            // and (12,000,004 + 999,999) / 1,000,000 gives 13.
            return text(SimText::TooManyCells, language,
                        {std::to_string(o.cellsNeeded),
                         std::to_string(
                             (o.cellsNeeded * static_cast<std::int64_t>(sizeof(float)) + 999'999) /
                             1'000'000),
                         std::to_string(maxCells), check::formatShort(cell, 4)});
        case SimStatus::BadStock:
            return text(SimText::BadStock, language);
        case SimStatus::NoMoves:
            return text(SimText::NoMoves, language);
        case SimStatus::Cancelled:
            return text(SimText::Cancelled, language);
        // A finished simulation refuses nothing, so the text is empty.
        case SimStatus::Done:
            break;
    }
    return {};
}

std::string simTextReport(const SimReport& r, Language language) {
    std::string out;
    statusLines(r, language, out);
    const SimOutcome& o = *r.outcome;
    out += text(SimText::Removed, language, {mm2(o.volumeRemoved), mm(deepest(o.field))}) + "\n";
    const std::vector<Fault> faults = allFaults(r);
    if (faults.empty()) {
        out += text(SimText::NoFaults, language) + "\n";
    }
    for (const Fault& f : faults) {
        out += faultLineText(f, language) + "\n";
    }
    if (!r.measurements.empty()) {
        out += text(SimText::Measurements, language) + "\n";
    }
    // SIZE_MAX ensures the first measurement prints its head; measurements of one feature must be
    // adjacent, or the head is printed again.
    std::size_t shown = SIZE_MAX;
    for (const Measurement& m : r.measurements) {
        if (m.feature != shown) {
            shown = m.feature;
            out += featureHead(r, m.feature, language) + "\n";
        }
        out += measureLine(m, language);
        // The template's explanation follows an angle line only when a form supplied the feature.
        if (m.quantity == Quantity::Angle && m.feature < r.features.size()) {
            out += templateAngleLine(r.features[m.feature], language);
        }
    }
    if (const std::size_t unmeasured = unmeasuredCount(r.measurements); unmeasured > 0) {
        // The total counts features with a form and origins without one, matching how featureHead
        // numbers them.
        const std::size_t all = r.features.empty() ? r.origins.size() : r.features.size();
        out += text(SimText::Unmeasured, language,
                    {std::to_string(unmeasured), std::to_string(all),
                     check::formatShort(kMeasureCell, 4)}) +
               "\n";
    }
    return out;
}

std::string simJsonReport(const SimReport& r, Language language) {
    const SimOutcome& o = *r.outcome;
    const HeightField& f = o.field;
    std::string out = "{\n";
    // Each field ends with a comma except the one marked last, so measurements must stay the final
    // field.
    const auto field = [&out](std::string_view name, const std::string& value, bool last = false) {
        out += "  " + jsonString(name) + ": " + value + (last ? "\n" : ",\n");
    };
    field("ok", reportOk(r) ? "true" : "false");
    field("moves", std::to_string(o.movesApplied));
    field("blocks", std::to_string(r.moves->blocksExecuted));
    field("endless", r.moves->end == check::EndReason::BlockLimit ? "true" : "false");
    field("cancelled", o.status == SimStatus::Cancelled ? "true" : "false");
    field("programErrors", r.programHasErrors ? "true" : "false");
    field("skippedMoves", std::to_string(o.movesSkipped));
    field("stock", "{\"x0\": " + jsonNumber(f.x0()) + ", \"y0\": " + jsonNumber(f.y0()) +
                       ", \"x1\": " + jsonNumber(f.x0() + f.columns() * f.cell()) +
                       ", \"y1\": " + jsonNumber(f.y0() + f.rows() * f.cell()) + ", \"top\": " +
                       jsonNumber(f.top()) + ", \"bottom\": " + jsonNumber(f.bottom()) +
                       ", \"cell\": " + jsonNumber(f.cell()) + "}");
    std::string tools = "[";
    for (const int t : o.nominalTools) {
        // A size over one means an element already follows the bracket and needs a separator.
        tools += (tools.size() > 1 ? ", " : "") + std::to_string(t);
    }
    field("nominalTools", tools + "]");
    field("nominalDiameter", jsonNumber(o.nominalDiameter));
    field("volumeRemoved", jsonNumber(o.volumeRemoved));
    field("deepestZ", jsonNumber(deepest(f)));
    std::string faults = "[";
    for (const Fault& x : allFaults(r)) {
        // The first element opens on its own line without a comma; an empty list prints [] because
        // the closing newline is added only after elements.
        faults += std::string(faults.size() > 1 ? ",\n    " : "\n    ") +
                  "{\"code\": " + jsonString(faultCodeName(x.code)) +
                  ", \"line\": " + std::to_string(x.line) + ", \"x\": " + jsonNumber(x.x) +
                  ", \"y\": " + jsonNumber(x.y) + ", \"depth\": " + jsonNumber(x.depth) +
                  ", \"message\": " + jsonString(text(faultText(x.code), language)) + "}";
    }
    field("faults", faults + (faults.size() > 1 ? "\n  ]" : "]"));
    std::string measured = "[";
    for (const Measurement& m : r.measurements) {
        const check::Point3 at = placeOf(r, m);
        measured += std::string(measured.size() > 1 ? ",\n    " : "\n    ") +
                    "{\"feature\": " + std::to_string(m.feature + 1) +
                    ", \"quantity\": " + jsonString(quantityName(m.quantity, Language::English)) +
                    ", \"name\": " + jsonString(quantityName(m.quantity, language)) +
                    ", \"measured\": " + jsonNumber(m.measured) +
                    ", \"asked\": " + (m.asked ? jsonNumber(*m.asked) : "null") +
                    ", \"tolerance\": " + jsonNumber(m.tolerance) +
                    ", \"toleranceBelow\": " + jsonNumber(m.tolerance + m.slackBelow) +
                    ", \"x\": " + jsonNumber(at.x) + ", \"y\": " + jsonNumber(at.y) +
                    ", \"ok\": " + (m.ok() ? "true" : "false") + "}";
    }
    field("measurements", measured + (measured.size() > 1 ? "\n  ]" : "]"), true);
    return out + "}\n";
}

std::string nominalToolText(int tool, double diameter, Language language) {
    return text(SimText::NominalTool, language,
                {std::to_string(tool), check::formatShort(diameter, 4)});
}

// The line is printed as the fault holds it; allFaults has already made it relative.
std::string faultLineText(const Fault& f, Language language) {
    return text(SimText::FaultLine, language,
                {std::to_string(f.line), std::string(faultCodeName(f.code)),
                 text(faultText(f.code), language), mm(f.x), mm(f.y), mm(f.depth)});
}

// The same as faultLineText without the line, for a fault shown where its place is already known.
std::string faultWhereText(const Fault& f, Language language) {
    return text(SimText::FaultWhere, language,
                {std::string(faultCodeName(f.code)), text(faultText(f.code), language), mm(f.x),
                 mm(f.y), mm(f.depth)});
}

}  // namespace tesmara::sim
