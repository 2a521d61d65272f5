#pragma once

#ifndef _WIN32

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/file_write.hpp"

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
    struct stat info {};  // of the name, when it exists; never of a link
};

// The type of the file a stat mode describes.
std::filesystem::file_type typeOfMode(mode_t mode);

// Whether a symbolic link may be followed: only the user's own, or one in a
// folder that is not sticky and writable by others, or one of that folder's
// owner (the kernel's protected_symlinks rule, applied whatever the system's
// setting).
bool mayFollowLink(const struct stat& folder, const struct stat& link);

// Walks `path` one name at a time, every folder opened relative to the last
// and never through a link, following links by the rule above. What the
// caller then does with the name, relative to `folder`, no longer depends on
// anything a path lookup could be made to follow.
std::optional<FileFailure> walkPath(const std::filesystem::path& path, WalkedPath& walked);

}  // namespace tesmara

#endif
