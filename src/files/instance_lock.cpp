#include "files/instance_lock.hpp"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tesmara {

InstanceLock::InstanceLock(std::filesystem::path file) : m_file(std::move(file)) {}

#ifdef _WIN32

InstanceLock::~InstanceLock() {
    if (m_handle != nullptr) {
        CloseHandle(m_handle);
    }
}

InstanceLock::Outcome InstanceLock::acquire() {
    if (m_handle != nullptr) {
        return Outcome::Held;
    }
    // Others may read the file but not open it for writing while this handle
    // lives; the system closes it with the process.
    HANDLE handle = CreateFileW(m_file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION ? Outcome::HeldElsewhere
                                                         : Outcome::Unavailable;
    }
    m_handle = handle;
    return Outcome::Held;
}

#else

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

InstanceLock::Outcome InstanceLock::acquire() {
    if (m_fd >= 0) {
        return Outcome::Held;
    }
    // Never through a link, never waiting on a FIFO; the file is left in
    // place when the run ends, since removing it could let two runs lock two
    // different files of the same name.
    const int fd =
        ::open(m_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Outcome::Unavailable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
    }
    m_fd = fd;
    return Outcome::Held;
}

#endif

}  // namespace tesmara
