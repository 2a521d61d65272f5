#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tesmara {

// Why a file was not written: a target we refuse to replace, or the system's
// own reason.
enum class FileRefusal {
    None,      // the system refused; see `error`
    ReadOnly,  // the target exists and may not be written
    Folder,    // directory
    Device,    // block or character device
    Fifo,      // named pipe
    Socket,
    NotRegular,    // anything else that is not a plain file
    BrokenLink,    // a symbolic link to nothing
    InUse,         // another program holds the file open (Windows)
    ForeignLink,   // another user's symbolic link in a folder others may write
    SharedFolder,  // a folder for this user's own files that is not his alone
    ForeignFile,   // another user's file where this user's own is kept
};

// What the message of a ForeignLink, SharedFolder or ForeignFile names.
struct RefusedPlace {
    std::string path;    // the link or file, as the path was walked to it
    std::string owner;   // its owner's name, or number when the system has none
    std::string folder;  // the folder it lies in
};

struct FileFailure {
    FileRefusal refusal = FileRefusal::None;
    std::error_code error;    // the system's reason; worded by failureReason
    RefusedPlace place = {};  // see RefusedPlace
};

// The refusal of a target that is not a plain file.
FileRefusal refusalOfType(std::filesystem::file_type type);

// A fresh, unpredictable name for the temporary file: hidden, and ending in
// ".tmp" so that one left by a killed process is never taken for a program.
std::string randomTemporaryName();

// Whether `name` is one randomTemporaryName gives.
bool isLeftoverName(std::string_view name);

// Removes from `folder` the temporary files a killed run of ours left: our
// names only, plain files of this user only, none young enough to be
// another run's write in progress.
void removeLeftoverTemporaries(const std::filesystem::path& folder);

// Replaces the file at `path` by `bytes`. The bytes go to a file created
// exclusively in the target's folder (never through a link planted there),
// are flushed to disk and renamed over the target, and the folder is flushed;
// any failure removes the temporary file, so an interrupted write leaves the
// old file whole, and our temporary files a killed run left there are
// removed. A symbolic link is followed to a plain file, which is replaced,
// only by the rule of mayFollowLink (path_walk.hpp); an existing
// target keeps its permission bits and, where the user may set it, its
// group. `temporaryName` is there for the tests.
std::optional<FileFailure> writeFileAtomically(
    const std::filesystem::path& path, std::string_view bytes,
    const std::function<std::string()>& temporaryName = randomTemporaryName);

// writeFileAtomically for a file of this user's own (his settings): the
// folder must be his and writable by nobody else, the file, when there is
// one, his; a new file is made readable by him alone.
std::optional<FileFailure> writeOwnFileAtomically(const std::filesystem::path& path,
                                                  std::string_view bytes);

// Why writeFileAtomically would refuse `path` as it is now, asked before the
// operator is asked whether to replace it; nothing is written.
std::optional<FileFailure> writeRefusal(const std::filesystem::path& path);

}  // namespace tesmara
