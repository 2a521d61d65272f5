/*
 * Resolves a POSIX path by hand, one name at a time, so that the last folder is held open and the
 * caller acts on the final name relative to it. walkPath keeps a queue of names still to visit.
 * When a name is a link, followLink asks mayFollowLink about the link's owner and folder, then
 * puts the target's names at the front of the queue, restarting at the root for an absolute
 * target. Descriptor owns each opened folder and closes the previous one as the walk moves on.
 * notOwnPlace then judges the folder and file reached against this user.
 */
#ifndef _WIN32

#include "files/path_walk.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <system_error>

namespace tesmara {

namespace fs = std::filesystem;

namespace {

// Caps how many links one walk may follow, so a loop of links ends with ELOOP instead of spinning.
constexpr int kLinkHops = 40;

// Folders on the way need only be searched, not read.
constexpr int kFolderOnTheWay = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A plain system error, with no refusal and no place.
FileFailure failureOf(int error) {
    return {FileRefusal::None, std::error_code(error, std::generic_category())};
}

// Empty parts and the root "/" are dropped, so "/a/b" queues a, b in that order, ahead of what was
// queued. The caller decides where the walk starts.
void pushNamesInFront(const std::string& text, std::deque<std::string>& names) {
    std::deque<std::string> front;
    for (const auto& part : fs::path(text)) {
        const std::string name = part.string();
        if (!name.empty() && name != "/") {
            front.push_back(name);
        }
    }
    names.insert(names.begin(), front.begin(), front.end());
}

// A name in the folder `folder` as the messages show it; the walk of a
// relative path starts in "".
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string shownFolder(const std::string& folder) {
    return folder.empty() ? std::string(".") : folder;
}

// The link's text, or an empty text with errno set. `link` is the link
// itself, opened without following it, so the text read is the one of the
// link whose owner was checked, whatever is swapped in at its name.
std::string linkText(int link, off_t size) {
    // A reported size of 0 falls back to 255. The extra byte lets a full buffer signal that the
    // text may have been cut.
    std::string text(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    // With an empty name, readlinkat reads the link that the descriptor itself refers to, which
    // the caller opened with O_PATH | O_NOFOLLOW.
    const ssize_t got = ::readlinkat(link, "", text.data(), text.size());
    if (got < 0 || static_cast<std::size_t>(got) >= text.size()) {
        errno = got < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Follows the link `name` in `at`, which the walk shows as `where`: its names
// go in front of the rest, and an absolute one starts again at the root. A
// name that is no longer a link goes back to be walked again.
std::optional<FileFailure> followLink(Descriptor& at, std::string& where, const std::string& name,
                                      std::deque<std::string>& names) {
    const Descriptor link(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    struct stat folder {};
    // The holding folder's stat is needed by mayFollowLink, and at is still that folder here.
    if (link.get() < 0 || ::fstat(link.get(), &info) != 0 || ::fstat(at.get(), &folder) != 0) {
        return failureOf(errno);
    }
    if (!S_ISLNK(info.st_mode)) {
        // The name stopped being a link between walkPath's fstatat and this open, so it is queued
        // again to be checked anew.
        names.push_front(name);
        return std::nullopt;
    }
    if (!mayFollowLink(folder, info)) {
        return FileFailure{FileRefusal::ForeignLink,
                           {},
                           {joined(where, name), userName(info.st_uid), shownFolder(where)}};
    }
    const std::string text = linkText(link.get(), info.st_size);
    if (text.empty()) {
        // A link with no text and no errno is reported as ENOENT.
        return failureOf(errno == 0 ? ENOENT : errno);
    }
    // For a relative target, at and where stay on the link's own folder, so its names resolve from
    // there.
    if (text.front() == '/') {
        at.reset(::open("/", kFolderOnTheWay));
        if (at.get() < 0) {
            return failureOf(errno);
        }
        where = "/";
    }
    pushNamesInFront(text, names);
    return std::nullopt;
}

}  // namespace

// A self-move changes nothing. Otherwise reset closes this object's own descriptor before taking
// over the other's.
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

int Descriptor::close() {
    // The descriptor is forgotten before close runs, so the destructor never closes it a second
    // time, even when close fails.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

fs::file_type typeOfMode(mode_t mode) {
    // S_IFLNK falls to unknown, and the walked info never describes a link.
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

bool mayFollowLink(const struct stat& folder, const struct stat& link) {
    const uid_t self = ::geteuid();
    const auto trusted = [self](uid_t owner) { return owner == self || owner == 0; };
    const bool onlyTrustedWrite =
        trusted(folder.st_uid) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    // Example: a stranger's link in a 0755 folder this user owns is followed. The same link in a
    // root-owned 0777 folder is not, since others may write there.
    return trusted(link.st_uid) || onlyTrustedWrite;
}

std::string userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    // When the entry is missing or does not fit this buffer, the number is shown instead.
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

std::optional<FileFailure> notOwnPlace(const WalkedPath& walked) {
    struct stat folder {};
    if (::fstat(walked.folder.get(), &folder) != 0) {
        return failureOf(errno);
    }
    // Unlike mayFollowLink, this refuses a root-owned folder too: the folder must be this user's
    // own.
    if (folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return FileFailure{
            FileRefusal::SharedFolder, {}, {{}, userName(folder.st_uid), walked.folderText}};
    }
    // A missing file passes this check, since writing it would create a file of this user's.
    if (walked.exists && walked.info.st_uid != ::geteuid()) {
        return FileFailure{FileRefusal::ForeignFile,
                           {},
                           {joined(walked.folderText, walked.name), userName(walked.info.st_uid),
                            walked.folderText}};
    }
    return std::nullopt;
}

std::optional<FileFailure> walkPath(const fs::path& path, WalkedPath& walked) {
    std::deque<std::string> names;
    pushNamesInFront(path.string(), names);
    // A relative path starts in the current folder and shows as "" in messages, as joined expects.
    Descriptor at(::open(path.is_absolute() ? "/" : ".", kFolderOnTheWay));
    std::string where = path.is_absolute() ? "/" : "";
    // A path that is empty, or only "/", has no name to reach and fails as ENOENT.
    if (at.get() < 0 || names.empty()) {
        return failureOf(at.get() < 0 ? errno : ENOENT);
    }
    bool endsInLink = false;  // the path's last name was a link
    for (int hops = 0;;) {
        const std::string name = names.front();
        names.pop_front();
        struct stat info {};
        if (::fstatat(at.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Only the very last name may be missing. A missing folder on the way, or any other
            // error, is returned as it is.
            if (errno != ENOENT || !names.empty()) {
                return failureOf(errno);
            }
            // A final link whose target is absent is refused rather than having a file created
            // through it.
            if (endsInLink) {
                return FileFailure{FileRefusal::BrokenLink, {}};
            }
            walked = {std::move(at), name, false, {}, shownFolder(where)};
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++hops > kLinkHops) {
                return failureOf(ELOOP);
            }
            // Set when the link being followed is the last name queued, and kept through later
            // hops, so a chain of links that ends nowhere is still BrokenLink.
            endsInLink = endsInLink || names.empty();
            if (auto refused = followLink(at, where, name, names)) {
                return refused;
            }
            if (names.empty()) {  // a link to the root folder itself
                return FileFailure{FileRefusal::Folder, {}};
            }
            continue;
        }
        // The last name is returned without being opened, whatever its type; callers check the
        // type from info.
        if (names.empty()) {
            walked = {std::move(at), name, true, info, shownFolder(where)};
            return std::nullopt;
        }
        if (!S_ISDIR(info.st_mode)) {
            return failureOf(ENOTDIR);
        }
        // Each folder is opened relative to the one before and never through a link. reset closes
        // the previous folder.
        at.reset(::openat(at.get(), name.c_str(), kFolderOnTheWay));
        if (at.get() < 0) {
            return failureOf(errno);
        }
        where = joined(where, name);
    }
}

}  // namespace tesmara

#endif
