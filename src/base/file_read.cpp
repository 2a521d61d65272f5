#include "base/file_read.hpp"

#include <cerrno>

namespace tesmara {

namespace fs = std::filesystem;

namespace {

std::error_code systemError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

FileReadFailure failure(FileReadError kind, std::error_code error = {}) {
    return {kind, error};
}

}  // namespace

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
    if (limits.plainFileOnly && known && type != fs::file_type::regular) {
        return failure(FileReadError::NotPlainFile);
    }
    const std::uintmax_t size =
        known && type == fs::file_type::regular ? fs::file_size(path, ec) : 0;
    if (!ec && size > limits.largest) {
        return failure(FileReadError::TooLarge);
    }
    errno = 0;
#ifdef _WIN32
    std::FILE* file = ::_wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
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
    return error ? std::optional(failure(FileReadError::Unreadable, error)) : std::nullopt;
}

}  // namespace tesmara
