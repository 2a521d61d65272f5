#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/file_write.hpp"

namespace tesmara {

// The user's settings file is read whole through this and written whole
// through writeFileAtomically, never opened by anything else: a FIFO, a
// device or another user's link at its name is refused without waiting on
// it, and a file that cannot be written keeps what it held.

// Reads the settings file at `path` into `bytes`; a missing file reads as
// empty. Only a plain file is read, a link only by the rule writes follow.
std::optional<FileFailure> readSettingsFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace tesmara
