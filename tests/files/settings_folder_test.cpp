// The settings folder on a shared machine: only a folder of this user's
// alone, and only his own files in it, are read or written; new files there
// are his alone to read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "file_bytes.hpp"
#include "files/path_walk.hpp"
#include "files/settings_file.hpp"
#include "files/system_reasons.hpp"
#include "unprivileged.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class SettingsFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // One base per process. Mode 0755 lets users other than the superuser enter it to reach
        // the case folders.
        m_base =
            fs::temp_directory_path() / ("tesmara-settings-folder-" + std::to_string(::getpid()));
        fs::remove_all(m_base);
        fs::create_directories(m_base);
        ::chmod(m_base.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(m_base); }

    fs::path m_base;
};

TEST_F(SettingsFolderTest, OnlyThisUsersOwnFolderAndFilesAreReadOrWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can act as two other users";
    }
    // None means no file at the name. Own and Others are a plain file owned by this user or by the
    // other user. OthersLink is a link the other user plants, pointing at the canary.
    enum class File { None, Own, Others, OthersLink };
    struct Case {
        const char* name;
        unsigned folderMode;
        uid_t folderOwner;
        File file;
        FileRefusal refusal;  // None: read and written
    };
    constexpr uid_t self = kNobody;
    constexpr uid_t other = kOtherUser;
    // Expected refusals: a folder others may write (0777, 0770) or one owned by another user gives
    // SharedFolder. A link planted by another user gives ForeignLink, and another user's plain
    // file gives ForeignFile.
    const Case cases[] = {
        {"own folder, no file yet", 0700, self, File::None, FileRefusal::None},
        {"own folder others may read, own file", 0755, self, File::Own, FileRefusal::None},
        {"own folder open to all", 0777, self, File::None, FileRefusal::SharedFolder},
        {"own folder open to its group", 0770, self, File::Own, FileRefusal::SharedFolder},
        {"own sticky folder open to all, another user's link", 01777, self, File::OthersLink,
         FileRefusal::ForeignLink},
        {"another user's folder", 0755, other, File::None, FileRefusal::SharedFolder},
        {"another user's file in the own folder", 0700, self, File::Others,
         FileRefusal::ForeignFile},
    };
    // The canary is the planted link's target. Each case ends by checking that it still reads
    // precious, so no write went through a link.
    const fs::path canary = m_base / "canary.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(canary) << "precious";
        ::chown(canary.c_str(), self, kNogroup);
        const fs::path folder = m_base / c.name;
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        const fs::path file = folder / "holes-multi-hole.txt";
        const std::string held = "[toolTable]\ncsv=\"tool,diameter\\n7,12\\n\"\n";
        if (c.file == File::Own || c.file == File::Others) {
            std::ofstream(file) << held;
            ::chown(file.c_str(), c.file == File::Own ? self : other, kNogroup);
        } else if (c.file == File::OthersLink) {
            ASSERT_EQ(runAs(other, kOtherGroup,
                            [&](std::string&) { return ::symlink(canary.c_str(), file.c_str()); })
                          .status,
                      0);
        }
        ::chown(folder.c_str(), c.folderOwner, kNogroup);
        ::chmod(folder.c_str(), c.folderMode);
        // Both the read and the write are tried, and the exit status encodes the outcome. It is 0
        // when both succeed and the read gave the held text, or nothing when no own file existed.
        // It is 1 on wrong bytes, and 10 plus the refusal when both fail with the same refusal (a
        // refusal whose value is 2 exits with 12). It is 2 when they disagree.
        const ChildRun run = runUnprivileged([&](std::string& message) {
            std::string bytes;
            const auto read = readSettingsFile(file, bytes);
            const auto written = writeSettingsFile(file, "written");
            if (!read && !written) {
                return bytes == (c.file == File::Own ? held : "") ? 0 : 1;
            }
            // The message is the read's failure when there is one, otherwise the write's.
            message = failureReason(read ? *read : *written, Language::English);
            const bool same = read && written && read->refusal == written->refusal;
            return same ? 10 + static_cast<int>(read->refusal) : 2;
        });
        struct stat info {};
        if (c.refusal == FileRefusal::None) {
            EXPECT_EQ(run.status, 0) << run.message;
            EXPECT_EQ(readBytes(file), "written");
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            // A file the write creates is expected to be 0600. An existing own file is expected to
            // keep 0644.
            EXPECT_EQ(info.st_mode & 0777, c.file == File::None ? 0600u : 0644u);
        } else {
            EXPECT_EQ(run.status, 10 + static_cast<int>(c.refusal)) << run.message;
            // Every refusal message must name the case's folder.
            EXPECT_NE(run.message.find(folder.string()), std::string::npos) << run.message;
            if (c.file == File::None) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
            } else if (c.file != File::OthersLink) {
                EXPECT_EQ(readBytes(file), held);
            }
        }
        EXPECT_EQ(readBytes(canary), "precious");
    }
}

// A settings folder that does not exist yet is made for this user alone,
// whatever the user's umask lets others have.
TEST_F(SettingsFolderTest, NewFolderIsThisUsersAlone) {
    const fs::path file = m_base / "config" / "Tesmara" / "tesmara.ini";
    // With umask 0, a plain create would leave the new folder and file open to others. The
    // expected 0700 and 0600 show that writeSettingsFile sets the modes itself. The old umask is
    // restored at once so other tests are unaffected.
    const mode_t old = ::umask(0);
    const auto failure = writeSettingsFile(file, "[toolTable]\n");
    ::umask(old);
    ASSERT_FALSE(failure) << failureReason(*failure, Language::English);
    struct stat info {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string bytes;
    // An empty result means no failure, so the read succeeded and filled bytes.
    EXPECT_FALSE(readSettingsFile(file, bytes));
    EXPECT_EQ(bytes, "[toolTable]\n");
}

}  // namespace
}  // namespace tesmara
