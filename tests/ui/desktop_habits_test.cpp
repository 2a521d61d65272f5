// What a desktop user expects of the windows: Tab, Enter and Esc, resizing,
// where windows open, and "多出" saying what it did without a box to close.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "harness.hpp"
#include "ui/form.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/preview_pane.hpp"
#include "ui/settings_window.hpp"

namespace tesmara::ui {
namespace {

// Adds helpers that find a window's line edits and output box by their names, and that make a
// window active before keys are sent to it.
class DesktopHabitsTest : public DesktopTest {
public:
    // Key presses reach shortcuts only in the active window.
    static void activate(QWidget* window) {
        window->activateWindow();
        // ASSERT in a void helper ends only this helper; the test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static QLineEdit* edit(QWidget* window, std::string_view name) {
        return window->findChild<QLineEdit*>(qtText(name));
    }

    static QPlainTextEdit* outputBox(QWidget* window) {
        return window->findChild<QPlainTextEdit*>(qtText(kOutputBox));
    }
};

TEST_F(DesktopHabitsTest, TabLeavesTheOutputBoxAndEnterGenerates) {
    start();
    OperationWindow* window = launch(kCircleHole);
    activate(window);
    QPlainTextEdit* out = outputBox(window);
    out->setFocus();
    // Tab must move focus out of the plain text box rather than insert a tab character, and both
    // are checked.
    QTest::keyClick(out, Qt::Key_Tab);
    EXPECT_FALSE(out->hasFocus());
    EXPECT_FALSE(out->toPlainText().contains(QLatin1Char('\t')));

    // Enter in any field presses "生成程序", which fills the empty coordinates.
    for (const char* field : {"坐标X", "进给"}) {
        SCOPED_TRACE(field);
        // The box is cleared so that the comparison below sees only what this Enter generated.
        out->clear();
        edit(window, field)->setFocus();
        QTest::keyClick(edit(window, field), Qt::Key_Return);
        const QString slot = QString::fromStdString(state->window(kCircleHole).programSlot);
        EXPECT_FALSE(slot.isEmpty());
        // The slot holds CR LF line ends while the box shows LF, so the copy is converted before
        // comparing; replace changes the string it is called on.
        EXPECT_EQ(output(window), QString(slot).replace(QStringLiteral("\r\n"), "\n"));
        // The X left empty is filled with 0 by Generate.
        EXPECT_EQ(text(window, "坐标X"), "0");
    }
}

TEST_F(DesktopHabitsTest, EnterPressesTheFocusedButton) {
    start();
    OperationWindow* window = launch(kCircleHole);
    activate(window);
    // Generate first, so that the focused append button has a program to add.
    click(window, kCircleHole.generateButton);
    auto* append = window->findChild<QPushButton*>(qtText(kCircleHole.appendButton));
    append->setFocus();
    QTest::keyClick(append, Qt::Key_Return);
    // The workspace's main file begins with an O100 line, followed by the appended program byte
    // for byte.
    EXPECT_EQ(readBytes(mainFile()), "O100\r\n" + state->window(kCircleHole).programSlot);
    auto* settingsButton = main->findChild<QPushButton*>(QStringLiteral("按钮_设置窗口"));
    activate(main);
    settingsButton->setFocus();
    // The keypad Enter also presses a focused button.
    QTest::keyClick(settingsButton, Qt::Key_Enter);
    EXPECT_NE(main->findChild<SettingsWindow*>(), nullptr);
}

TEST_F(DesktopHabitsTest, EscapeClosesOperationAndSettingsWindows) {
    start();
    OperationWindow* window = launch(kFace);
    // A value is typed first, so Esc closes a window that has an edit in it.
    type(window, "进给", QStringLiteral("400"));
    activate(window);
    QTest::keyClick(edit(window, "进给"), Qt::Key_Escape);
    // Closing deletes the window later, so posted deferred deletes are flushed before openWindow
    // is expected to return null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->openWindow(kFace), nullptr);

    // Esc leaves the settings as they were; Enter in a field stores them.
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        click(main, "按钮_设置窗口");
        auto* settings = main->findChild<SettingsWindow*>();
        ASSERT_NE(settings, nullptr);
        activate(settings);
        // This field holds the work offset, which starts as 54.
        edit(settings, "编辑框2")->setText(QStringLiteral("55"));
        QTest::keyClick(edit(settings, "编辑框2"), key);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->findChild<SettingsWindow*>(), nullptr);
        // Esc keeps 54, and Return stores the 55 typed.
        EXPECT_EQ(state->settings.workOffset, key == Qt::Key_Escape ? "54" : "55");
    }
}

// The form keeps its places; the output box, the hole list's height and the
// preview take the room; a window smaller than its form scrolls the form.
TEST_F(DesktopHabitsTest, ResizingGivesTheRoomToTheOutputBoxAndThePreview) {
    start();
    for (const Operation* op : {&kCircleHole, &kMultiThread}) {
        SCOPED_TRACE(op->id);
        OperationWindow* window = openDirectly(*op);
        // Every control shown; the output box, the list and the preview shorter.
        const QSize least = window->canvas()->minimumSize();
        // The least size is never taller than the form, so every control is shown without
        // scrolling.
        EXPECT_LE(least.height(), window->formSize().height());
        window->resize(least);
        const QRect out = outputBox(window)->geometry();
        const QRect pane = window->preview()->geometry();
        const QPoint generate = window->findChild<QPushButton*>(qtText(op->generateButton))->pos();
        // Of the extra 200 px of width, 100 go to the output box and 100 to the preview. That
        // moves the preview right by 100, and both grow 100 px taller.
        window->resize(least + QSize(200, 100));
        EXPECT_EQ(outputBox(window)->geometry(), out.adjusted(0, 0, 100, 100));
        EXPECT_EQ(window->preview()->geometry(), pane.adjusted(100, 0, 200, 100));
        EXPECT_EQ(window->findChild<QPushButton*>(qtText(op->generateButton))->pos(), generate);
        if (window->holeList() != nullptr) {
            // The hole list moves right with the output box's extra 100 px and stays as tall as
            // the preview.
            EXPECT_EQ(window->holeList()->x(), window->tableWidth() + 100);
            EXPECT_EQ(window->holeList()->height(), window->preview()->height());
        }
        auto* toggle = window->findChild<QPushButton*>(QStringLiteral("按钮_预览"));
        // The preview toggle stays 9 px inside the window's right edge and wholly in view.
        EXPECT_EQ(toggle->geometry().right(), window->width() - 9);
        EXPECT_TRUE(window->rect().contains(toggle->geometry()));

        // Below the least size the window shrinks, but the canvas keeps its least size, so the
        // form scrolls and the output box is unchanged.
        window->resize(least - QSize(100, 100));
        EXPECT_EQ(window->size(), least - QSize(100, 100));
        EXPECT_EQ(window->canvas()->size(), least);
        EXPECT_EQ(outputBox(window)->geometry(), out);
        closeWindow(window);
    }
    click(main, "按钮_设置窗口");
    for (QWidget* fixed :
         std::initializer_list<QWidget*>{main, main->findChild<SettingsWindow*>()}) {
        // The launcher and the settings window have a fixed size: asking for 50 px less leaves
        // them as they were.
        const QSize least = fixed->size();
        fixed->resize(least - QSize(50, 50));
        EXPECT_EQ(fixed->size(), least) << fixed->windowTitle().toStdString();
    }
}

// Where they open on the tests' 1366 px screen; the rule itself is tested
// with a table of screens.
TEST_F(DesktopHabitsTest, WindowsOpenOnTheScreenEachInItsOwnPlace) {
    start();
    const QRect launcher = main->frameGeometry();
    const QRect room = main->screen()->availableGeometry();
    std::vector<QWidget*> windows;
    for (const Operation* op : {&kCircleHole, &kFace}) {
        windows.push_back(launch(*op));
    }
    click(main, "按钮_设置窗口");
    windows.push_back(main->findChild<SettingsWindow*>());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // The rectangle includes the frame that windowFrame adds, so the title bar and borders
        // must fit the available room too.
        const QRect framed(windows[i]->pos(), windows[i]->size() + windowFrame(windows[i]));
        EXPECT_TRUE(room.contains(framed)) << i;
        // Not one over another's title bar.
        for (std::size_t j = 0; j < i; ++j) {
            // Two windows at the same position would cover each other's title bars.
            EXPECT_NE(windows[i]->pos(), windows[j]->pos()) << i << " and " << j;
        }
    }
    // The settings are narrow enough to stand beside the launchers.
    EXPECT_GT(windows.back()->x(), launcher.right());
}

// "多出" says in the window what reached the workspace.
TEST_F(DesktopHabitsTest, AppendSaysWhatItDid) {
    struct Step {
        const char* subprogramNumber;
        bool generate;
        std::vector<const char*> said;
        bool error;
    };
    // With 7 and with Generate, both programs go in. The second press adds neither, since the main
    // program went in once and O7 is already there. With 8, only the new subprogram goes in. With
    // 100, nothing is added, and the message names O100 and the subprogram number.
    const Step steps[] = {
        {"7", true, {"已把主程序加入工作区", "已把子程序 O7 加入工作区"}, false},
        {"7", false, {"主程序在本次打开窗口后已加入过", "子程序 O7 已在工作区中"}, false},
        {"8", false, {"主程序在本次打开窗口后已加入过", "已把子程序 O8 加入工作区"}, false},
        {"100", true, {"没有加入任何程序", "O100", "子程序号"}, true},
    };
    start();
    OperationWindow* multi = openDirectly(kFixtureMultiHole);
    // The feed is set once and kept through every step.
    fill(multi, {{"feedRate", "90"}});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.subprogramNumber);
        fill(multi, {{"subprogramNumber", step.subprogramNumber}});
        if (step.generate) {
            click(multi, kFixtureMultiHole.generateButton);
        }
        click(multi, kFixtureMultiHole.appendButton);
        const QString said = appendStatus(multi);
        for (const char* part : step.said) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << said.toStdString();
        }
        // The nothing-added text appears only in the error step.
        EXPECT_EQ(said.contains(QString::fromUtf8("没有加入任何程序")), step.error);
    }
    // Each outcome is told in the window, never in a message box.
    EXPECT_TRUE(prompts.messages.empty());

    OperationWindow* circle = launch(kCircleHole);
    click(circle, kCircleHole.appendButton);
    // With an empty output box, append says so instead of adding anything.
    EXPECT_TRUE(appendStatus(circle).contains(QString::fromUtf8("输出框是空的")));
}

}  // namespace
}  // namespace tesmara::ui
