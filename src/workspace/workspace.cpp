#include "workspace/workspace.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "program/layout.hpp"
#include "workspace/workspace_messages.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "files/folder_owner.hpp"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tesmara {

namespace fs = std::filesystem;

namespace {

// Plain descriptors on both systems; where the system has it, a symbolic link
// planted at a workspace name is refused instead of followed, and a FIFO
// does not block the program.
#ifdef _WIN32
constexpr int kRead = _O_RDONLY;
constexpr int kAppend = _O_WRONLY | _O_APPEND;
constexpr int kCreate = _O_WRONLY | _O_CREAT | _O_EXCL;

int openFile(const fs::path& file, int flags) {
    return ::_wopen(file.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
int readSome(int fd, char* data, std::size_t size) {
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int writeSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int closeFile(int fd) {
    return ::_close(fd);
}
bool isRegular(int fd) {
    struct _stat64 info {};
    return ::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}
int flushFile(int fd) {
    return ::_commit(fd) == 0 ? 0 : errno;
}
long long sizeOf(int fd) {
    return ::_filelengthi64(fd);
}
void truncateTo(int fd, long long size) {
    static_cast<void>(::_chsize_s(fd, size));
}
// NTFS journals its renames; a folder cannot be opened to flush it.
int flushFolder(const fs::path&) {
    return 0;
}
#else
constexpr int kRead = O_RDONLY;
constexpr int kAppend = O_WRONLY | O_APPEND;
constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL;

int openFile(const fs::path& file, int flags) {
    return ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
}
ssize_t readSome(int fd, char* data, std::size_t size) {
    return ::read(fd, data, size);
}
ssize_t writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
int closeFile(int fd) {
    return ::close(fd);
}
bool isRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}
int flushFile(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}
long long sizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_size : -1;
}
void truncateTo(int fd, long long size) {
    static_cast<void>(::ftruncate(fd, size));
}
// A name that changed is on disk only once its folder is.
int flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
#endif

constexpr int kNotRegular = -1;  // beside the errno values

#ifndef _WIN32
std::string errnoReason() {
    return systemReason(std::error_code(errno, std::generic_category()), kDesktopLanguage);
}
#endif

std::string reasonFor(int error) {
    switch (error) {
        case ELOOP:
            return workspaceText(WorkspaceMessage::LinkNotFollowed, {});
        case kNotRegular:
            return workspaceText(WorkspaceMessage::NotRegularFile, {});
        default:
            return systemReason(std::error_code(error, std::generic_category()), kDesktopLanguage);
    }
}

// A descriptor of a plain file, or -1 with `error` set.
int openRegular(const fs::path& file, int flags, int& error) {
    const int fd = openFile(file, flags);
    if (fd < 0) {
        error = errno == ENXIO ? kNotRegular : errno;  // a FIFO nobody reads
        return -1;
    }
    if (!isRegular(fd)) {
        closeFile(fd);
        error = kNotRegular;
        return -1;
    }
    return fd;
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = writeSome(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        bytes.remove_prefix(written < 0 ? 0 : static_cast<std::size_t>(written));
    }
    return 0;
}

// Opens, writes everything, flushes it to disk and closes; gives errno, or
// 0. A failure cuts the file back to what it held, so that it never keeps
// part of the bytes (a half program would be exported after a retry).
int writeTo(const fs::path& file, int flags, std::string_view bytes) {
    int error = 0;
    const int fd = openRegular(file, flags, error);
    if (fd < 0) {
        return error;
    }
    const long long before = sizeOf(fd);
    error = before < 0 ? errno : writeAll(fd, bytes);
    if (error == 0) {
        error = flushFile(fd);
    }
    if (error != 0 && before >= 0) {
        truncateTo(fd, before);
        flushFile(fd);
    }
    if (closeFile(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

int readFrom(const fs::path& file, std::string& text) {
    text.clear();
    int error = 0;
    const int fd = openRegular(file, kRead, error);
    if (fd < 0) {
        return error;
    }
    char buffer[65536];
    for (;;) {
        const auto got = readSome(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    closeFile(fd);
    text.resize(std::min(text.size(), text.find('\0')));
    return error;
}

// The file's new content goes to a new file that is renamed over it, so a
// reset that fails leaves the file as it was.
std::optional<std::string> createWith(const fs::path& file, std::string_view bytes) {
    removeLeftoverTemporaries(file.parent_path());
    const fs::path temporary = file.parent_path() / utf8Path(randomTemporaryName());
    int error = writeTo(temporary, kCreate, bytes);
    std::error_code ec;
    if (error == 0) {
        fs::rename(temporary, file, ec);
    }
    if (error != 0 || ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return workspaceText(
            WorkspaceMessage::CannotCreate,
            {pathText(file), ec ? systemReason(ec, kDesktopLanguage) : reasonFor(error)});
    }
    if (const int flushed = flushFolder(file.parent_path())) {
        return workspaceText(WorkspaceMessage::CannotCreate, {pathText(file), reasonFor(flushed)});
    }
    return std::nullopt;
}

std::optional<std::string> appendTo(const fs::path& file, std::string_view bytes) {
    // No O_CREAT: a workspace file that has gone is not made again behind the
    // operator's back.
    if (const int error = writeTo(file, kAppend, bytes)) {
        return workspaceText(WorkspaceMessage::CannotAppend, {pathText(file), reasonFor(error)});
    }
    return std::nullopt;
}

// Moves `file` to `backup`, or removes an older `backup` when there is no
// `file`, so that the pair always comes from one run.
std::optional<std::string> keepAs(const fs::path& file, const fs::path& backup) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) {
        fs::rename(file, backup, ec);
    } else {
        fs::remove(backup, ec);
    }
    if (ec) {
        return workspaceText(WorkspaceMessage::CannotKeepBackup,
                             {pathText(backup), systemReason(ec, kDesktopLanguage)});
    }
    if (const int error = flushFolder(backup.parent_path())) {
        return workspaceText(WorkspaceMessage::CannotKeepBackup,
                             {pathText(backup), reasonFor(error)});
    }
    return std::nullopt;
}

#ifdef _WIN32

// Another user's folder could hold files he planted or reads.
WorkspaceFolder checkedFolder(const fs::path& folder) {
    if (!ownedByThisUser(folder)) {
        return {folder, workspaceText(WorkspaceMessage::FolderNotOwned, {pathText(folder)})};
    }
    return {folder, std::nullopt};
}

// The historical folder only when it is this user's: on a PC shared by
// several users it belongs to the administrator.
WorkspaceFolder platformDefault() {
    const fs::path historical = "C:\\DOCUME~1\\ADMINI~1\\LOCALS~1\\Temp";
    std::error_code ec;
    if (fs::is_directory(historical, ec) && ownedByThisUser(historical)) {
        return {historical, std::nullopt};
    }
    fs::path temporary = fs::temp_directory_path(ec);
    if (ec) {
        return {temporary,
                workspaceText(WorkspaceMessage::NoTemporaryFolder,
                              {pathText(historical), systemReason(ec, kDesktopLanguage)})};
    }
    return checkedFolder(temporary);
}

#else

std::string userName() {
    const passwd* user = getpwuid(geteuid());
    return user != nullptr ? user->pw_name : std::to_string(geteuid());
}

// The workspace folder itself: this user's own folder, which nobody else
// may write in; a link, another user's folder or one that others may write
// in could let them read, plant or swap our files. It is refused, never
// repaired, since what was planted while it stood open would stay.
std::optional<std::string> unsafeFolder(const fs::path& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        return workspaceText(WorkspaceMessage::CannotUseFolder, {pathText(folder), errnoReason()});
    }
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        return workspaceText(WorkspaceMessage::FolderNotOwned, {pathText(folder)});
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return workspaceText(WorkspaceMessage::FolderWritableByOthers, {pathText(folder)});
    }
    return std::nullopt;
}

// Every folder above, up to the root, must be the superuser's or this
// user's, and others may write in it only when it is sticky: else another
// user could rename the workspace folder and put his own in its place.
std::optional<std::string> unsafeFolderAbove(const fs::path& folder) {
    std::error_code ec;
    const fs::path above = fs::canonical(fs::absolute(folder, ec).parent_path(), ec);
    if (ec) {
        return workspaceText(WorkspaceMessage::CannotUseFolder,
                             {pathText(folder), systemReason(ec, kDesktopLanguage)});
    }
    for (fs::path at = above;; at = at.parent_path()) {
        struct stat info {};
        if (stat(at.c_str(), &info) != 0) {
            return workspaceText(WorkspaceMessage::CannotUseFolder, {pathText(at), errnoReason()});
        }
        if (info.st_uid != 0 && info.st_uid != geteuid()) {
            return workspaceText(WorkspaceMessage::FolderAboveNotOwned,
                                 {pathText(at), pathText(folder)});
        }
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
            return workspaceText(WorkspaceMessage::FolderAboveWritableByOthers,
                                 {pathText(at), pathText(folder)});
        }
        if (at == at.parent_path()) {
            return std::nullopt;
        }
    }
}

WorkspaceFolder checkedFolder(const fs::path& folder) {
    auto error = unsafeFolder(folder);
    if (!error) {
        error = unsafeFolderAbove(folder);
    }
    return {folder, std::move(error)};
}

// The folder made for this user alone when it is not there yet; then
// checked as any workspace folder.
WorkspaceFolder madeFolder(const fs::path& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {folder, workspaceText(WorkspaceMessage::CannotCreateFolder,
                                      {pathText(folder), errnoReason()})};
    }
    return checkedFolder(folder);
}

fs::path homeFolder() {
    if (const auto home = environmentText("HOME"); home && fs::path(*home).is_absolute()) {
        return utf8Path(*home);
    }
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && user->pw_dir != nullptr ? fs::path(user->pw_dir) : fs::path();
}

// A folder no other user can make first (as anyone can a name in /tmp, and
// so block every start): in the session's own runtime folder, which the
// system makes for this user alone, else in the user's home, where the
// base directories the XDG rules name are made as they would be.
WorkspaceFolder platformDefault() {
    const auto runtime = environmentText("XDG_RUNTIME_DIR");
    if (runtime && fs::path(*runtime).is_absolute() && !unsafeFolder(utf8Path(*runtime))) {
        return madeFolder(utf8Path(*runtime) / "tesmara");
    }
    const fs::path home = homeFolder();
    if (home.empty()) {
        std::error_code ec;
        return madeFolder(fs::temp_directory_path(ec) / ("tesmara-" + userName()));
    }
    for (const fs::path& base : {home / ".local", home / ".local" / "state"}) {
        if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
            return {base, workspaceText(WorkspaceMessage::CannotCreateFolder,
                                        {pathText(base), errnoReason()})};
        }
    }
    return madeFolder(home / ".local" / "state" / "tesmara");
}

#endif

}  // namespace

fs::path Workspace::mainFile() const {
    return m_folder / utf8Path(kWorkspaceMainName);
}

fs::path Workspace::subprogramFile() const {
    return m_folder / utf8Path(kWorkspaceSubprogramName);
}

fs::path Workspace::backupMainFile() const {
    return m_folder / utf8Path(kBackupMainName);
}

fs::path Workspace::backupSubprogramFile() const {
    return m_folder / utf8Path(kBackupSubprogramName);
}

bool holdsPrograms(const WorkspaceTexts& texts) {
    return (!texts.main.empty() && texts.main != kWorkspaceMainStart) || !texts.subprograms.empty();
}

WorkspaceStart Workspace::start() const {
    WorkspaceStart outcome;
    WorkspaceTexts texts;
    for (const auto& [file, text] :
         {std::pair{mainFile(), &texts.main}, {subprogramFile(), &texts.subprograms}}) {
        if (const int error = readFrom(file, *text); error != 0 && error != ENOENT) {
            outcome.errors.push_back(
                workspaceText(WorkspaceMessage::CannotRead, {pathText(file), reasonFor(error)}));
        }
    }
    if (!outcome.errors.empty()) {
        return outcome;
    }
    if (holdsPrograms(texts)) {
        for (const auto& [file, backup] : {std::pair{mainFile(), backupMainFile()},
                                           {subprogramFile(), backupSubprogramFile()}}) {
            if (auto error = keepAs(file, backup)) {
                outcome.errors.push_back(*error);
                return outcome;
            }
        }
        outcome.backedUp = true;
    }
    outcome.errors = reset();
    return outcome;
}

std::vector<std::string> Workspace::reset() const {
    std::vector<std::string> errors;
    if (auto error = createWith(mainFile(), kWorkspaceMainStart)) {
        errors.push_back(*error);
    }
    if (auto error = createWith(subprogramFile(), "")) {
        errors.push_back(*error);
    }
    return errors;
}

WorkspaceRead Workspace::read() const {
    WorkspaceRead result;
    for (const auto& [file, text] : {std::pair{mainFile(), &result.texts.main},
                                     {subprogramFile(), &result.texts.subprograms}}) {
        if (const int error = readFrom(file, *text)) {
            result.errors.push_back(
                workspaceText(WorkspaceMessage::CannotRead, {pathText(file), reasonFor(error)}));
        }
    }
    return result;
}

std::optional<std::string> Workspace::readSubprograms(std::string& text) const {
    if (const int error = readFrom(subprogramFile(), text)) {
        return workspaceText(WorkspaceMessage::CannotRead,
                             {pathText(subprogramFile()), reasonFor(error)});
    }
    return std::nullopt;
}

std::optional<std::string> Workspace::appendMain(std::string_view bytes) const {
    return appendTo(mainFile(), bytes);
}

std::optional<std::string> Workspace::appendSubprogram(std::string_view bytes) const {
    return appendTo(subprogramFile(), bytes);
}

WorkspaceFolder findWorkspaceFolder() {
    const std::optional<std::string> chosen = environmentText(kWorkspaceFolderVariable);
    if (chosen && !chosen->empty()) {
        return checkedFolder(utf8Path(*chosen));
    }
    return platformDefault();
}

}  // namespace tesmara
