#pragma once

#include <filesystem>

namespace tesmara {

// A lock on a file held for a whole run, so that a second program started on
// the same workspace folder does not empty the files the first is collecting
// in. The system drops it when the run ends, however it ends: it is a lock on
// an open file (flock, or a handle opened without sharing writes on
// Windows), never a process number that may since belong to another program,
// so a crash never locks the operator out.
class InstanceLock {
public:
    enum class Outcome {
        Held,           // this run holds it
        HeldElsewhere,  // another run does
        Unavailable,    // the file cannot be opened or locked (a read-only folder…)
    };

    explicit InstanceLock(std::filesystem::path file);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome acquire();

private:
    std::filesystem::path m_file;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

}  // namespace tesmara
