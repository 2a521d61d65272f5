#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_write.hpp"

namespace tesmara {

// The user's settings file is read whole through this and written whole
// through writeFileAtomically, never opened by anything else: a FIFO, a
// device or another user's link at its name is refused without waiting on
// it, and a file that cannot be written keeps what it held.

// The settings folder must be this user's and writable by nobody else, and
// a file in it his (see writeOwnFileAtomically): else another user could
// have planted what we would read or swap what we write, and nothing there
// is read or written.

// Reads the settings file at `path` into `bytes`; a missing file reads as
// empty. Only a plain file is read, a link only by the rule writes follow.
std::optional<FileFailure> readSettingsFile(const std::filesystem::path& path, std::string& bytes);

// Writes the settings file (or a file kept beside it) at `path`, making its
// folder, readable by this user alone, when there is none yet.
std::optional<FileFailure> writeSettingsFile(const std::filesystem::path& path,
                                             std::string_view bytes);

}  // namespace tesmara
