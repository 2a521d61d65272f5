/*
 * Holds the English and Chinese template of every CliText message and fills their {n} places from
 * arguments. Each row gives a key and both languages, and textOf picks the row's text for the
 * language.
 */
#include "cli/cli_text.hpp"

namespace tesmara::cli {

namespace {

// Rows must stay in the order of the CliText values, one per value; the check below holds the
// table to that.
constexpr TextRow<CliText> kRows[] = {
    {CliText::CannotRead, "cannot read {0}: {1}", "无法读取 {0}：{1}"},
    {CliText::CannotWrite, "cannot write {0}: {1}", "无法写入 {0}：{1}"},
    {CliText::StandardInput, "standard input", "标准输入"},
    {CliText::StandardOutput, "standard output", "标准输出"},
    {CliText::WriteError, "write error", "写入出错"},
    {CliText::ToolTableLine, "tool table {0} line {1}: {2}", "刀具表 {0} 第 {1} 行：{2}"},
    {CliText::ExpandHasErrors, "the program has errors; nothing written",
     "程序有错误，没有写出任何内容"},
    {CliText::ExpandNoRadius, "the tool table {0} has no radius for D{1}; no centre path written",
     "刀具表 {0} 中没有 D{1} 的半径，没有写出刀具中心路径"},
    {CliText::PlotHasErrors, "the program has errors; drawn as far as it ran",
     "程序有错误，只画到出错为止"},
    {CliText::VariablesAt, "variables after block {0} of {1}:", "第 {0} / {1} 段后的变量："},
    {CliText::VariableLine, "#{0} = {1}  (set on line {2})", "#{0} = {1}（第 {2} 行设定）"},
    {CliText::VariableVacant, "vacant", "空"},
    {CliText::NoVariables, "no variable is set yet", "还没有设定任何变量"},
    {CliText::OutOfMemory,
     "out of memory: the input is too large for this machine; nothing more was done",
     "内存不足：输入对本机来说太大，命令已停止"},
    {CliText::NotRegularInput, "it is not a regular file (a device, a socket or the like)",
     "这不是普通文件（是设备、套接字之类）"},
    {CliText::InputTooLarge, "it is larger than {0} MB, the most read",
     "文件大于 {0} MB（读取的上限）"},
    {CliText::LineTooLong, "line {0} is longer than {1} characters, the most read",
     "第 {0} 行超过 {1} 个字符（读取的上限）"},
};

// An enum value added without its row, or a row out of place, stops the build here, as the table
// is checked against kCliTextCount.
static_assert(rowsIndexedByKey(kRows, kCliTextCount), "one row per text, indexed by it");

}  // namespace

// The template unfilled, with its {n} places as they are.
std::string_view cliTemplate(CliText text, Language language) {
    return textOf(kRows, text, language);
}

std::string cliText(CliText text, Language language, const std::vector<std::string>& args) {
    // For example CannotRead in English with {"a.nc", "no such file"} gives "cannot read a.nc: no
    // such file".
    return fillTemplate(cliTemplate(text, language), args);
}

}  // namespace tesmara::cli
