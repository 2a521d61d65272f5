#pragma once

// Runs a piece of a test as an ordinary user in a child process, so that
// permission cases mean the same under root as anywhere else.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tesmara {

// The user the child becomes when the test runs as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// A second ordinary user, who plants links and files for the first; no
// account needs to exist for a process to take its ids.
constexpr uid_t kOtherUser = 65533;
constexpr gid_t kOtherGroup = 65533;

struct ChildRun {
    int status = -1;  // what `body` returned, or -1 when the child did not end normally
    std::string message;
};

// `body` runs in a child that has become `user` and `group` and dropped every
// other privilege (when there are any to drop); it returns a small status and
// may leave a message.
inline ChildRun runAs(uid_t user, gid_t group,
                      const std::function<int(std::string& message)>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
             ::setresuid(user, user, user) != 0)) {
            ::_exit(127);
        }
        std::string message;
        const int status = body(message);
        static_cast<void>(::write(pipeEnds[1], message.data(), message.size()));
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    ChildRun run;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        run.message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int waited = 0;
    if (::waitpid(child, &waited, 0) == child && WIFEXITED(waited)) {
        run.status = WEXITSTATUS(waited);
    }
    return run;
}

inline ChildRun runUnprivileged(const std::function<int(std::string& message)>& body) {
    return runAs(kNobody, kNogroup, body);
}

}  // namespace tesmara
