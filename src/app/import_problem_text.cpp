#include "app/import_problem_text.hpp"

#include "app/system_reasons.hpp"

namespace tesmara {

namespace {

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
    {ImportError::DxfNotBuiltIn, "this build reads no DXF drawings", "本版本不能读取 DXF 图"},
    {ImportError::BadPatternValue, "the value of {0} cannot be used",
     "“{0}”的值不能用（须为数字；孔数为 1 到 1000 的整数，阵列共不超过 1000 个孔）"},
};

static_assert(rowsIndexedByKey(kTexts, static_cast<std::size_t>(ImportError::BadPatternValue) + 1),
              "one row per import error, indexed by it");

}  // namespace

std::string_view importProblemTemplate(ImportError error, Language language) {
    return textOf(kTexts, error, language);
}

std::string importProblemReason(const ImportProblem& problem, Language language) {
    const std::string detail = problem.error == ImportError::FileUnreadable
                                   ? systemReason(problem.systemError, language)
                                   : problem.detail;
    const std::string args[] = {detail};
    return fillTemplate(importProblemTemplate(problem.error, language), args);
}

}  // namespace tesmara
