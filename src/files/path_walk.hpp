#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/file_write.hpp"

namespace tesmara {

// An open descriptor, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    int get() const { return m_fd; }
    void reset(int fd);
    // Closes now, giving the error a late write may only report here.
    int close();

private:
    int m_fd;
};

// Where a path ends: its folder, opened, and the last name in it.
struct WalkedPath {
    Descriptor folder;
    std::string name;
    bool exists = false;
    struct stat info {};     // of the name, when it exists; never of a link
    std::string folderText;  // the folder as the walk reached it, for messages
};

// The type of the file a stat mode describes.
std::filesystem::file_type typeOfMode(mode_t mode);

// Whether a symbolic link may be followed: one of this user's or the
// superuser's, or one in a folder that only they may write (theirs, and
// writable by neither its group nor others). Any other link may have been
// planted by another user to turn our write onto a file of ours, whatever
// the kernel's protected_symlinks would allow.
bool mayFollowLink(const struct stat& folder, const struct stat& link);

// The name of the user `uid`, or its number when the system has no name.
std::string userName(uid_t uid);

// Why the walked name may not hold this user's own file (his settings): a
// folder another user owns or may write in, where he could plant or swap
// the file, or a file of another user's.
std::optional<FileFailure> notOwnPlace(const WalkedPath& walked);

// Walks `path` one name at a time, every folder opened relative to the last
// and never through a link, following links by the rule above. What the
// caller then does with the name, relative to `folder`, no longer depends on
// anything a path lookup could be made to follow.
std::optional<FileFailure> walkPath(const std::filesystem::path& path, WalkedPath& walked);

}  // namespace tesmara

#endif
