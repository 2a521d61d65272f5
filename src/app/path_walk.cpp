/*
 * Resolves a path one name at a time on POSIX systems. It holds an open descriptor for the current
 * folder and looks each name up relative to it without following links. Names still to walk wait
 * in a deque. A symbolic link met on the way must pass mayFollowLink; its text's names are then
 * pushed in front of the rest, and an absolute target starts again from the root. The walk hands
 * back the open folder of the last name, that name and its stat when it exists, or a FileFailure.
 * Descriptor owns each folder's descriptor, so the folder left behind is closed as the next one
 * replaces it.
 */
#ifndef _WIN32

#include "app/path_walk.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <system_error>

namespace tesmara {

namespace fs = std::filesystem;

namespace {

// The most links one walk may follow; the 41st gives ELOOP, so a cycle of links ends instead of
// spinning.
constexpr int kLinkHops = 40;

// Folders on the way need only be searched, not read.
#ifdef O_PATH
constexpr int kFolderOnTheWay = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
// Without O_PATH a folder on the way is opened read-only, so it must be readable by the user as
// well as searchable.
constexpr int kFolderOnTheWay = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

// An errno value with no refusal kind, so callers can tell system errors from the walk's own
// refusals.
FileFailure failureOf(int error) {
    return {FileRefusal::None, std::error_code(error, std::generic_category())};
}

// Empty parts and the root "/" are dropped, so "/a//b/" yields "a", "b"; "." and ".." stay as
// names and are looked up like any other.
void pushNamesInFront(const std::string& text, std::deque<std::string>& names) {
    // The names are gathered apart and inserted at once; inserting each one at the front would
    // reverse their order.
    std::deque<std::string> front;
    for (const auto& part : fs::path(text)) {
        const std::string name = part.string();
        if (!name.empty() && name != "/") {
            front.push_back(name);
        }
    }
    names.insert(names.begin(), front.begin(), front.end());
}

// The link's text, or an empty text with errno set.
std::string linkText(int folder, const std::string& name, off_t size) {
    // Sized from the link's lstat size, or 255 when it reports none, plus one byte. A link of size
    // 10 gets 11 bytes, so a read that fills all 11 means the text did not fit.
    std::string text(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    const ssize_t got = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    // readlinkat neither terminates the text nor reports truncation, so a full buffer is the only
    // sign of a cut-off text.
    if (got < 0 || static_cast<std::size_t>(got) >= text.size()) {
        errno = got < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Follows the link `name` in `at`: its names go in front of the rest, and
// an absolute one starts again at the root.
std::optional<FileFailure> followLink(Descriptor& at, const std::string& name,
                                      const struct stat& link, std::deque<std::string>& names) {
    // The folder holding the link is statted so that its sticky bit, its write bits and its owner
    // can be checked before the link is read.
    struct stat folder {};
    if (::fstat(at.get(), &folder) != 0) {
        return failureOf(errno);
    }
    if (!mayFollowLink(folder, link)) {
        return FileFailure{FileRefusal::ForeignLink, {}};
    }
    const std::string text = linkText(at.get(), name, link.st_size);
    // An empty text means the read failed; an errno of 0 at that point is reported as ENOENT.
    if (text.empty()) {
        return failureOf(errno == 0 ? ENOENT : errno);
    }
    // For an absolute target the current folder is replaced by the root, closing the old one. A
    // relative target goes on from the folder that holds the link.
    if (text.front() == '/') {
        at.reset(::open("/", kFolderOnTheWay));
        if (at.get() < 0) {
            return failureOf(errno);
        }
    }
    pushNamesInFront(text, names);
    return std::nullopt;
}

}  // namespace

// The old descriptor is closed through reset, and the other is left at -1 so only one owner ever
// closes it; moving onto itself changes nothing.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        reset(other.m_fd);
        other.m_fd = -1;
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void Descriptor::reset(int fd) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

// The field is cleared before closing, so the destructor will not close the same number again.
int Descriptor::close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

// Only the S_IFMT bits matter; a symbolic link and any type not listed give unknown.
fs::file_type typeOfMode(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return fs::file_type::regular;
        case S_IFDIR:
            return fs::file_type::directory;
        case S_IFBLK:
            return fs::file_type::block;
        case S_IFCHR:
            return fs::file_type::character;
        case S_IFIFO:
            return fs::file_type::fifo;
        case S_IFSOCK:
            return fs::file_type::socket;
        default:
            return fs::file_type::unknown;
    }
}

// A shared folder is sticky and writable by others. With a folder of mode 1777 owned by uid 0, a
// link owned by uid 1001 is refused for euid 1000 but followed if it is owned by uid 0 or 1000.
bool mayFollowLink(const struct stat& folder, const struct stat& link) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::optional<FileFailure> walkPath(const fs::path& path, WalkedPath& walked) {
    std::deque<std::string> names;
    pushNamesInFront(path.string(), names);
    // Relative paths start at the working folder, absolute ones at the root.
    Descriptor at(::open(path.is_absolute() ? "/" : ".", kFolderOnTheWay));
    // A path with no names, such as "" or "/", fails with ENOENT.
    if (at.get() < 0 || names.empty()) {
        return failureOf(at.get() < 0 ? errno : ENOENT);
    }
    bool endsInLink = false;  // the path's last name was a link
    // Only links count as hops; ordinary folders do not.
    for (int hops = 0;;) {
        const std::string name = names.front();
        names.pop_front();
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link show as itself, so it can be checked before it is
        // followed.
        if (::fstatat(at.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only the last name may be missing; a missing folder on the way, or any other error,
            // fails.
            if (errno != ENOENT || !names.empty()) {
                return failureOf(errno);
            }
            // The last name came through a link that points nowhere, which is refused rather than
            // creating a file at the link's target.
            if (endsInLink) {
                return FileFailure{FileRefusal::BrokenLink, {}};
            }
            walked = {std::move(at), name, false, {}};
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++hops > kLinkHops) {
                return failureOf(ELOOP);
            }
            // Set when the link was the path's last name, before its text adds names; it stays
            // set, so a chain of links ending in a missing name is still reported as broken.
            endsInLink = endsInLink || names.empty();
            if (auto refused = followLink(at, name, info, names)) {
                return refused;
            }
            // Following left nothing to walk, so the link's text held only "/".
            if (names.empty()) {  // a link to the root folder itself
                return FileFailure{FileRefusal::Folder, {}};
            }
            continue;
        }
        if (names.empty()) {
            walked = {std::move(at), name, true, info};
            return std::nullopt;
        }
        // Any name before the last must be a folder.
        if (!S_ISDIR(info.st_mode)) {
            return failureOf(ENOTDIR);
        }
        // The argument is evaluated before reset, so openat still uses the old folder, which is
        // closed only after the new one is opened.
        at.reset(::openat(at.get(), name.c_str(), kFolderOnTheWay));
        if (at.get() < 0) {
            return failureOf(errno);
        }
    }
}

}  // namespace tesmara

#endif
