// The private folders killed runs left in the temporary folder: those of
// this user's ended runs go at the next start, nothing else does.
#include "files/run_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "unprivileged.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

// A process that has ended: its number names no running process.
pid_t endedProcess() {
    // waitpid reaps the child, so its number is not even held by a zombie any more.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

void ageByDays(const fs::path& path, int days) {
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    // Both the access time and the change time move back by days × 86400 seconds; for 2 days that
    // is 172800. lstat and lutimes act on the path itself, not on a link's target.
    const timeval times[2] = {{info.st_atime - days * 86400, 0}, {info.st_mtime - days * 86400, 0}};
    ASSERT_EQ(::lutimes(path.c_str(), times), 0);
}

TEST(RunFolders, OnlyThisUsersEndedRunsFoldersAreRemoved) {
    const fs::path temporary =
        fs::temp_directory_path() / ("tesmara-run-folders-" + std::to_string(::getpid()));
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    const std::string ended = std::to_string(endedProcess());
    // The parent process outlives the test, so its number stands for a run that is still going.
    const std::string running = std::to_string(::getppid());
    struct Case {
        std::string name;
        const char* file;  // in the folder
        int days;          // since it was last changed
        bool othersFolder;
        bool removed;
    };
    // Going by the expectations, a folder of an ended run with a six-character suffix and a
    // settings file is removed. So is a name without a process number that is 2 days old. Folders
    // of the running parent, of this process, and a fresh number-less one stay. So do those
    // holding a .NC file, and suffixes of the wrong length or with extra text.
    std::vector<Case> cases = {
        {"tesmara-" + ended + "-a1B2c3", "settings-0.ini", 0, false, true},
        {"tesmara-" + running + "-a1B2c3", "settings-0.ini", 0, false, false},
        {"tesmara-" + std::to_string(::getpid()) + "-a1B2c3", "settings-4.ini", 0, false, false},
        {"tesmara-x9Y8z7", "settings-12.ini", 2, false, true},
        {"tesmara-x9Y8z6", "settings-12.ini", 0, false, false},
        {"tesmara-victor", "临时.NC", 2, false, false},  // an earlier workspace
        {"tesmara-" + ended + "-q1w2e3", "上次未汇出.NC", 0, false, false},
        {"tesmara-" + ended + "-abc", "settings-0.ini", 0, false, false},
        {"tesmara-" + ended + "-zzzzzz-more", "settings-0.ini", 0, false, false},
    };
    // Only the superuser can give a folder to another user, so that case is added only then, and
    // it must be kept.
    if (::geteuid() == 0) {
        cases.push_back({"tesmara-" + ended + "-other1", "settings-0.ini", 0, true, false});
    }
    for (const Case& c : cases) {
        const fs::path folder = temporary / c.name;
        fs::create_directory(folder);
        std::ofstream(folder / c.file) << "[toolTable]\n";
        if (c.othersFolder) {
            ::chown(folder.c_str(), kNobody, kNogroup);
        }
        if (c.days > 0) {
            ageByDays(folder, c.days);
        }
    }
    // A link named like an ended run's folder points at a folder holding a settings file. The
    // checks below require the link to stay and its target's file to be untouched.
    fs::create_directory(temporary / "elsewhere");
    fs::create_directory_symlink(temporary / "elsewhere",
                                 temporary / ("tesmara-" + ended + "-link00"));
    std::ofstream(temporary / "elsewhere" / "settings-0.ini") << "[toolTable]\n";

    removeFoldersOfEndedRuns(temporary);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(temporary / c.name), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::exists(temporary / "elsewhere" / "settings-0.ini"));
    EXPECT_TRUE(fs::is_symlink(temporary / ("tesmara-" + ended + "-link00")));
    // This run's folder template starts with tesmara-, this process's number and a dash, the same
    // form the ended-run names above use.
    EXPECT_TRUE(runFolderTemplate().starts_with("tesmara-" + std::to_string(::getpid()) + "-"));
    fs::remove_all(temporary);
}

}  // namespace
}  // namespace tesmara
