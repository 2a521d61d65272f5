/*
 * Gives the English and Chinese text for hole-file and pattern import errors from a catalog with
 * one row per ImportError, and a compile-time check ties each row's position to its error.
 * importProblemReason picks the single argument, {0}: for an unreadable file it is the system's
 * reason for the stored system error, and for every other error it is the problem's detail passed
 * through shownPiece. The result leaves out the line it refers to, which callers place themselves.
 */
#include "app/import_problem_text.hpp"

#include "files/system_reasons.hpp"

namespace tesmara {

namespace {

// Rows must stay in ImportError order, because textOf looks them up by the error. A row without
// {0} still gets the one argument from importProblemReason.
constexpr TextRow<ImportError> kTexts[] = {
    {ImportError::FileUnreadable, "cannot be read: {0}", "无法读取：{0}"},
    {ImportError::NotRegularFile, "is not a regular file (a folder, pipe or device)",
     "不是普通文件（是文件夹、管道或设备）"},
    {ImportError::NoXYColumns, "the header names no X or no Y column", "表头缺少 X 列或 Y 列"},
    {ImportError::UnknownColumn, "column '{0}' is not X, Y or a per-hole field",
     "列“{0}”不是 X、Y 或本窗口的每孔字段"},
    {ImportError::RepeatedColumn, "column '{0}' is named twice", "列“{0}”重复"},
    {ImportError::TooManyCells, "more cells than columns", "单元格比列多"},
    {ImportError::MissingCoordinate, "{0} is missing", "缺少 {0}"},
    {ImportError::NotANumber, "'{0}' is not a number", "“{0}”不是数字"},
    {ImportError::NoCircles, "the drawing has no circles", "图中没有圆"},
    {ImportError::BadRadius, "circle with radius {0}", "圆的半径为 {0}"},
    {ImportError::NoCircleOfDiameter, "the drawing has no circle of diameter {0}",
     "图中没有直径为 {0} 的圆"},
    {ImportError::BadPatternValue, "the value of {0} cannot be used",
     "“{0}”的值不能用（须为数字；孔数为 1 到 1000 的整数，阵列共不超过 1000 个孔）"},
    {ImportError::NulInFile, "a zero byte (NUL): the file is damaged or not text",
     "有零字节（NUL）：文件已损坏或不是文本文件"},
    {ImportError::Truncated, "the file ends here, before its end: it is cut short",
     "文件在此处结束，没有结尾：文件不完整"},
    {ImportError::BadGroupCode, "'{0}' is not a DXF group code: the file is damaged",
     "“{0}”不是 DXF 组码：文件已损坏"},
    {ImportError::BinaryDxf, "a binary DXF, which is not read; save the drawing as ASCII DXF",
     "这是二进制 DXF，不能读取；请把图另存为 ASCII DXF"},
    {ImportError::UnitsConverted, "the drawing is in {0}; converted to mm",
     "图纸单位为 {0}，已换算为毫米"},
    {ImportError::UnknownUnits, "drawing units $INSUNITS = {0} cannot be converted to mm",
     "图纸单位 $INSUNITS = {0}，不能换算为毫米"},
    {ImportError::UnevenScale, "a circle placed with unequal X and Y scales is not a circle",
     "圆所在的块以不同的 X、Y 比例插入，已不是圆"},
    {ImportError::TooManyCircles, "more than {0} circles; the rest are not read",
     "圆超过 {0} 个，其余的没有读取"},
    {ImportError::MissingBlock, "block '{0}' is placed but not defined", "插入的块“{0}”没有定义"},
    {ImportError::BlockNesting, "block '{0}' is nested too deep or in itself",
     "块“{0}”嵌套太深或嵌套了自己"},
    {ImportError::FileTooLarge, "the file is larger than {0} MB", "文件大于 {0} MB"},
    {ImportError::OutOfRange, "'{0}' is beyond ±1000000", "“{0}”超出 ±1000000"},
    {ImportError::LineTooLong, "the line is longer than {0} characters, the most read",
     "这一行超过 {0} 个字符（读取的上限）"},
    {ImportError::NoHoles, "the file gives no holes", "文件中没有孔"},
    {ImportError::TiltedCircle,
     "{0} lies in a plane tilted from XY (its extrusion direction is not along "
     "Z): not read",
     "{0} 所在的平面与 XY 平面不平行（拉伸方向不沿 Z 轴），没有读取"},
};

// The row count is taken as TiltedCircle's value plus one, so the check covers every error up to
// and including TiltedCircle.
static_assert(rowsIndexedByKey(kTexts, static_cast<std::size_t>(ImportError::TiltedCircle) + 1),
              "one row per import error, indexed by it");

}  // namespace

std::string_view importProblemTemplate(ImportError error, Language language) {
    return textOf(kTexts, error, language);
}

std::string importProblemReason(const ImportProblem& problem, Language language) {
    // Only FileUnreadable reads systemError. Every other error takes its text from the stored
    // detail.
    const std::string detail = problem.error == ImportError::FileUnreadable
                                   ? systemReason(problem.systemError, language)
                                   : shownPiece(problem.detail);
    // Each template uses at most {0}, so one argument is enough.
    const std::string args[] = {detail};
    return fillTemplate(importProblemTemplate(problem.error, language), args);
}

}  // namespace tesmara
