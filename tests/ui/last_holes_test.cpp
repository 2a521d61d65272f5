// "上次的值" brings back the hole list of the last "生成程序" after a restart,
// from the file kept beside the user's settings.
#include "ui/last_holes.hpp"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <optional>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "ui/form.hpp"
#include "ui/hole_list_panel.hpp"

namespace tesmara::ui {
namespace {

class LastHolesTest : public DesktopTest {
public:
    OperationWindow* twoHoles() {
        OperationWindow* window = openDirectly(kFixtureMultiHole);
        fill(window, {{"coordX", "1"}, {"feedRate", "90"}});
        // What keys cannot type, a paste can.
        window->findChild<QLineEdit*>(qtText(findField(kFixtureMultiHole, "coordY")->control))
            ->setText(QStringLiteral("2\t中"));
        click(window, kNextHoleButton);
        fill(window, {{"coordX", "3"}});
        click(window, kNextHoleButton);
        return window;
    }

    // What a new run of the program starts with: a fresh state and main
    // window, the user's files kept.
    void restart() {
        closeWindow(main);
        delete main.data();
        start();
    }

    static int rows(OperationWindow* window) {
        return window->holeList()->table()->model()->rowCount();
    }

    std::filesystem::path keptFile() const {
        return utf8Path(lastHolesPath(kFixtureMultiHole).toStdString());
    }
};

TEST_F(LastHolesTest, TheListComesBackAfterARestart) {
    start();
    OperationWindow* window = twoHoles();
    click(window, kFixtureMultiHole.generateButton);
    LastHoles::waitForWrites();
    EXPECT_TRUE(appendStatus(window).isEmpty()) << appendStatus(window).toStdString();
    closeWindow(window);
    restart();

    window = openDirectly(kFixtureMultiHole);
    ASSERT_EQ(rows(window), 0);
    click(window, "按钮_上次的值");
    ASSERT_EQ(rows(window), 2);
    EXPECT_EQ(window->holeList()->cellText(1, 0), QStringLiteral("3"));
    EXPECT_EQ(window->holeList()->cellText(1, 1), QStringLiteral("2\t中"));
    EXPECT_TRUE(appendStatus(window).isEmpty()) << appendStatus(window).toStdString();
    click(window->holeList(), "按钮_撤销");
    EXPECT_EQ(rows(window), 0) << "one step takes the list back";
}

// A kept file that cannot be used is told, naming it and why; the list the
// window holds stays as it is, and nothing is added to undo. No file is
// nothing to bring back, and nothing to tell.
TEST_F(LastHolesTest, AnUnusableFileIsToldAndChangesNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: a folder in the file's place
        const char* told;
    };
    const Case cases[] = {
        {"damaged", std::string("tesmara-hole-list 1\ncoordX\tcoordY\n1\t2\t3\n\\end 1\n"),
         "第 3 行：有 3 项，字段名行为 2 项"},
        {"not ours", std::string("X,Y\n"), "第 1 行：不是孔表文件"},
        {"a folder", std::nullopt, "无法读取孔表文件"},
        {"missing", std::string(), nullptr},
    };
    for (const Case& c : cases) {
        start();
        std::filesystem::remove_all(keptFile());
        std::filesystem::create_directories(keptFile().parent_path());
        if (!c.bytes) {
            std::filesystem::create_directory(keptFile());
        } else if (!c.bytes->empty()) {
            writeBytes(keptFile(), *c.bytes);
        }
        OperationWindow* window = openDirectly(kFixtureMultiHole);
        fill(window, {{"coordX", "7"}});
        click(window, kNextHoleButton);
        click(window, "按钮_上次的值");
        EXPECT_EQ(rows(window), 1) << c.what;
        const QString status = appendStatus(window);
        if (c.told == nullptr) {
            EXPECT_TRUE(status.isEmpty()) << c.what << ": " << status.toStdString();
        } else {
            EXPECT_TRUE(status.contains(QString::fromUtf8(c.told))) << status.toStdString();
            EXPECT_TRUE(status.contains(QDir::toNativeSeparators(lastHolesPath(kFixtureMultiHole))))
                << status.toStdString();
        }
        click(window->holeList(), "按钮_撤销");
        EXPECT_EQ(rows(window), 0) << c.what << ": the restore left no step behind";
        closeWindow(window);
        delete main.data();
    }
}

// A list that could not be written is told in the window, with the file and
// the reason; the program was generated all the same.
TEST_F(LastHolesTest, AFailedWriteIsTold) {
    std::filesystem::create_directories(keptFile());  // a folder where the file goes
    start();
    OperationWindow* window = twoHoles();
    click(window, kFixtureMultiHole.generateButton);
    const QDeadlineTimer deadline(10'000);
    while (appendStatus(window).isEmpty() && !deadline.hasExpired()) {
        LastHoles::waitForWrites();
    }
    const QString status = appendStatus(window);
    EXPECT_TRUE(status.contains(QStringLiteral("孔表没有保存到"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QDir::toNativeSeparators(lastHolesPath(kFixtureMultiHole))));
    EXPECT_TRUE(status.contains(QStringLiteral("文件夹"))) << status.toStdString();
    EXPECT_FALSE(output(window).isEmpty());
}

}  // namespace
}  // namespace tesmara::ui
