/*
 * Holds an English and a Chinese template for each WorkspaceMessage in one table and fills a row's
 * placeholders from the given arguments. The table is indexed directly by the enum's value, which
 * a compile-time check ties to the rows' order. Each row also records how many arguments it takes,
 * which the catalog test compares with the placeholders in both texts.
 */
#include "workspace/workspace_messages.hpp"

#include <span>

#include "program/indexed_table.hpp"

namespace tesmara {

namespace {

// args is how many values the placeholders {0}, {1} and so on take; the catalog test checks it
// against both texts.
struct MessageText {
    WorkspaceMessage message;
    int args;
    std::string_view english;
    std::string_view chinese;
};

using enum WorkspaceMessage;

// Rows must stay in the enum's order, one per message; a new message needs a row at its matching
// position, or the static_assert below stops the build.
constexpr MessageText kTexts[] = {
    {CannotCreate, 2, "cannot create {0}: {1}", "无法创建 {0}：{1}"},
    {CannotAppend, 2, "cannot append to {0}: {1}", "无法追加到 {0}：{1}"},
    {CannotRead, 2, "cannot read {0}: {1}", "无法读取 {0}：{1}"},
    {CannotWrite, 2, "cannot write {0}: {1}", "无法写入 {0}：{1}"},
    {CannotKeepBackup, 2, "cannot keep the last run's unexported programs as {0}: {1}",
     "无法保存上次未汇出的程序到 {0}：{1}"},
    {CannotCreateFolder, 2, "cannot create the workspace folder {0}: {1}",
     "无法创建工作文件夹 {0}：{1}"},
    {CannotUseFolder, 2, "cannot use the workspace folder {0}: {1}", "无法使用工作文件夹 {0}：{1}"},
    {FolderNotOwned, 1,
     "the workspace folder {0} is not safe (it is not this user's folder): refused",
     "工作文件夹不安全（不是本用户的文件夹） {0}：拒绝使用"},
    {FolderWritableByOthers, 1,
     "the workspace folder {0} is not safe (other users can write in it): refused; remove it or "
     "set its permissions to 700",
     "工作文件夹不安全（其他用户可以写入） {0}：拒绝使用；请删除它或把权限改为 700"},
    {NoTemporaryFolder, 2, "no temporary folder ({0} and TEMP are both unusable): {1}",
     "找不到临时文件夹（{0} 与 TEMP 都不可用）：{1}"},
    {LinkNotFollowed, 0, "this is a symbolic link, which is not followed",
     "这是一个符号链接，不会跟随"},
    {NotRegularFile, 0, "this is not a regular file", "这不是普通文件"},
    {WorkspaceUnusable, 1, "the workspace cannot be used; no program was added or exported:\n{0}",
     "工作区不可用，没有加入或汇出任何程序：\n{0}"},
    {SubprogramNumberTaken, 2,
     "the workspace ({0}) already holds another program O{1}; one exported file cannot define it "
     "twice, so nothing was added to the workspace. Choose another subprogramNumber.",
     "工作区（{0}）中已有另一个程序 O{1}，同一个汇出文件不能两次定义它，所以本次没有加入工作区。"
     "请另选“子程序号”。"},
    {BackupKept, 2,
     "the last run ended with programs in the workspace that were not exported; they were kept "
     "as:\n{0}\n{1}",
     "上次运行结束时，工作区里还有未汇出的程序，已保存为：\n{0}\n{1}"},
    {FolderAboveNotOwned, 2,
     "the workspace folder {1} is not safe: the folder {0} above it belongs to another user, who "
     "could swap its files; refused",
     "工作文件夹 {1} 不安全：它上面的文件夹 {0} "
     "属于其他用户，其他用户可以调换其中的文件；拒绝使用"},
    {FolderAboveWritableByOthers, 2,
     "the workspace folder {1} is not safe: other users can write in the folder {0} above it "
     "(and it is not sticky), so they could swap its files; refused",
     "工作文件夹 {1} 不安全：其他用户可以写入它上面的文件夹 {0}（且没有粘滞位），"
     "可以调换其中的文件；拒绝使用"},
    {NotEmptiedAfterExport, 2,
     "the programs were exported to {0}, but the workspace could not be emptied, so they are "
     "still in it:\n{1}",
     "程序已汇出到 {0}，但工作区无法清空，程序仍在工作区中：\n{1}"},
};

static_assert(indexedByKey(kTexts, &MessageText::message, kWorkspaceMessageCount),
              "one row per message, indexed by it");

// No range check: the enum value is used as the array index, which is valid for each declared
// WorkspaceMessage.
const MessageText& row(WorkspaceMessage message) {
    return kTexts[static_cast<int>(message)];
}

}  // namespace

// Any language other than Chinese gets the English text.
std::string_view workspaceMessageTemplate(WorkspaceMessage message, Language language) {
    return language == Language::Chinese ? row(message).chinese : row(message).english;
}

int workspaceMessageArgCount(WorkspaceMessage message) {
    return row(message).args;
}

// An initializer_list's elements are contiguous, so a span over them passes the arguments by
// position: "{0}" takes the first, "{1}" the second, as the catalog test shows. The default
// language is kDesktopLanguage.
std::string workspaceText(WorkspaceMessage message, std::initializer_list<std::string> args,
                          Language language) {
    return fillTemplate(workspaceMessageTemplate(message, language),
                        std::span<const std::string>(args.begin(), args.size()));
}

}  // namespace tesmara
