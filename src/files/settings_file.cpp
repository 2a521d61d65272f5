/*
 * Reads and writes the user's settings file as a whole. On Windows, reading checks the path's type
 * with std::filesystem and then reads through readWholeFile. Elsewhere it walks the path with
 * walkPath and refuses anything that is not a plain file, or that notOwnPlace rejects. It then
 * reads from a descriptor opened in the walked folder, so the file checked is the file read.
 * Writing makes the folder first, then hands the bytes to writeOwnFileAtomically.
 */
#include "files/settings_file.hpp"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include "base/file_read.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/path_walk.hpp"
#endif

namespace tesmara {

namespace fs = std::filesystem;

namespace {

// Far more than any operator saves; a larger file is not ours.
constexpr std::uintmax_t kLargestSettings = 64u << 20;

// A standard error condition with no refusal attached.
FileFailure failureOf(std::errc error) {
    return {FileRefusal::None, std::make_error_code(error)};
}

}  // namespace

#ifdef _WIN32

std::optional<FileFailure> readSettingsFile(const fs::path& path, std::string& bytes) {
    bytes.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file reads as empty, and this is checked before ec.
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (ec) {
        return FileFailure{FileRefusal::None, ec};
    }
    if (status.type() != fs::file_type::regular) {
        return FileFailure{refusalOfType(status.type()), {}};
    }
    const auto failure = readWholeFile(path, bytes, {true, kLargestSettings});
    if (!failure) {
        return std::nullopt;
    }
    switch (failure->kind) {
        case FileReadError::NotPlainFile:  // swapped since the look
            return FileFailure{FileRefusal::NotRegular, {}};
        case FileReadError::TooLarge:
        case FileReadError::LineTooLong:  // no line limit is asked for
            return failureOf(std::errc::file_too_large);
        case FileReadError::Unreadable:
            break;
    }
    // Unreadable falls out of the switch and carries the system's own error.
    return FileFailure{FileRefusal::None, failure->error};
}

#else

std::optional<FileFailure> readSettingsFile(const fs::path& path, std::string& bytes) {
    bytes.clear();
    WalkedPath walked;
    // Any other walk failure, such as a foreign link or a broken final link, is passed on.
    if (auto failure = walkPath(path, walked)) {
        // No folder yet is no file yet: nothing was saved.
        const bool none = failure->refusal == FileRefusal::None &&
                          failure->error == std::errc::no_such_file_or_directory;
        return none ? std::nullopt : failure;
    }
    // Never opened when it is anything but a plain file: opening a FIFO
    // waits for a writer, reading a device may never end.
    const fs::file_type type = typeOfMode(walked.info.st_mode);
    if (walked.exists && type != fs::file_type::regular) {
        return FileFailure{refusalOfType(type), {}};
    }
    // Checked even for a missing file, so a missing file in an unsafe folder is a refusal, not an
    // empty read.
    if (auto refused = notOwnPlace(walked)) {
        return refused;
    }
    if (!walked.exists) {
        return std::nullopt;
    }
    Descriptor file(::openat(walked.folder.get(), walked.name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        return FileFailure{FileRefusal::None, std::error_code(errno, std::generic_category())};
    }
    if (!S_ISREG(info.st_mode)) {  // swapped since the walk
        return FileFailure{FileRefusal::NotRegular, {}};
    }
    // The stat size is checked first. The running total is checked again below, since the file may
    // grow while it is read.
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestSettings) {
        return failureOf(std::errc::file_too_large);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) {
            return std::nullopt;
        }
        // EINTR retries the read. Any other error stops it and leaves the bytes read so far in
        // bytes.
        if (got < 0 && errno != EINTR) {
            return FileFailure{FileRefusal::None, std::error_code(errno, std::generic_category())};
        }
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (bytes.size() > kLargestSettings) {
                return failureOf(std::errc::file_too_large);
            }
        }
    }
}

#endif

std::optional<FileFailure> writeSettingsFile(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path();
    std::error_code error;
    // The parents are made with default permissions. Only on POSIX is the settings folder itself
    // made with mode 0700.
    fs::create_directories(folder.parent_path(), error);
#ifdef _WIN32
    fs::create_directory(folder, error);
#else
    // EEXIST is not an error: a folder an earlier run made is reused with whatever mode it has.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::error_code(errno, std::generic_category());
    }
#endif
    if (error) {
        return FileFailure{FileRefusal::None, error};
    }
    return writeOwnFileAtomically(path, bytes);
}

}  // namespace tesmara
