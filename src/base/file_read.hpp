#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tesmara {

enum class FileReadError {
    NotPlainFile,  // a folder or a device always; a FIFO when only plain files are read
    TooLarge,      // more bytes than the caller takes
    Unreadable,    // the system's reason in `error`
    LineTooLong,   // a line longer than the caller takes, at `line`
};

struct FileReadFailure {
    FileReadError kind = FileReadError::Unreadable;
    std::error_code error;  // is_a_directory for a folder; empty for other refusals
    std::size_t line = 0;   // of LineTooLong, from 1
};

struct FileReadLimits {
    bool plainFileOnly = false;  // else a FIFO too, which may wait for its writer
    std::uintmax_t largest = UINTMAX_MAX;
    std::size_t longestLine = SIZE_MAX;  // bytes in a line, its line end not counted
};

// The whole file, whatever the platform's encoding of names, into `bytes`: a
// plain file in one piece of its size, never copied, and whatever it grew by
// meanwhile. A folder or a device (which may never end) is refused before it
// is read, and so is a FIFO when only plain files are: one that is one when
// opened is never waited on.
std::optional<FileReadFailure> readWholeFile(const std::filesystem::path& path, std::string& bytes,
                                             FileReadLimits limits = {});

// The rest of an open stream (standard input) appended to `bytes`; the
// system's reason when it fails, told apart from the end.
std::error_code readWholeStream(std::FILE* stream, std::string& bytes,
                                std::uintmax_t largest = UINTMAX_MAX);

// The first line (from 1) of `bytes` longer than `longest` bytes, or 0.
std::size_t firstLongLine(std::string_view bytes, std::size_t longest);

}  // namespace tesmara
