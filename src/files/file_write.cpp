#include "files/file_write.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

#include "files/system_text.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/path_walk.hpp"
#endif

namespace tesmara {

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 100;
// A temporary file older than this is no other run's write in progress.
constexpr auto kLeftoverAge = std::chrono::minutes(1);

FileFailure systemFailure(std::error_code error) {
    return {FileRefusal::None, error};
}

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

#ifdef _WIN32

constexpr int kLinkHops = 40;

// The file that will be replaced, after every symbolic link on the way.
struct Target {
    fs::path folder;
    fs::path name;
    bool exists = false;
};

// The file that would be replaced, or why it may not be.
std::optional<FileFailure> findTarget(fs::path path, Target& target) {
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (status.type() == fs::file_type::not_found) {
            if (hops > 0) {
                return FileFailure{FileRefusal::BrokenLink, {}};
            }
            target = {folder, path.filename(), false};
            return std::nullopt;
        }
        if (ec) {
            return systemFailure(ec);
        }
        if (status.type() != fs::file_type::symlink) {
            target = {folder, path.filename(), true};
            if (status.type() != fs::file_type::regular) {
                return FileFailure{refusalOfType(status.type()), {}};
            }
            if ((status.permissions() & kAnyWrite) == fs::perms::none) {
                return FileFailure{FileRefusal::ReadOnly, {}};
            }
            return std::nullopt;
        }
        const fs::path link = fs::read_symlink(path, ec);
        if (ec || hops == kLinkHops) {
            return systemFailure(
                ec ? ec : std::make_error_code(std::errc::too_many_symbolic_link_levels));
        }
        path = link.is_absolute() ? link : folder / link;
    }
}

FileFailure windowsFailure(DWORD error) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return {FileRefusal::InUse, {}};
        default:
            return systemFailure(std::error_code(static_cast<int>(error), std::system_category()));
    }
}

DWORD writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return ERROR_SUCCESS;
}

// Our temporary files that a killed run left; one still being written by
// another run is younger than this.
void removeLeftovers(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = pathText(it->path().filename());
        if (isLeftoverName(name) && it->is_regular_file(ec) &&
            now - it->last_write_time(ec) > kLeftoverAge) {
            fs::remove(it->path(), ec);
        }
    }
}

// CREATE_NEW never opens what is already there, a planted link included.
// ReplaceFileW keeps the old file's attributes and security; a target that
// another program holds open cannot be replaced and is named as in use.
std::optional<FileFailure> replaceFile(const Target& target, std::string_view bytes,
                                       const std::function<std::string()>& temporaryName) {
    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kNameTries && file == INVALID_HANDLE_VALUE; ++i) {
        temporary = target.folder / utf8Path(temporaryName());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS &&
            error != ERROR_ALREADY_EXISTS) {
            return windowsFailure(error);
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return windowsFailure(ERROR_FILE_EXISTS);
    }
    DWORD error = writeAll(file, bytes);
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == ERROR_SUCCESS) {
        error = GetLastError();
    }
    const fs::path final = target.folder / target.name;
    if (error == ERROR_SUCCESS &&
        !(target.exists ? ReplaceFileW(final.c_str(), temporary.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                        : MoveFileExW(temporary.c_str(), final.c_str(), MOVEFILE_WRITE_THROUGH))) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        DeleteFileW(temporary.c_str());
        return windowsFailure(error);
    }
    return std::nullopt;
}

#else

FileFailure systemFailure(int error) {
    return systemFailure(std::error_code(error, std::generic_category()));
}

// A plain file that this user may write, else why not. A file nobody may
// write is read-only also for the superuser, who would write it anyway.
std::optional<FileFailure> refusalFor(const WalkedPath& walked) {
    if (!S_ISREG(walked.info.st_mode)) {
        return FileFailure{refusalOfType(typeOfMode(walked.info.st_mode)), {}};
    }
    const auto perms = static_cast<fs::perms>(walked.info.st_mode & 07777);
    if ((perms & kAnyWrite) == fs::perms::none ||
        (::faccessat(walked.folder.get(), walked.name.c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EPERM))) {
        return FileFailure{FileRefusal::ReadOnly, {}};
    }
    return std::nullopt;
}

using Target = WalkedPath;

// The file that would be replaced, or why it may not be.
std::optional<FileFailure> findTarget(const fs::path& path, Target& target) {
    if (auto refused = walkPath(path, target)) {
        return refused;
    }
    return target.exists ? refusalFor(target) : std::nullopt;
}

// The temporary name in the folder, removed unless the rename took it.
class NameGuard {
public:
    explicit NameGuard(int folder) : m_folder(folder) {}
    NameGuard(const NameGuard&) = delete;
    NameGuard& operator=(const NameGuard&) = delete;
    ~NameGuard() {
        if (!m_name.empty()) {
            ::unlinkat(m_folder, m_name.c_str(), 0);
        }
    }
    const std::string& name() const { return m_name; }
    void set(std::string name) { m_name = std::move(name); }
    void release() { m_name.clear(); }

private:
    int m_folder;
    std::string m_name;
};

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
    return 0;
}

// A name that is already taken, by anything, is passed over for a fresh one.
template <class Make>
int withFreshName(const std::function<std::string()>& temporaryName, NameGuard& guard, Make make) {
    for (int i = 0; i < kNameTries; ++i) {
        std::string name = temporaryName();
        if (make(name)) {
            guard.set(std::move(name));
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// File systems without owners or modes (FAT, some network drives) refuse
// these; the new file then keeps what the system gives it.
bool unsupported(int error) {
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// Owner and group first: changing them may clear the set-id bits.
int keepMetadataOf(int file, int folder, const WalkedPath& target) {
    struct stat old {};
    if (!target.exists || ::fstatat(folder, target.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    if (::fchown(file, old.st_uid, old.st_gid) != 0) {
        static_cast<void>(::fchown(file, static_cast<uid_t>(-1), old.st_gid));
    }
    if (::fchmod(file, old.st_mode & 07777) != 0 && !unsupported(errno)) {
        return errno;
    }
    return 0;
}

// Where the system has them, the bytes go to a file without a name, linked
// in only once complete: a process killed while writing leaves nothing.
int openUnnamed(int folder, mode_t mode) {
#ifdef O_TMPFILE
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    static_cast<void>(folder);
    static_cast<void>(mode);
    return -1;
#endif
}

// `mode` is a new file's, before the user's umask.
int fillTemporary(const WalkedPath& target, int folder, std::string_view bytes, mode_t mode,
                  const std::function<std::string()>& temporaryName, NameGuard& guard) {
    Descriptor file(openUnnamed(folder, mode));
    const bool unnamed = file.get() >= 0;
    int error = unnamed ? 0 : withFreshName(temporaryName, guard, [&](const std::string& name) {
        file.reset(::openat(folder, name.c_str(),
                            O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, mode));
        return file.get() >= 0;
    });
    if (error == 0) {
        error = keepMetadataOf(file.get(), folder, target);
    }
    if (error == 0) {
        error = writeAll(file.get(), bytes);
    }
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (error == 0 && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        error = withFreshName(temporaryName, guard, [&](const std::string& name) {
            return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    }
    const int closed = file.get() >= 0 ? file.close() : 0;
    return error != 0 ? error : closed;
}

// Our own temporary files (our names, this user's, plain files) that a
// killed run left; one still being written by another run is younger.
void removeLeftovers(int folder) {
    DIR* listing = ::fdopendir(::dup(folder));
    if (listing == nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info {};
        if (isLeftoverName(entry->d_name) &&
            ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - std::chrono::system_clock::from_time_t(info.st_mtime) > kLeftoverAge) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

// Everything happens relative to the walked folder: the name renamed over
// is the one checked, and a link planted there meanwhile is replaced, never
// followed.
std::optional<FileFailure> replaceFile(const WalkedPath& target, std::string_view bytes,
                                       const std::function<std::string()>& temporaryName,
                                       mode_t mode = 0666) {
    const Descriptor folder(::openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return systemFailure(errno);
    }
    removeLeftovers(folder.get());
    NameGuard guard(folder.get());
    if (const int error = fillTemporary(target, folder.get(), bytes, mode, temporaryName, guard)) {
        return systemFailure(error);
    }
    if (::renameat(folder.get(), guard.name().c_str(), folder.get(), target.name.c_str()) != 0) {
        return systemFailure(errno);
    }
    guard.release();
    if (::fsync(folder.get()) != 0) {
        return systemFailure(errno);
    }
    return std::nullopt;
}

#endif

}  // namespace

std::string randomTemporaryName() {
    std::random_device source;
    const std::uint64_t value = (std::uint64_t{source()} << 32) ^ source();
    char name[40];
    std::snprintf(name, sizeof name, ".tesmara-%016llx.tmp",
                  static_cast<unsigned long long>(value));
    return name;
}

bool isLeftoverName(std::string_view name) {
    constexpr std::string_view kStart = ".tesmara-";
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kDigits = 16;
    if (name.size() != kStart.size() + kDigits + kEnd.size() || !name.starts_with(kStart) ||
        !name.ends_with(kEnd)) {
        return false;
    }
    const std::string_view digits = name.substr(kStart.size(), kDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void removeLeftoverTemporaries(const fs::path& folder) {
#ifdef _WIN32
    removeLeftovers(folder);
#else
    const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() >= 0) {
        removeLeftovers(opened.get());
    }
#endif
}

std::optional<FileFailure> writeFileAtomically(const fs::path& path, std::string_view bytes,
                                               const std::function<std::string()>& temporaryName) {
    Target target;
    if (auto refused = findTarget(path, target)) {
        return refused;
    }
#ifdef _WIN32
    removeLeftovers(target.folder);
#endif
    return replaceFile(target, bytes, temporaryName);
}

std::optional<FileFailure> writeOwnFileAtomically(const fs::path& path, std::string_view bytes) {
#ifdef _WIN32
    return writeFileAtomically(path, bytes);
#else
    Target target;
    if (auto refused = walkPath(path, target)) {
        return refused;
    }
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        return FileFailure{refusalOfType(typeOfMode(target.info.st_mode)), {}};
    }
    if (auto refused = notOwnPlace(target)) {
        return refused;
    }
    if (auto refused = target.exists ? refusalFor(target) : std::nullopt) {
        return refused;
    }
    return replaceFile(target, bytes, randomTemporaryName, 0600);
#endif
}

std::optional<FileFailure> writeRefusal(const fs::path& path) {
    Target target;
    return findTarget(path, target);
}

FileRefusal refusalOfType(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return FileRefusal::Folder;
        case fs::file_type::block:
        case fs::file_type::character:
            return FileRefusal::Device;
        case fs::file_type::fifo:
            return FileRefusal::Fifo;
        case fs::file_type::socket:
            return FileRefusal::Socket;
        default:
            return FileRefusal::NotRegular;
    }
}

}  // namespace tesmara
