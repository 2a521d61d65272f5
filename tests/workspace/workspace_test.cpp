// The workspace files, the workspace folder and the small text rules of the
// save dialog and the settings window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/output.hpp"
#include "app/session.hpp"
#include "file_bytes.hpp"
#include "files/system_text.hpp"
#include "unprivileged.hpp"
#include "workspace/subprograms.hpp"
#include "workspace/workspace.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own folder under the system temp directory; the name joins the
// process id and the test name, so concurrent processes and different tests never share files.
class WorkspaceTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("tesmara-test-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears whatever an earlier run with the same process id and test name
        // left, so each test starts from an empty folder.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(WorkspaceTest, ResetReadAndAppend) {
    const Workspace workspace(m_folder);
    std::ofstream(workspace.mainFile()) << "left from an earlier run";
    // reset returns a list of error texts, and empty means both files were written; the stale main
    // content is replaced, since only the "O100\r\n" header remains.
    EXPECT_TRUE(workspace.reset().empty());
    EXPECT_EQ(readBytes(workspace.mainFile()), "O100\r\n");
    EXPECT_TRUE(fs::exists(workspace.subprogramFile()));
    EXPECT_EQ(workspace.mainFile().filename(), utf8Path("临时.NC"));
    EXPECT_EQ(workspace.subprogramFile().filename(), utf8Path("临时子程序.NC"));

    // Each append returns an optional error text, so false means it succeeded.
    EXPECT_FALSE(workspace.appendMain("M01\r\n"));
    EXPECT_FALSE(workspace.appendMain("M02\r\n"));
    // The length 10 is needed so the zero byte and "tail" reach the file; built from the literal
    // alone, the string would end at the zero.
    EXPECT_FALSE(workspace.appendSubprogram(std::string("O1\r\n\0tail", 10)));
    const WorkspaceTexts texts = workspace.read().texts;
    // The appends follow the reset header in the order they were made.
    EXPECT_EQ(texts.main, "O100\r\nM01\r\nM02\r\n");
    EXPECT_EQ(texts.subprograms, "O1\r\n");  // up to the first zero byte
}

// The workspace folder does not exist here, and reset creates neither it nor the files: it returns
// one error per file, main first, each naming its path.
TEST_F(WorkspaceTest, MissingFilesAreNotMadeAgainAndAreNamed) {
    const Workspace workspace(m_folder / "gone");
    const std::vector<std::string> errors = workspace.reset();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(pathText(workspace.mainFile())), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(pathText(workspace.subprogramFile())), std::string::npos);

    // This workspace uses the real folder, but no reset ran, so neither file exists and an append
    // must fail rather than create the main file.
    const Workspace present(m_folder);
    const auto error = present.appendMain("M01\r\n");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(pathText(present.mainFile())), std::string::npos);
    EXPECT_NE(error->find("文件或文件夹不存在"), std::string::npos);
    EXPECT_FALSE(fs::exists(present.mainFile()));
    // read still returns texts, left empty, together with one error per missing file.
    const WorkspaceRead read = present.read();
    EXPECT_EQ(read.texts.main, "");
    ASSERT_EQ(read.errors.size(), 2u);
    EXPECT_NE(read.errors[0].find(pathText(present.mainFile())), std::string::npos);
}

// Nothing in the workspace follows a link planted at one of its names or
// waits on a FIFO there: the reset replaces what it finds, an append or a
// read refuses it with the reason.
TEST_F(WorkspaceTest, OnlyPlainFilesAreUsed) {
    // The file that the planted links point to; its content is checked at the end to show nothing
    // wrote through a link.
    const fs::path victim = m_folder / "victim";
    std::ofstream(victim) << "precious";
    // Each case plants a link or a FIFO at a path and gives the phrase that the refusal must
    // contain.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        std::string_view reason;
    };
    const Case cases[] = {
        {"link", [&](const fs::path& at) { fs::create_symlink(victim, at); }, "符号链接"},
        {"fifo", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }, "不是普通文件"},
    };
    const Workspace workspace(m_folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(workspace.mainFile());
        c.plant(workspace.subprogramFile());
        // symlink_status checks the name itself rather than what a link points to, so this proves
        // that reset put a regular file in place of the planted item.
        EXPECT_TRUE(workspace.reset().empty());
        EXPECT_EQ(readBytes(workspace.mainFile()), "O100\r\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(workspace.subprogramFile())));

        // Only the main name is planted again, so the subprogram file stays regular and read
        // reports exactly one error.
        fs::remove(workspace.mainFile());
        c.plant(workspace.mainFile());
        const auto error = workspace.appendMain("M01\r\n");
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(pathText(workspace.mainFile())), std::string::npos);
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        ASSERT_EQ(workspace.read().errors.size(), 1u);
        EXPECT_NE(workspace.read().errors[0].find(c.reason), std::string::npos);
        fs::remove(workspace.mainFile());
    }
    // Any write through a link during reset, append or read would have changed this content.
    EXPECT_EQ(readBytes(victim), "precious");
}

// A start finds what the last run left: programs it did not export become
// the backup pair (only the last generation is kept); a workspace as a reset
// or an export leaves it is simply reset.
TEST_F(WorkspaceTest, StartKeepsTheProgramsTheLastRunDidNotExport) {
    struct Case {
        const char* name;
        const char* main;  // null: no file
        const char* subprograms;
        const char* olderBackup;  // null: none
        // Whether start should report that it kept the left programs as the backup pair.
        bool backedUp;
    };
    // "nothing collected" holds only the reset header and an empty subprogram file, so the older
    // backup survives; "programs left" adds an M01 line, so its main and subprogram files replace
    // the older pair.
    const Case cases[] = {
        {"first run", nullptr, nullptr, nullptr, false},
        {"nothing collected", "O100\r\n", "", "older", false},
        {"programs left", "O100\r\nM01\r\n", "", "older", true},
        {"subprograms only", "O100\r\n", "O7\r\nM99\r\n", nullptr, true},
        {"main file gone", nullptr, "O7\r\nM99\r\n", "older", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture clears the folder only once per test, so each case clears it again here.
        TearDown();
        SetUp();
        const Workspace workspace(m_folder);
        if (c.main != nullptr) {
            // Binary mode keeps the "\r\n" bytes exactly as written on every platform.
            std::ofstream(workspace.mainFile(), std::ios::binary) << c.main;
        }
        if (c.subprograms != nullptr) {
            std::ofstream(workspace.subprogramFile(), std::ios::binary) << c.subprograms;
        }
        if (c.olderBackup != nullptr) {
            std::ofstream(workspace.backupMainFile()) << c.olderBackup;
            std::ofstream(workspace.backupSubprogramFile()) << c.olderBackup;
        }
        const WorkspaceStart start = workspace.start();
        EXPECT_TRUE(start.errors.empty()) << start.errors.front();
        EXPECT_EQ(start.backedUp, c.backedUp);
        // Every case ends with the workspace in the reset state.
        EXPECT_EQ(readBytes(workspace.mainFile()), "O100\r\n");
        EXPECT_EQ(readBytes(workspace.subprogramFile()), "");
        if (c.backedUp) {
            // With no main file left, no backup main file is made: it must not exist, and the
            // content check expects empty text.
            EXPECT_EQ(readBytes(workspace.backupMainFile()), c.main ? c.main : "");
            EXPECT_EQ(fs::exists(workspace.backupMainFile()), c.main != nullptr);
            EXPECT_EQ(readBytes(workspace.backupSubprogramFile()), c.subprograms);
        } else {
            // When nothing is backed up, an older pair is left untouched; with no older pair, the
            // expected backup text is empty.
            EXPECT_EQ(readBytes(workspace.backupMainFile()), c.olderBackup ? c.olderBackup : "");
        }
    }
}

// Programs that cannot be kept are not reset either: the run is told and
// the files stay as they are.
TEST_F(WorkspaceTest, StartThatCannotKeepTheProgramsResetsNothing) {
    const Workspace workspace(m_folder);
    std::ofstream(workspace.mainFile(), std::ios::binary) << "O100\r\nM01\r\n";
    // A non-empty directory at the backup main name makes writing the backup impossible.
    fs::create_directories(workspace.backupMainFile() / "in the way");
    const WorkspaceStart start = workspace.start();
    ASSERT_EQ(start.errors.size(), 1u);
    EXPECT_NE(start.errors[0].find(pathText(workspace.backupMainFile())), std::string::npos);
    EXPECT_FALSE(start.backedUp);
    // The left programs are still in the main file, not replaced by the header.
    EXPECT_EQ(readBytes(workspace.mainFile()), "O100\r\nM01\r\n");
}

#ifndef _WIN32
// Where no other user can make the folder first: the session's runtime
// folder when it is this user's alone, else the home's state folder.
TEST_F(WorkspaceTest, FolderFromTheEnvironmentOrPrivateToTheUser) {
    // Saved so the end of the test can restore them; a variable that was unset is stored as empty
    // text.
    const std::string before[] = {
        std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "",
        std::getenv("HOME") ? std::getenv("HOME") : ""};
    ::setenv(kWorkspaceFolderVariable, (m_folder / "chosen").c_str(), 1);
    // When set, the workspace variable gives the folder as it stands, with no subfolder added.
    EXPECT_EQ(findWorkspaceFolder().folder, m_folder / "chosen");
    ::unsetenv(kWorkspaceFolderVariable);

    const fs::path runtime = m_folder / "run";
    const fs::path home = m_folder / "home";
    fs::create_directories(runtime);
    fs::create_directories(home);
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    // The runtime folder has mode 0700, so it is taken, with a "tesmara" subfolder inside it.
    EXPECT_EQ(findWorkspaceFolder().folder, runtime / "tesmara");
    ::chmod(runtime.c_str(), 0777);  // not the session's own: passed over
    EXPECT_EQ(findWorkspaceFolder().folder, home / ".local" / "state" / "tesmara");
    ::unsetenv("XDG_RUNTIME_DIR");

    // With XDG_RUNTIME_DIR unset, the state folder under the home is chosen and created.
    const WorkspaceFolder made = findWorkspaceFolder();
    ASSERT_FALSE(made.error) << *made.error;
    EXPECT_EQ(made.folder, home / ".local" / "state" / "tesmara");
    struct stat info {};
    // Both the "tesmara" folder and its parent must end up with permission bits exactly 0700.
    for (const fs::path& folder : {made.folder, made.folder.parent_path()}) {
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // A second search accepts the folder the first one made.
    EXPECT_FALSE(findWorkspaceFolder().error);  // found again on the next start

    // A folder that another user could plant files in is refused, not repaired.
    struct Unsafe {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Each case rebuilds the chosen folder in a form that the search must refuse, with an error
    // naming the path and the reason phrase.
    std::vector<Unsafe> unsafe = {
        {"link", [&](const fs::path& f) { fs::create_directory_symlink(m_folder, f); }},
        {"others may write",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0777); }},
        {"group may write",
         [](const fs::path& f) { fs::create_directory(f), ::chmod(f.c_str(), 0770); }},
    };
    // Handing a folder to another user with chown needs root, so this case is added only when the
    // effective user id is 0.
    if (::geteuid() == 0) {
        unsafe.push_back({"another user's", [](const fs::path& f) {
                              fs::create_directory(f), ::chmod(f.c_str(), 0700);
                              static_cast<void>(::chown(f.c_str(), kNobody, kNogroup));
                          }});
    }
    for (const Unsafe& u : unsafe) {
        SCOPED_TRACE(u.name);
        fs::remove_all(made.folder);
        u.make(made.folder);
        const WorkspaceFolder refused = findWorkspaceFolder();
        ASSERT_TRUE(refused.error);
        EXPECT_NE(refused.error->find(pathText(made.folder)), std::string::npos);
        EXPECT_NE(refused.error->find("不安全"), std::string::npos);
    }

    // Index 0 holds XDG_RUNTIME_DIR and index 1 holds HOME; a saved empty value is unset rather
    // than set to empty text.
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "XDG_RUNTIME_DIR" : "HOME";
        before[i].empty() ? ::unsetenv(name) : ::setenv(name, before[i].c_str(), 1);
    }
}
#endif

// One O number, one program: an identical subprogram is there already, a
// different one under a taken number (the main program's included) is refused.
TEST(SubprogramFit, OneNumberOneSubprogram) {
    // a and b differ only in their O number.
    const std::string a = "O7\r\nG01 F90\r\nM99\r\n";
    const std::string b = "O8\r\nG01 F90\r\nM99\r\n";
    struct Case {
        std::string collected;
        std::string subprogram;
        SubprogramFit fit;
    };
    // An identical text anywhere in the collected subprograms counts as already there. The same
    // number with any other text is refused, and "O0007" collides with "O7". Number 100 is taken
    // by the main program even with nothing collected, and a bare "O" collides with another bare
    // "O".
    const Case cases[] = {
        {"", a, SubprogramFit::New},
        {a, a, SubprogramFit::AlreadyThere},
        {b + a, a, SubprogramFit::AlreadyThere},
        {a, b, SubprogramFit::New},
        {a, "O7\r\nG01 F100\r\nM99\r\n", SubprogramFit::NumberTaken},
        {a, "O0007\r\nG01 F90\r\nM99\r\n", SubprogramFit::NumberTaken},
        {"", "O100\r\nM99\r\n", SubprogramFit::NumberTaken},
        {"", "O0100\r\nM99\r\n", SubprogramFit::NumberTaken},
        {"O\r\nM99\r\n", "O\r\nG0\r\nM99\r\n", SubprogramFit::NumberTaken},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitSubprogram(c.collected, c.subprogram), c.fit)
            << c.collected << " + " << c.subprogram;
    }
    // The number comes back as written, with leading zeros kept.
    EXPECT_EQ(subprogramNumber("O0007\r\nM99\r\n"), "0007");
}

TEST(OutputPath, ExtensionAddedUnlessAlreadyThere) {
    // ".NC" is added unless the name already ends in ".nc" in any letter case; another extension
    // stays and gets ".NC" after it, and "NC" without a point still gets one.
    const std::pair<const char*, const char*> cases[] = {
        {"/w/part", "/w/part.NC"},         {"/w/part.NC", "/w/part.NC"},
        {"/w/part.nc", "/w/part.nc"},      {"/w/part.Nc", "/w/part.Nc"},
        {"/w/part.txt", "/w/part.txt.NC"}, {"/w/NC", "/w/NC.NC"},
        {"/w/零件", "/w/零件.NC"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(outputPathFor(name), path) << name;
    }
}

TEST(SettingsText, SafeHeightShownWithoutALoneFinalPoint) {
    // A final point is dropped only when there is no other point: "30." becomes "30" and "."
    // becomes empty, while "3.0." and "30.." stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"30.", "30"}, {"25", "25"}, {"12.5", "12.5"}, {"3.0.", "3.0."},
        {".", ""},     {"", ""},     {"30..", "30.."}, {".5", ".5"},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(shownSafeHeight(stored), shown) << stored;
    }
}

}  // namespace
}  // namespace tesmara
