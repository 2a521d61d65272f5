#include "base/file_read.hpp"

#include <algorithm>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesmara {

namespace fs = std::filesystem;

namespace {

std::error_code systemError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

FileReadFailure failure(FileReadError kind, std::error_code error = {}) {
    return {kind, error, 0};
}

// What may be read: a plain file, a FIFO when the caller takes one.
bool readable(fs::file_type type, const FileReadLimits& limits) {
    return type == fs::file_type::regular || (!limits.plainFileOnly && type == fs::file_type::fifo);
}

#ifdef _WIN32
std::FILE* openFile(const fs::path& path, const FileReadLimits&, bool&) {
    return ::_wfopen(path.c_str(), L"rb");
}
#else
// Opened without waiting when only plain files are read, so a FIFO swapped
// in since the look is refused instead of waited on; `refused` when what was
// opened may not be read.
std::FILE* openFile(const fs::path& path, const FileReadLimits& limits, bool& refused) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (limits.plainFileOnly ? O_NONBLOCK : 0));
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return nullptr;
    }
    const fs::file_type opened = S_ISREG(info.st_mode)    ? fs::file_type::regular
                                 : S_ISFIFO(info.st_mode) ? fs::file_type::fifo
                                                          : fs::file_type::unknown;
    refused = !readable(opened, limits);
    std::FILE* file = refused ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}
#endif

}  // namespace

std::size_t firstLongLine(std::string_view bytes, std::size_t longest) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < bytes.size(); ++line) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::size_t length = end - start;
        length -= length > 0 && bytes[end - 1] == '\r' ? 1 : 0;
        if (length > longest) {
            return line;
        }
        start = end + 1;
    }
    return 0;
}

std::error_code readWholeStream(std::FILE* stream, std::string& bytes, std::uintmax_t largest) {
    char buffer[65536];
    errno = 0;
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > largest) {
            return std::make_error_code(std::errc::file_too_large);
        }
    }
    return std::ferror(stream) == 0 ? std::error_code() : systemError();
}

std::optional<FileReadFailure> readWholeFile(const fs::path& path, std::string& bytes,
                                             FileReadLimits limits) {
    bytes.clear();
    std::error_code ec;
    const fs::file_type type = fs::status(path, ec).type();
    if (type == fs::file_type::directory) {
        return failure(FileReadError::NotPlainFile,
                       std::make_error_code(std::errc::is_a_directory));
    }
    const bool known = !ec && type != fs::file_type::not_found;
    if (known && !readable(type, limits)) {
        return failure(FileReadError::NotPlainFile);
    }
    const std::uintmax_t size =
        known && type == fs::file_type::regular ? fs::file_size(path, ec) : 0;
    if (!ec && size > limits.largest) {
        return failure(FileReadError::TooLarge);
    }
    errno = 0;
    bool refused = false;
    std::FILE* file = openFile(path, limits, refused);
    if (refused) {
        return failure(FileReadError::NotPlainFile);
    }
    if (file == nullptr) {
        return failure(FileReadError::Unreadable, systemError());
    }
    bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::error_code error =
        std::ferror(file) == 0 ? readWholeStream(file, bytes, limits.largest) : systemError();
    std::fclose(file);
    if (bytes.size() > limits.largest) {
        return failure(FileReadError::TooLarge);
    }
    if (error) {
        return failure(FileReadError::Unreadable, error);
    }
    if (const std::size_t line = firstLongLine(bytes, limits.longestLine)) {
        return FileReadFailure{FileReadError::LineTooLong, {}, line};
    }
    return std::nullopt;
}

}  // namespace tesmara
