#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace tesmara {

enum class FileReadError {
    NotPlainFile,  // a folder always; a FIFO or a device when only plain files are read
    TooLarge,      // more bytes than the caller takes
    Unreadable,    // the system's reason in `error`
};

struct FileReadFailure {
    FileReadError kind = FileReadError::Unreadable;
    std::error_code error;  // is_a_directory for a folder; empty for other refusals
};

struct FileReadLimits {
    bool plainFileOnly = false;  // a FIFO may wait for a writer, a device never end
    std::uintmax_t largest = UINTMAX_MAX;
};

// The whole file, whatever the platform's encoding of names, into `bytes`: a
// plain file in one piece of its size, never copied, and whatever it grew by
// meanwhile. A folder is refused before it is opened (some systems would open
// it and read nothing).
std::optional<FileReadFailure> readWholeFile(const std::filesystem::path& path, std::string& bytes,
                                             FileReadLimits limits = {});

// The rest of an open stream (standard input) appended to `bytes`; the
// system's reason when it fails, told apart from the end.
std::error_code readWholeStream(std::FILE* stream, std::string& bytes,
                                std::uintmax_t largest = UINTMAX_MAX);

}  // namespace tesmara
