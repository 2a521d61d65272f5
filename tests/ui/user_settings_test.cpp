// The settings file: saving into one that cannot take it says which file and
// why and leaves what it held; a FIFO, a device or another user's link at its
// name is refused without waiting on it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <string>

#include "../unprivileged.hpp"
#include "harness.hpp"
#include "ui/tool_table_window.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {
namespace {

namespace fs = std::filesystem;

struct Case {
    enum class Kind { File, Fifo, DeviceLink, ForeignLink };
    const char* name;
    Kind kind;
    unsigned folderMode;  // of the folder holding the file
    unsigned fileMode;
    const char* held;  // what the file holds before
    const char* says;  // in the message, beside the path; empty: saved
};

constexpr const char* kOldTable = "[toolTable]\ncsv=\"tool,diameter\\n7,12\\n\"\n";

// The files belong to whoever saves, the unprivileged child when the tests
// run as the superuser, as the user's own settings would.
void giveToSaver(const fs::path& path) {
    if (::geteuid() == 0) {
        static_cast<void>(::lchown(path.c_str(), kNobody, kNogroup));
    }
}

class UserSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        m_base = fs::temp_directory_path() /
                 ("tesmara-settings-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_base);
        fs::create_directories(m_base);
        fs::permissions(m_base, fs::perms::all);  // the unprivileged child works here too
    }
    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            if (entry.is_directory()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(m_base);
    }

    // Sets the case's file up in its own folder; the path of the file.
    fs::path arrange(const Case& c) {
        const fs::path base = m_base / c.name;
        const fs::path folder = base / "Tesmara";
        fs::create_directories(folder);
        fs::permissions(base, fs::perms::all);
        giveToSaver(folder);
        const fs::path file = folder / "tesmara.ini";
        switch (c.kind) {
            case Case::Kind::File:
                writeBytes(file, c.held);
                ::chmod(file.c_str(), c.fileMode);
                giveToSaver(file);
                break;
            case Case::Kind::Fifo:
                ::mkfifo(file.c_str(), 0600);
                giveToSaver(file);
                break;
            case Case::Kind::DeviceLink:
                fs::create_symlink("/dev/zero", file);
                giveToSaver(file);
                break;
            case Case::Kind::ForeignLink:  // another user's, in the saver's shared folder
                writeBytes(m_base / "victim", c.held);
                fs::create_symlink(m_base / "victim", file);
                static_cast<void>(::lchown(file.c_str(), kOtherUser, kOtherGroup));
                break;
        }
        ::chmod(folder.c_str(), c.folderMode);
        return file;
    }

    fs::path m_base;
};

TEST_F(UserSettingsTest, SavingIsToldWithTheFileAndReasonAndKeepsWhatItHeld) {
    using enum Case::Kind;
    std::vector<Case> cases = {
        {"writable", File, 0700, 0600, kOldTable, ""},
        {"read-only file", File, 0700, 0444, kOldTable, "文件是只读的"},
        {"read-only folder", File, 0500, 0600, kOldTable, "没有权限"},
        {"damaged", File, 0700, 0600, "[toolTable]\ncsv=x\n[last/face\nbroken\n", "已损坏"},
        {"fifo", Fifo, 0700, 0, "", "命名管道"},
        {"link to a device", DeviceLink, 0700, 0, "", "设备"},
    };
    if (::geteuid() == 0) {  // only then is there another user to own the link
        cases.push_back({"another user's link", ForeignLink, 01777, 0, kOldTable, "其他用户"});
    }
    check::ToolTable table;
    table.tools.push_back({});
    table.tools.back().tool = 3;
    table.tools.back().diameter = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = arrange(c);
        const QString base = QString::fromStdString((m_base / c.name).string());
        const ChildRun run = runUnprivileged([&](std::string& message) {
            ::alarm(20);  // a wait on the FIFO ends the child instead of the test
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base);
            // The child ends without running destructors: its private copies'
            // folder goes where the test removes it.
            qputenv("TMPDIR", QFile::encodeName(base));
            const auto problem = storeToolTable(table);
            message = problem ? problem->toStdString() : std::string();
            return problem ? 1 : 0;
        });
        const bool saved = std::string_view(c.says).empty();
        EXPECT_EQ(run.status, saved ? 0 : 1) << run.message;
        const fs::path held = c.kind == ForeignLink ? m_base / "victim" : file;
        if (saved) {
            EXPECT_NE(readBytes(file).find("3,10"), std::string::npos) << readBytes(file);
            continue;
        }
        EXPECT_NE(run.message.find(file.string()), std::string::npos) << run.message;
        EXPECT_NE(run.message.find(c.says), std::string::npos) << run.message;
        if (c.kind == File || c.kind == ForeignLink) {
            EXPECT_EQ(readBytes(held), c.held) << "nothing of the old content is lost";
        }
        EXPECT_EQ(fs::symlink_status(file).type(),
                  c.kind == Fifo
                      ? fs::file_type::fifo
                      : (c.kind == File ? fs::file_type::regular : fs::file_type::symlink));
    }
}

// The start reads the settings: a FIFO there is told once, never waited on;
// a tool table typed then serves the run and says it was not kept.
using SettingsStartTest = DesktopTest;

TEST_F(SettingsStartTest, FifoAtTheSettingsFileIsToldAndNeverWaitedOn) {
    const QString file = userSettingsPath();
    ASSERT_TRUE(file.startsWith(temp.path())) << "never the user's own settings";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    start();
    ASSERT_EQ(prompts.messages.size(), 1u) << "the tool table and machine profile tell it once";
    EXPECT_TRUE(prompts.messages[0].text.contains(file));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("命名管道")));

    click(main, "按钮_刀具表");
    ToolTableWindow* window = main->toolTableWindow();
    ASSERT_NE(window, nullptr);
    click(window, "按钮_添加");
    auto* cells = window->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
    cells->item(0, 0)->setText(QStringLiteral("3"));
    cells->item(0, 1)->setText(QStringLiteral("10"));
    click(window, "按钮_确定");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(
        prompts.messages[1].text.startsWith(QStringLiteral("刀具表已用于本次运行，但没有保存：")))
        << prompts.messages[1].text.toStdString();
    EXPECT_TRUE(prompts.messages[1].text.contains(file));
    EXPECT_EQ(state->tools.diameter(3), 10.0);
    EXPECT_EQ(fs::symlink_status(QFile::encodeName(file).toStdString()).type(),
              fs::file_type::fifo);
}

// "出程序" onto another user's link in a folder both may write: refused,
// naming the link, before the operator is asked whether to replace it.
TEST(SaveDialogTest, AnotherUsersLinkIsRefusedBeforeTheOverwriteQuestion) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can plant a link as another user";
    }
    QTemporaryDir temp;
    const fs::path shared = fs::path(temp.path().toStdString()) / "shared";
    fs::create_directory(shared);
    ::chmod(temp.path().toLocal8Bit().constData(), 0755);
    ::chmod(shared.c_str(), 0777);
    const fs::path victim = fs::path(temp.path().toStdString()) / "part.NC";
    writeBytes(victim, "precious");
    const fs::path link = shared / "flange.NC";
    ASSERT_EQ(runAs(kOtherUser, kOtherGroup,
                    [&](std::string&) { return ::symlink(victim.c_str(), link.c_str()); })
                  .status,
              0);
    RecordingPrompts prompts;
    prompts.saveAnswers.push_back(QString::fromStdString(link.string()));
    QString remembered;
    std::string runFolder;
    EXPECT_FALSE(askOutputPath(prompts, nullptr, remembered, runFolder));
    EXPECT_TRUE(prompts.overwriteAsked.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromStdString(link.string())))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("符号链接")));
    EXPECT_EQ(readBytes(victim), "precious");
}

}  // namespace
}  // namespace tesmara::ui
