/*
 * Checks InstanceLock, which lets one holder at a time hold a lock on a file path; acquire answers
 * Held, HeldElsewhere or Unavailable. Each test gets its own temporary folder, named after the
 * test, made fresh in SetUp and removed in TearDown. The tests cover these cases: a second holder
 * is refused while the first lives, and the lock frees when its holder goes out of scope or its
 * process is killed. Outside Windows, a FIFO or a symbolic link at the lock's name is refused.
 */
#include "files/instance_lock.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace tesmara {
namespace {

namespace fs = std::filesystem;
using Outcome = InstanceLock::Outcome;

class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps its folder apart from other tests' folders, and removing it
        // first clears whatever an earlier run left behind.
        m_folder = fs::temp_directory_path() /
                   ("tesmara-lock-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path lockFile() const { return m_folder / "tesmara.lock"; }

    fs::path m_folder;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndFreeWhenItEnds) {
    {
        InstanceLock first(lockFile());
        ASSERT_EQ(first.acquire(), Outcome::Held);
        EXPECT_EQ(first.acquire(), Outcome::Held) << "asking again keeps it";
        InstanceLock second(lockFile());
        EXPECT_EQ(second.acquire(), Outcome::HeldElsewhere);
    }
    // first and second have been destroyed here. The lock file still exists, but nobody holds it.
    InstanceLock later(lockFile());
    EXPECT_EQ(later.acquire(), Outcome::Held) << "the file left behind locks nothing";
    // The missing folder is never created, so the lock cannot be opened there, and acquire gives
    // Unavailable rather than HeldElsewhere.
    InstanceLock nowhere(m_folder / "missing" / "tesmara.lock");
    EXPECT_EQ(nowhere.acquire(), Outcome::Unavailable);
}

#ifndef _WIN32

// A run killed while it holds the lock leaves no lock behind, whatever
// process may later get its number.
TEST_F(InstanceLockTest, ARunThatDiesReleasesIt) {
    // The pipe makes the parent wait until the child reports, so the checks below start only once
    // the child holds the lock (or has said it failed).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        InstanceLock held(lockFile());
        const char said = held.acquire() == Outcome::Held ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &said, 1));
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y');
    {
        // Scoped so that this second attempt ends before the child is killed.
        InstanceLock meanwhile(lockFile());
        EXPECT_EQ(meanwhile.acquire(), Outcome::HeldElsewhere);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    InstanceLock after(lockFile());
    EXPECT_EQ(after.acquire(), Outcome::Held);
}

// A FIFO or a link at the name is never waited on or followed.
TEST_F(InstanceLockTest, NoFifoOrLinkIsUsed) {
    ASSERT_EQ(::mkfifo(lockFile().c_str(), 0600), 0);
    InstanceLock fifo(lockFile());
    EXPECT_EQ(fifo.acquire(), Outcome::Unavailable);
    fs::remove(lockFile());
    fs::create_symlink(m_folder / "elsewhere", lockFile());
    InstanceLock link(lockFile());
    EXPECT_EQ(link.acquire(), Outcome::Unavailable);
    EXPECT_FALSE(fs::exists(m_folder / "elsewhere"));
}

#endif

}  // namespace
}  // namespace tesmara
