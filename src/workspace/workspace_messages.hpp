#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "program/language.hpp"

namespace tesmara {

// What the workspace and the session tell the operator. The comment names
// each row's arguments.
enum class WorkspaceMessage {
    CannotCreate,                 // file, reason
    CannotAppend,                 // file, reason
    CannotRead,                   // file, reason
    CannotWrite,                  // file, reason
    CannotKeepBackup,             // backup file, reason
    CannotCreateFolder,           // folder, reason
    CannotUseFolder,              // folder, reason
    FolderNotOwned,               // folder
    FolderWritableByOthers,       // folder
    NoTemporaryFolder,            // the historical folder, reason
    LinkNotFollowed,              // a reason: none
    NotRegularFile,               // a reason: none
    WorkspaceUnusable,            // the problems
    SubprogramNumberTaken,        // workspace subprogram file, program number
    BackupKept,                   // backup main file, backup subprogram file
    FolderAboveNotOwned,          // the folder above, the workspace folder
    FolderAboveWritableByOthers,  // the folder above, the workspace folder
    NotEmptiedAfterExport,        // the exported file, the problems
};
inline constexpr int kWorkspaceMessageCount =
    static_cast<int>(WorkspaceMessage::NotEmptiedAfterExport) + 1;

// The desktop program, the only one with a workspace, speaks Chinese.
inline constexpr Language kDesktopLanguage = Language::Chinese;

std::string_view workspaceMessageTemplate(WorkspaceMessage message, Language language);

// How many arguments a row takes, for the catalog test.
int workspaceMessageArgCount(WorkspaceMessage message);

// The row in `language` with its placeholders filled from `args`.
std::string workspaceText(WorkspaceMessage message, std::initializer_list<std::string> args,
                          Language language = kDesktopLanguage);

}  // namespace tesmara
