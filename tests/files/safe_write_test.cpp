// A second user on the same machine: the links he plants are not followed
// in any folder he may write, whatever the kernel's protected_symlinks would
// follow, even when he swaps them in while the file is written, and only our
// own leftovers of a killed run are cleared away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "file_bytes.hpp"
#include "files/file_write.hpp"
#include "files/path_walk.hpp"
#include "files/system_reasons.hpp"
#include "unprivileged.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class SafeWriteTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("tesmara-safe-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_victim = m_folder / "victim";
        fs::create_directory(m_victim);
        writeBytes(m_victim / ".bashrc", "precious");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A folder like /tmp (or without the sticky bit) in which the other user
    // plants `names` as links to `to`.
    fs::path sharedFolder(const char* name, unsigned mode) {
        const fs::path folder = m_folder / name;
        fs::create_directory(folder);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    fs::path m_folder;
    fs::path m_victim;
};

// Another user is somebody else only when the tests run as the superuser.
bool otherUserAvailable() {
    return ::geteuid() == 0;
}

// The writer is an ordinary user whose canary lies in a folder of his own;
// a second user plants links in folders of every kind. Only the writer's
// own links, the superuser's, and links in a folder only the writer (or the
// superuser) may write are followed; any other is refused, naming the link,
// its owner and its folder, before anything is written.
TEST_F(SafeWriteTest, OtherUsersLinksAreFollowedNowhereOthersMayWrite) {
    if (!otherUserAvailable()) {
        GTEST_SKIP() << "only the superuser can act as two other users";
    }
    struct Case {
        const char* name;
        unsigned folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        uid_t linkOwner;
        const char* linkTo;   // below the victim's folder
        const char* written;  // below the case's folder; the link is "link"
        FileRefusal refusal;  // None: written through the link
    };
    constexpr uid_t self = kNobody;
    constexpr uid_t other = kOtherUser;
    const Case cases[] = {
        {"group-writable 2775", 02775, 0, kOtherGroup, other, "canary.txt", "link",
         FileRefusal::ForeignLink},
        {"open 777", 0777, 0, 0, other, "canary.txt", "link", FileRefusal::ForeignLink},
        {"sticky group-writable 3775", 03775, 0, kOtherGroup, other, "canary.txt", "link",
         FileRefusal::ForeignLink},
        {"his own sticky 1777", 01777, other, kOtherGroup, other, "canary.txt", "link",
         FileRefusal::ForeignLink},
        {"his own 755", 0755, other, kOtherGroup, other, "canary.txt", "link",
         FileRefusal::ForeignLink},
        {"a link as a folder on the path, 777", 0777, 0, 0, other, "", "link/canary.txt",
         FileRefusal::ForeignLink},
        {"own link, open 777", 0777, 0, 0, self, "canary.txt", "link", FileRefusal::None},
        {"superuser's link, sticky 1777", 01777, 0, 0, 0, "canary.txt", "link", FileRefusal::None},
        {"his link, folder only the writer may write", 0755, self, kNogroup, other, "canary.txt",
         "link", FileRefusal::None},
        {"own link to a device", 01777, 0, 0, self, "/dev/null", "link", FileRefusal::Device},
        {"own link to a folder", 01777, 0, 0, self, "", "link", FileRefusal::Folder},
    };
    ::chown(m_victim.c_str(), self, kNogroup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(m_victim / "canary.txt", "precious");
        ::chown((m_victim / "canary.txt").c_str(), self, kNogroup);
        const fs::path folder = sharedFolder(c.name, 0777);
        const fs::path link = folder / "link";
        const fs::path to =
            std::string_view(c.linkTo).starts_with("/") ? fs::path(c.linkTo) : m_victim / c.linkTo;
        // Planted by its owner while the folder lets him, as he would.
        ASSERT_EQ(runAs(c.linkOwner, c.linkOwner == other ? kOtherGroup : kNogroup,
                        [&](std::string&) { return ::symlink(to.c_str(), link.c_str()); })
                      .status,
                  0);
        ::chown(folder.c_str(), c.folderOwner, c.folderGroup);
        ::chmod(folder.c_str(), c.folderMode);
        const fs::path written = folder / c.written;
        const ChildRun run = runUnprivileged([&](std::string& message) {
            const auto asked = writeRefusal(written);
            const auto failure = writeFileAtomically(written, "G-code");
            if (!failure) {
                return asked ? 99 : 0;
            }
            message = failureReason(*failure, Language::English);
            const bool same = asked && asked->refusal == failure->refusal;
            return same ? 10 + static_cast<int>(failure->refusal) : 98;
        });
        if (c.refusal == FileRefusal::None) {
            EXPECT_EQ(run.status, 0) << run.message;
            EXPECT_EQ(readBytes(m_victim / "canary.txt"), "G-code");
        } else {
            EXPECT_EQ(run.status, 10 + static_cast<int>(c.refusal)) << run.message;
            EXPECT_EQ(readBytes(m_victim / "canary.txt"), "precious");
        }
        if (c.refusal == FileRefusal::ForeignLink) {
            for (const std::string& named : {link.string(), userName(other), folder.string()}) {
                EXPECT_NE(run.message.find(named), std::string::npos) << run.message;
            }
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// The other user swaps a link in and out at the chosen name while we write
// it again and again, in a sticky folder and in an open one: the file he
// points at never receives a byte.
TEST_F(SafeWriteTest, LinkSwappedInDuringTheWriteIsNeverFollowed) {
    if (!otherUserAvailable()) {
        GTEST_SKIP() << "only the superuser can plant a link as another user";
    }
    for (const unsigned mode : {01777u, 0777u}) {
        SCOPED_TRACE(mode);
        const fs::path shared = sharedFolder(mode == 0777 ? "open" : "sticky", mode);
        const fs::path target = shared / "flange.NC";
        const fs::path stop = shared / "stop";
        const pid_t planter = ::fork();
        if (planter == 0) {
            if (::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0) {
                ::_exit(1);
            }
            const std::string link = (shared / ".swap").string();
            while (::access(stop.c_str(), F_OK) != 0) {
                ::unlink(link.c_str());
                static_cast<void>(::symlink((m_victim / ".bashrc").c_str(), link.c_str()));
                static_cast<void>(::rename(link.c_str(), target.c_str()));
            }
            ::_exit(0);
        }
        int written = 0;
        for (int i = 0; i < 300; ++i) {
            written += writeFileAtomically(target, "G-code") ? 0 : 1;
            std::error_code ec;
            fs::remove(target, ec);  // ours: the name is free again
        }
        writeBytes(stop, "");
        int status = 0;
        ::waitpid(planter, &status, 0);
        EXPECT_EQ(readBytes(m_victim / ".bashrc"), "precious");
        EXPECT_GT(written, 0);  // the writes the link did not stop went to the shared folder
    }
}

void ageBy(const fs::path& path, int seconds) {
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    const timeval times[2] = {{info.st_atime - seconds, 0}, {info.st_mtime - seconds, 0}};
    ASSERT_EQ(::lutimes(path.c_str(), times), 0);
}

// What a killed run may have left: only our names, plain files of this
// user and old enough not to be another run's write in progress, go.
TEST_F(SafeWriteTest, OnlyOurOwnLeftoversAreRemoved) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        int age;  // seconds
        bool removed;
    };
    const std::string ours = ".tesmara-0123456789abcdef.tmp";
    std::vector<Case> cases = {
        {"ours, old", [](const fs::path& p) { writeBytes(p, "half"); }, 3600, true},
        {"ours, being written", [](const fs::path& p) { writeBytes(p, "half"); }, 0, false},
        {"ours, a folder", [](const fs::path& p) { fs::create_directory(p); }, 3600, false},
        {"ours, a link", [&](const fs::path& p) { fs::create_symlink(m_victim / ".bashrc", p); },
         3600, false},
    };
    if (otherUserAvailable()) {
        cases.push_back({"another user's",
                         [](const fs::path& p) {
                             writeBytes(p, "his");
                             static_cast<void>(::lchown(p.c_str(), kNobody, kNogroup));
                         },
                         3600, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_folder / c.name;
        fs::create_directory(folder);
        c.make(folder / ours);
        if (c.age > 0) {
            ageBy(folder / ours, c.age);
        }
        for (const char* other : {".tesmara-0123.tmp", ".tesmara-0123456789ABCDEF.tmp", "a.tmp"}) {
            writeBytes(folder / other, "not ours");
            ageBy(folder / other, 3600);
        }
        ASSERT_FALSE(writeFileAtomically(folder / "part.NC", "new"));
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder / ours)), c.removed);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  c.removed ? 4 : 5);
    }
    EXPECT_EQ(readBytes(m_victim / ".bashrc"), "precious");
}

TEST(TemporaryName, LeftoverNamesAreExactlyOurs) {
    EXPECT_TRUE(isLeftoverName(randomTemporaryName()));
    for (const char* name : {".tesmara-0123456789abcdef.tmp.NC", "tesmara-0123456789abcdef.tmp",
                             ".tesmara-0123456789abcdeg.tmp", ".tesmara-.tmp"}) {
        EXPECT_FALSE(isLeftoverName(name)) << name;
    }
}

}  // namespace
}  // namespace tesmara
