// The workspace on a shared machine and a full disk: a write that fails
// leaves the files as they were, so a retry adds the program once, and a
// folder another user could swap is never used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/session.hpp"
#include "file_bytes.hpp"
#include "files/system_text.hpp"
#include "unprivileged.hpp"
#include "workspace/workspace.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class WorkspaceSafetyTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("tesmara-safety-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ::chmod(m_folder.c_str(), 0755);
    }
    void TearDown() override {
        ::unsetenv(kWorkspaceFolderVariable);
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
};

// Runs `body` in a child whose files may not grow beyond `limit` bytes, as
// on a full disk: a write past it fails (EFBIG) after part of the bytes.
int withFileSizeLimit(rlim_t limit, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_IGN);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every write to the workspace that fails part way leaves its file exactly
// as it was and no temporary file; once there is room the same write adds
// the whole program once.
TEST_F(WorkspaceSafetyTest, WriteThatFailsLeavesTheFilesAsTheyWere) {
    const std::string program =
        "O100\r\nM6 T3\r\nM3 S1200\r\nG43 H3 Z30.\r\n" + std::string(4000, ';');
    struct Case {
        const char* name;
        std::function<bool(const Workspace&)> write;  // true: it said it failed
        fs::path (Workspace::*file)() const;
        std::string before;
        std::string after;  // once it succeeds
        rlim_t limit;       // bytes a file may hold
    };
    const Case cases[] = {
        {"append main", [&](const Workspace& w) { return w.appendMain(program).has_value(); },
         &Workspace::mainFile, "O100\r\nM01\r\n", "O100\r\nM01\r\n" + program, 100},
        {"append subprogram",
         [&](const Workspace& w) { return w.appendSubprogram(program).has_value(); },
         &Workspace::subprogramFile, "O7\r\nM99\r\n", "O7\r\nM99\r\n" + program, 100},
        {"reset", [](const Workspace& w) { return !w.reset().empty(); }, &Workspace::mainFile,
         "O100\r\nM01\r\n" + program, "O100\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_folder / c.name;
        fs::create_directory(folder);
        const Workspace workspace(folder);
        std::ofstream(workspace.mainFile(), std::ios::binary) << c.before;
        std::ofstream(workspace.subprogramFile(), std::ios::binary) << c.before;
        EXPECT_EQ(withFileSizeLimit(c.limit, [&] { return c.write(workspace); }), 0);
        EXPECT_EQ(readBytes((workspace.*c.file)()), c.before);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

        EXPECT_FALSE(c.write(workspace));
        EXPECT_EQ(readBytes((workspace.*c.file)()), c.after);
    }
}

// A written export whose workspace cannot be emptied says so, with the
// reason, instead of thanking the operator.
TEST_F(WorkspaceSafetyTest, ExportThatCannotEmptyTheWorkspaceSaysWhy) {
    const fs::path folder = m_folder / "workspace";
    fs::create_directory(folder);
    const Workspace workspace(folder);
    ASSERT_TRUE(workspace.reset().empty());
    ASSERT_FALSE(workspace.appendMain("M01\r\n"));
    ::chown(folder.c_str(), kNobody, kNogroup);
    ::chown(workspace.mainFile().c_str(), kNobody, kNogroup);
    ::chown(workspace.subprogramFile().c_str(), kNobody, kNogroup);
    ::chmod(m_folder.c_str(), 0777);
    const ChildRun run = runUnprivileged([&](std::string& message) {
        AppState state{workspace};
        if (!readForExport(state).empty()) {
            return 2;
        }
        ::chmod(folder.c_str(), 0500);
        const auto error = writeExport(state, m_folder / "part.NC");
        ::chmod(folder.c_str(), 0700);
        message = error.value_or("");
        return error ? 0 : 1;
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.message.find(pathText(m_folder / "part.NC")), std::string::npos) << run.message;
    EXPECT_NE(run.message.find(pathText(workspace.mainFile())), std::string::npos);
    EXPECT_NE(run.message.find("没有权限"), std::string::npos);
    EXPECT_NE(readBytes(m_folder / "part.NC").find("M01"), std::string::npos);
    EXPECT_EQ(readBytes(workspace.mainFile()), "O100\r\nM01\r\n");  // still there to export
}

// The chosen workspace folder and every folder above it: another user must
// neither own them nor be able to write in them (a sticky folder such as
// /tmp aside). Told in Chinese with the folder at fault.
TEST_F(WorkspaceSafetyTest, FolderOthersCouldSwapIsRefused) {
    struct Case {
        const char* name;
        unsigned aboveMode;
        unsigned folderMode;
        bool otherOwnsAbove;
        bool otherOwnsFolder;
        const char* atFault;  // "": accepted; else "above" or "folder"
    };
    std::vector<Case> cases = {
        {"private", 0755, 0700, false, false, ""},
        {"above is sticky and shared", 01777, 0700, false, false, ""},
        {"above is shared", 0777, 0700, false, false, "above"},
        {"above is group-writable", 0775, 0700, false, false, "above"},
        {"folder is shared", 0755, 0777, false, false, "folder"},
        {"folder is sticky and shared", 0755, 01777, false, false, "folder"},
    };
    if (::geteuid() == 0) {
        cases.push_back({"above is another user's", 0755, 0700, true, false, "above"});
        cases.push_back({"folder is another user's", 0755, 0700, false, true, "folder"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path above = m_folder / c.name;
        const fs::path folder = above / "workspace";
        fs::create_directories(folder);
        ::chmod(above.c_str(), c.aboveMode);
        ::chmod(folder.c_str(), c.folderMode);
        if (c.otherOwnsAbove) {
            ASSERT_EQ(::chown(above.c_str(), kNobody, kNogroup), 0);
        }
        if (c.otherOwnsFolder) {
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNogroup), 0);
        }
        ::setenv(kWorkspaceFolderVariable, folder.c_str(), 1);
        const WorkspaceFolder found = findWorkspaceFolder();
        EXPECT_EQ(found.folder, folder);
        if (*c.atFault == '\0') {
            EXPECT_FALSE(found.error) << *found.error;
            continue;
        }
        ASSERT_TRUE(found.error);
        EXPECT_NE(found.error->find("不安全"), std::string::npos) << *found.error;
        EXPECT_NE(found.error->find(pathText(std::string(c.atFault) == "above" ? above : folder)),
                  std::string::npos)
            << *found.error;
    }
    for (const char* missing : {"no such folder", "a link"}) {
        const fs::path folder = m_folder / missing;
        if (std::string(missing) == "a link") {
            fs::create_directory_symlink(m_folder / "private" / "workspace", folder);
        }
        ::setenv(kWorkspaceFolderVariable, folder.c_str(), 1);
        const WorkspaceFolder found = findWorkspaceFolder();
        ASSERT_TRUE(found.error) << missing;
        EXPECT_NE(found.error->find(pathText(folder)), std::string::npos) << *found.error;
    }
}

}  // namespace
}  // namespace tesmara
