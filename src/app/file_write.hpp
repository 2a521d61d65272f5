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
    NotRegular,   // anything else that is not a plain file
    BrokenLink,   // a symbolic link to nothing
    InUse,        // another program holds the file open (Windows)
    ForeignLink,  // another user's symbolic link in a folder others may write
};

struct FileFailure {
    FileRefusal refusal = FileRefusal::None;
    std::error_code error;  // the system's reason; worded by failureReason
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
// unless another user planted it in a folder others may write; an existing
// target keeps its permission bits and, where the user may set it, its
// group. `temporaryName` is there for the tests.
std::optional<FileFailure> writeFileAtomically(
    const std::filesystem::path& path, std::string_view bytes,
    const std::function<std::string()>& temporaryName = randomTemporaryName);

}  // namespace tesmara
