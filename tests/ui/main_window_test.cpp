// The run as the operator meets it: start-up, the launchers, the settings
// window, the export and the guard against a second program on the workspace.
#include <unistd.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <fstream>
#include <functional>
#include <sstream>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "ui/form.hpp"
#include "ui/settings_window.hpp"
#include "ui/workspace_lock.hpp"

namespace tesmara::ui {
namespace {

namespace fs = std::filesystem;

// Turns each LF into CR LF and copies every other byte as is. For example, "a\nb" becomes
// "a\r\nb".
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}

// Reads an expected output kept with LF line ends next to the tests, and returns it with the CR LF
// endings the program writes. A file that is missing reads as an empty string.
std::string expectedFile(const char* name) {
    std::ifstream in(fs::path(TESMARA_UI_TEST_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return withCrLf(text.str());
}

// The main window is deleted later rather than at once, so pending deferred deletes are run first.
// A null pointer then means the run ended.
bool endsRun(QPointer<MainWindow>& main) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main.isNull();
}

using MainWindowTest = DesktopTest;

TEST_F(MainWindowTest, StartUpResetsTheWorkspaceAndTheSettings) {
    // Stale contents are written in place before start-up to show that start-up resets them.
    writeBytes(mainFile(), "old programs");
    writeBytes(subprogramFile(), "old subprograms");
    start();
    EXPECT_EQ(readBytes(mainFile()), "O100\r\n");
    EXPECT_TRUE(fs::exists(subprogramFile()));
    EXPECT_EQ(readBytes(subprogramFile()), "");
    EXPECT_EQ(state->settings.safeHeight, "30.");
    EXPECT_EQ(state->settings.workOffset, "54");
    // Exactly one message is expected, the one telling where the old programs were backed up.
    ASSERT_EQ(prompts.messages.size(), 1u) << "where the old programs were kept";
    EXPECT_EQ(readBytes(workspace().backupMainFile()), "old programs");
    EXPECT_EQ(main->windowTitle(), "Tesmara");
    // The height is checked exactly, while the width may grow with the launchers.
    EXPECT_EQ(main->height(), 412) << "the notice under the buttons, the hole-making group below";
    EXPECT_GE(main->width(), 380) << "as wide as its launchers need";
}

TEST_F(MainWindowTest, LaunchersAreThereWithTheirCaptionsAndPlaces) {
    start();
    struct Own {
        const char* name;
        const char* caption;
        QPoint place;
    };
    // These four fixed buttons are checked together with one launcher per catalog entry.
    std::vector<Own> buttons = {{"按钮_汇出", "汇出", {88, 176}},
                                {"按钮_设置窗口", "设置", {176, 176}},
                                {"按钮_刀具表", "刀具表", {264, 176}},
                                {"按钮_工作区", "工作区…", {176, 212}}};
    for (const Operation* op : catalog()) {
        buttons.push_back({op->launcher.name.data(),
                           op->launcher.caption.data(),
                           {op->launcher.rect.x, op->launcher.rect.y}});
    }
    // A caption wider than 80 pixels widens its button at the usual font and
    // moves the buttons after it on its row; none covers another.
    std::vector<QRect> places;
    for (const Own& own : buttons) {
        SCOPED_TRACE(own.name);
        auto* button = main->findChild<QPushButton*>(QString::fromUtf8(own.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(own.caption));
        // The row (y) must match exactly. x is only a minimum, because wider captions earlier in
        // the row push later buttons to the right.
        EXPECT_EQ(button->y(), own.place.y());
        EXPECT_GE(button->x(), own.place.x());
        EXPECT_EQ(button->height(), 32);
        EXPECT_GE(button->width(), 80);
        EXPECT_EQ(button->font().pixelSize(), QApplication::font().pixelSize());
        // Adding 8 pixels of margin to the caption's width must still fit inside the button.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
        // A launcher in a group box is placed in the box.
        const QRect inMain(button->mapTo(main, QPoint(0, 0)), button->size());
        EXPECT_TRUE(main->rect().contains(inMain));
        // Each button is compared with every button checked before it, so any overlapping pair
        // fails.
        for (const QRect& other : places) {
            EXPECT_FALSE(other.intersects(inMain));
        }
        places.push_back(inMain);
    }
}

// One "单圆铣孔" program with its header, three holes in "多孔铣",
// then "汇出": the file holds both main programs, the subprogram and the frame.
TEST_F(MainWindowTest, TypicalRoadEndsInTheConsolidatedFile) {
    start();
    OperationWindow* circle = launch(kCircleHole);
    fill(circle, {{"coordX", "100"},
                  {"coordY", "-50.5"},
                  {"toolNumber", "3"},
                  {"startDepth", "1"},
                  {"finalDepth", "6"},
                  {"depthPerCut", "2"},
                  {"circleDiameter", "20"},
                  {"spindleSpeed", "1200"},
                  {"feedRate", "300"}});
    // Ticks the header box, so the circle-hole program is generated with its header.
    click(circle, kHeaderBox);
    click(circle, kCircleHole.generateButton);
    click(circle, kCircleHole.appendButton);
    closeWindow(circle);

    OperationWindow* multi = launch(kMultiHole);
    fill(multi, {{"coordY", "-50.5"},
                 {"startDepth", "1"},
                 {"finalDepth", "6"},
                 {"depthPerCut", "2"},
                 {"holeDiameter", "20"},
                 {"subprogramNumber", "8000"},
                 {"toolNumber", "3"},
                 {"spindleSpeed", "1200"},
                 {"feedRate", "300"}});
    // Each pass types one X and moves on to the next hole, which collects three holes at X = 100,
    // 160 and 220 with the Y and depths filled above.
    for (const char* x : {"100", "160", "220"}) {
        type(multi, "坐标X", x);
        click(multi, kNextHoleButton);
    }
    click(multi, kMultiHole.generateButton);
    click(multi, kMultiHole.appendButton);
    closeWindow(multi);

    // "all" is answered without an extension, and the export writes "all.NC".
    prompts.saveAnswers.push_back(pathIn("all"));
    click(main, "按钮_汇出");
    EXPECT_EQ(readBytes(utf8Path(pathIn("all.NC").toStdString())), expectedFile("road.nc"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "信息");
    EXPECT_EQ(prompts.messages[0].text, "谢谢使用！！");
    // A written export is the thing that ends the run.
    EXPECT_TRUE(endsRun(main));
}

// Only a written file ends the run. Where the chosen path cannot be written
// the operator is told; a cancel says nothing. Either way the run goes on and
// the workspace is untouched, so another path can be tried.
TEST_F(MainWindowTest, ExportOutcomes) {
    struct Case {
        const char* answer;  // null: cancel
        bool fails;
    };
    std::vector<Case> cases = {
        {nullptr, false},
        {"existing.NC", false},
        {"missing/out", true},
        {"plain/out", true},  // "plain" is a file, not a folder
    };
    // "plain" is created as a file, so "plain/out" has a parent that is not a folder.
    writeBytes(utf8Path(pathIn("plain").toStdString()), "");
    fs::create_directory(utf8Path(pathIn("locked").toStdString()));
    // The owner keeps read and search rights but loses write rights, so "locked/out" cannot be
    // created.
    fs::permissions(utf8Path(pathIn("locked").toStdString()),
                    fs::perms::owner_read | fs::perms::owner_exec);
#ifndef _WIN32
    // The superuser writes into read-only folders all the same; Windows has no
    // read-only folders.
    if (::geteuid() != 0) {
        cases.push_back({"locked/out", true});
    }
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer != nullptr ? c.answer : "cancel");
        // Each case tears the previous run down and starts a fresh run on its own temporary
        // workspace.
        TearDown();
        // Rewritten before each case with content longer than any export, so a written export that
        // did not replace the file whole would leave a tail and fail the check.
        writeBytes(utf8Path(pathIn("existing.NC").toStdString()), "a much longer old file");
        prompts = RecordingPrompts{};
        QTemporaryDir workspace;
        start(utf8Path(workspace.path().toStdString()));
        OperationWindow* circle = launch(kCircleHole);
        click(circle, kCircleHole.generateButton);
        click(circle, kCircleHole.appendButton);
        const std::string collected = readBytes(mainFile());
        if (c.answer != nullptr) {
            prompts.saveAnswers.push_back(pathIn(c.answer));
        }
        click(main, "按钮_汇出");
        const bool written = c.answer != nullptr && !c.fails;
        // Any answer brings exactly one message, an error or the thanks, while a cancel brings
        // none.
        ASSERT_EQ(prompts.messages.size(), c.answer != nullptr ? 1u : 0u);
        if (c.fails) {
            const RecordingPrompts::Message& told = prompts.messages[0];
            EXPECT_EQ(told.caption, "错误");
            EXPECT_TRUE(told.text.contains(pathIn(c.answer))) << told.text.toStdString();
        } else if (written) {
            EXPECT_EQ(prompts.messages[0].caption, "信息");
            EXPECT_EQ(prompts.messages[0].text, "谢谢使用！！");
        }
        EXPECT_EQ(endsRun(main), written);
        // The workspace is reset only after a written export. Otherwise it keeps what was
        // collected, so another path can be tried.
        EXPECT_EQ(readBytes(mainFile()), written ? "O100\r\n" : collected);
        EXPECT_EQ(readBytes(utf8Path(pathIn("existing.NC").toStdString())),
                  written ? "%\r\n" + collected + "%" : "a much longer old file");
        EXPECT_TRUE(prompts.questions.empty()) << "an export leaves nothing to ask about";
    }
}

// Closing the main window while the workspace holds programs that were not
// exported asks first; "否" returns to the run with everything kept.
TEST_F(MainWindowTest, ClosingWithProgramsNotExportedAsksFirst) {
    struct Case {
        const char* name;
        bool collect;
        bool answerYes;
        bool asked;
        bool ends;
    };
    // Fields are, in order: whether a program is collected, the answer given, whether a question
    // is expected, and whether the run is expected to end.
    const Case cases[] = {
        {"nothing collected", false, false, false, true},
        {"collected, yes", true, true, true, true},
        {"collected, no", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        prompts = RecordingPrompts{};
        prompts.answerYes = c.answerYes;
        QTemporaryDir workspace;
        start(utf8Path(workspace.path().toStdString()));
        QPointer<OperationWindow> circle = launch(kCircleHole);
        click(circle, kCircleHole.generateButton);
        if (c.collect) {
            click(circle, kCircleHole.appendButton);
        }
        const std::string collected = readBytes(mainFile());
        // Closing with collected, unexported programs asks one question, which names the file
        // where those programs will be kept.
        main->close();
        ASSERT_EQ(prompts.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_TRUE(prompts.questions[0].contains(QString::fromUtf8("上次未汇出.NC")));
        }
        EXPECT_EQ(endsRun(main), c.ends);
        // The modeless window goes when the main window goes, and stays when it stays.
        EXPECT_EQ(circle.isNull(), c.ends);
        // The main file is unchanged at this point whether or not the run ended.
        EXPECT_EQ(readBytes(mainFile()), collected);
        prompts.answerYes = true;
    }
}

// Programs a run left without exporting them (a crash, or a confirmed
// close) are kept once for the next start, which says where; a run that
// exported everything leaves nothing to keep.
TEST_F(MainWindowTest, NextStartKeepsWhatTheLastRunDidNotExport) {
    start();
    OperationWindow* circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    click(circle, kCircleHole.appendButton);
    const std::string collected = readBytes(mainFile());
    // A confirmed close, with a collected program not exported.
    main->close();
    ASSERT_TRUE(endsRun(main));

    prompts = RecordingPrompts{};
    start();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "信息");
    const Workspace here = workspace();
    EXPECT_TRUE(
        prompts.messages[0].text.contains(QString::fromStdString(pathText(here.backupMainFile()))));
    EXPECT_TRUE(prompts.messages[0].text.contains(
        QString::fromStdString(pathText(here.backupSubprogramFile()))));
    EXPECT_EQ(readBytes(here.backupMainFile()), collected);
    EXPECT_EQ(readBytes(mainFile()), "O100\r\n");

    circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    click(circle, kCircleHole.appendButton);
    prompts.saveAnswers.push_back(pathIn("all"));
    click(main, "按钮_汇出");
    ASSERT_TRUE(endsRun(main));
    // This run exported everything, so the next start has nothing to keep and shows no message.
    prompts = RecordingPrompts{};
    start();
    EXPECT_TRUE(prompts.messages.empty());
    // The backup from the earlier close is left as it was, not emptied.
    EXPECT_EQ(readBytes(here.backupMainFile()), collected) << "the older generation stays";
}

TEST_F(MainWindowTest, FailedExportCanBeRetriedWithAnotherPath) {
    start();
    OperationWindow* circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    click(circle, kCircleHole.appendButton);
    const std::string program = state->window(kCircleHole).programSlot;
    // The first answer fails because its folder is missing. The second answer is used for the
    // retry.
    prompts.saveAnswers = {pathIn("missing/out"), pathIn("out")};
    click(main, "按钮_汇出");
    ASSERT_FALSE(endsRun(main));
    click(main, "按钮_汇出");
    // The retry's save dialog is prefilled with the path that failed, with ".NC" added.
    EXPECT_EQ(prompts.prefilled.back(), pathIn("missing/out.NC"));
    // The file that is written frames the workspace's "O100" block and the program as "%\r\n" …
    // "%".
    EXPECT_EQ(readBytes(utf8Path(pathIn("out.NC").toStdString())), "%\r\nO100\r\n" + program + "%");
    EXPECT_TRUE(endsRun(main));
}

// A workspace that start-up could not reset may hold another run's
// programs: "多出" and "汇出" say that it is not usable and why, and nothing
// of it is exported.
TEST_F(MainWindowTest, WorkspaceThatCouldNotBeResetIsNotUsed) {
    struct Case {
        const char* name;
        std::function<void(const Workspace&)> prepare;
        const char* named;  // the file the start-up message names
    };
    // Two ways start-up cannot reset: the workspace folder is removed, or a folder is put where
    // last run's programs would be backed up, so they cannot be kept. Each case names the file its
    // start-up message must mention.
    const Case cases[] = {
        {"folder missing", [](const Workspace& w) { fs::remove(w.folder()); }, "临时.NC"},
        {"last run's programs cannot be kept",
         [](const Workspace& w) {
             writeBytes(w.mainFile(), "O100\r\nM01 (earlier run)\r\n");
             fs::create_directories(w.backupMainFile() / "in the way");
         },
         "上次未汇出.NC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        prompts = RecordingPrompts{};
        QTemporaryDir workspace;
        const fs::path where = utf8Path(workspace.path().toStdString()) / "workspace";
        fs::create_directory(where);
        // Prepared before start, so start-up meets the broken workspace.
        c.prepare(Workspace(where));
        start(where);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "错误");
        EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromUtf8(c.named)));

        OperationWindow* circle = launch(kCircleHole);
        click(circle, kCircleHole.generateButton);
        click(circle, kCircleHole.appendButton);
        prompts.saveAnswers.push_back(pathIn("out"));
        click(main, "按钮_汇出");
        ASSERT_EQ(prompts.messages.size(), 2u);
        // The export's error and the circle window's append status must both say the workspace is
        // unusable and name the same file.
        for (const QString& told : {prompts.messages[1].text, appendStatus(circle)}) {
            EXPECT_TRUE(told.contains(QString::fromUtf8("工作区不可用")));
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.named)));
        }
        // The append latch stays at 0, because nothing was taken into the broken workspace.
        EXPECT_EQ(state->window(kCircleHole).appendLatch, 0);
        EXPECT_FALSE(fs::exists(utf8Path(pathIn("out.NC").toStdString())));
        EXPECT_FALSE(endsRun(main));
    }
}

// Modeless windows belong to the main window and leave it usable; modal ones
// block it. A second click raises the open window and keeps what was typed.
TEST_F(MainWindowTest, LaunchersOpenOneWindowEachAsTheTableSays) {
    start();
    for (const Operation* op : catalog()) {
        SCOPED_TRACE(op->title);
        // Each catalog entry is launched in turn, and its window title must come from the
        // catalog's title.
        OperationWindow* window = launch(*op);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), qtText(op->title));
        const std::string_view field = op->fields.front().control;
        type(window, field, "7");
        if (op->mode == WindowMode::Modal) {
            EXPECT_EQ(window->parentWidget(), nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), window);
            // While a modal window is up, a click routed through the window system does not reach
            // the main window, so no settings window appears.
            clickThroughWindowSystem(main, "按钮_设置窗口");
            EXPECT_EQ(main->findChild<SettingsWindow*>(), nullptr);
        } else {
            EXPECT_EQ(window->parentWidget(), main.data());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            // A second launch of a modeless window returns the same window and restores it from
            // minimized.
            window->showMinimized();
            EXPECT_EQ(launch(*op), window);
            EXPECT_FALSE(window->isMinimized());
        }
        // Whichever way the window was reached again, what was typed into it is kept.
        EXPECT_EQ(text(window, field), "7");
        // Closing an operation window must never look like the last window closing, and the main
        // window stays shown.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        closeWindow(window);
        EXPECT_EQ(main->openWindow(*op), nullptr);
        EXPECT_TRUE(lastClosed.isEmpty());
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(MainWindowTest, ModalWindowBlocksTheLaunchers) {
    start();
    OperationWindow* modal = openDirectly(kFixtureMultiHole);
    ASSERT_EQ(QApplication::activeModalWidget(), modal);
    // The modal window blocks launchers, so no circle-hole window opens until the modal one is
    // closed.
    clickThroughWindowSystem(main, kCircleHole.launcher.name);
    EXPECT_EQ(main->openWindow(kCircleHole), nullptr);
    closeWindow(modal);
    clickThroughWindowSystem(main, kCircleHole.launcher.name);
    EXPECT_NE(main->openWindow(kCircleHole), nullptr);
}

TEST_F(MainWindowTest, ClosingTheMainWindowTakesTheModelessWindowsAlong) {
    start();
    QPointer<OperationWindow> circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    click(circle, kCircleHole.appendButton);
    // The append latch is 1 after one append and must be back to 0 once the modeless window goes
    // with the main window.
    ASSERT_EQ(state->window(kCircleHole).appendLatch, 1);
    main->close();
    EXPECT_TRUE(endsRun(main));
    EXPECT_TRUE(circle.isNull());
    EXPECT_EQ(state->window(kCircleHole).appendLatch, 0);
}

// Clicks the settings button and returns the settings window if one exists. A second call while it
// is open returns the same window.
SettingsWindow* openSettings(MainWindow* main) {
    DesktopTest::click(main, "按钮_设置窗口");
    return main->findChild<SettingsWindow*>();
}

TEST_F(MainWindowTest, SettingsAreShownAndStored) {
    struct Case {
        const char* safeHeight;
        const char* workOffset;
        const char* storedHeight;
        const char* shownNext;
        const char* storedOffset;
    };
    // Safe height is stored with a trailing "." when it has no decimal point ("30" becomes "30.",
    // "" becomes ".") and otherwise as typed. It is shown next time without a trailing dot ("25."
    // shows as "25"). Work offset drops surrounding spaces and a leading G or g ("G59" becomes
    // "59").
    const Case cases[] = {
        {"30", "54", "30.", "30", "54"},
        {"25", "55", "25.", "25", "55"},
        {"25.5", "G59", "25.5", "25.5", "59"},
        {"25.", " 56 ", "25.", "25", "56"},
        {"", "g57", ".", "", "57"},
        {"3.0.", "54", "3.0.", "3.0.", "54"},
    };
    start();
    SettingsWindow* settings = openSettings(main);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), "设置");
    EXPECT_EQ(text(settings, "编辑框1"), "30");
    EXPECT_EQ(text(settings, "编辑框2"), "54");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safeHeight);
        settings = openSettings(main);
        type(settings, "编辑框1", QString::fromUtf8(c.safeHeight));
        type(settings, "编辑框2", QString::fromUtf8(c.workOffset));
        click(settings, "按钮1");
        // The window deletes itself on "确定". Running deferred deletes makes that visible to the
        // check that follows.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->findChild<SettingsWindow*>(), nullptr);
        EXPECT_EQ(state->settings.safeHeight, c.storedHeight);
        EXPECT_EQ(state->settings.workOffset, c.storedOffset);
        settings = openSettings(main);
        EXPECT_EQ(text(settings, "编辑框1"), QString::fromUtf8(c.shownNext));
        EXPECT_EQ(text(settings, "编辑框2"), QString::fromUtf8(c.storedOffset));
        closeWindow(settings);
    }
}

// A work offset with no G54..G59 behind it would put a word the control
// refuses (or a bare "G") into every program: "确定" says so beneath the
// fields, stores nothing, and the window keeps what was typed.
TEST_F(MainWindowTest, SettingsRefuseAWorkOffsetOutside54To59) {
    // Each refused entry is paired with the exact message shown beneath the fields. A leading
    // zero, full-width digits, a doubled G and numbers outside 54–59 are all refused, and decimal
    // forms get their own message.
    const std::pair<const char*, const char*> cases[] = {
        {"", "坐标没有填写：请填写 54～59 之间的数字（54 即 G54）。"},
        {"   ", "坐标没有填写：请填写 54～59 之间的数字（54 即 G54）。"},
        {"60", "「60」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"G60", "「G60」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"53", "「53」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"054", "「054」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"５５", "「５５」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"GG55", "「GG55」不是工件坐标系：请填写 54～59 之间的数字（54 即 G54）。"},
        {"54.1", "不支持附加坐标系「54.1」：请填写 54～59 之间的数字（54 即 G54）。"},
        {"54.1 P2", "不支持附加坐标系「54.1 P2」：请填写 54～59 之间的数字（54 即 G54）。"},
    };
    start();
    for (const auto& [typed, told] : cases) {
        SCOPED_TRACE(typed);
        SettingsWindow* settings = openSettings(main);
        type(settings, "编辑框1", "40");
        // As an input method commits it: full-width digits have no key.
        settings->findChild<QLineEdit*>(QStringLiteral("编辑框2"))
            ->setText(QString::fromUtf8(typed));
        click(settings, "按钮1");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A refused entry keeps the window open with the typed text, and the stored settings stay
        // at their start-up values.
        ASSERT_EQ(main->findChild<SettingsWindow*>(), settings) << "the window stays open";
        const auto* problem = settings->findChild<QLabel*>(QStringLiteral("坐标提示"));
        ASSERT_NE(problem, nullptr);
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->text(), QString::fromUtf8(told));
        EXPECT_TRUE(settings->rect().contains(problem->geometry())) << "the message is in sight";
        EXPECT_EQ(text(settings, "编辑框2"), QString::fromUtf8(typed));
        EXPECT_EQ(state->settings.safeHeight, "30.");
        EXPECT_EQ(state->settings.workOffset, "54");
        closeWindow(settings);
    }
    OperationWindow* circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    // The refused entries never reached a program, which still uses G54.
    EXPECT_TRUE(output(circle).contains("G0 G90 G54 X0 Y0"));
}

TEST_F(MainWindowTest, SettingsReachTheNextProgramOnly) {
    start();
    OperationWindow* circle = launch(kCircleHole);
    click(circle, kCircleHole.generateButton);
    const std::string before = state->window(kCircleHole).programSlot;
    SettingsWindow* settings = openSettings(main);
    type(settings, "编辑框1", "50");
    type(settings, "编辑框2", "55");
    click(settings, "按钮1");
    // Changing the settings does not touch a program that was already generated.
    EXPECT_EQ(state->window(kCircleHole).programSlot, before);
    click(circle, kCircleHole.generateButton);
    EXPECT_TRUE(output(circle).contains("G0 G90 G55 X0 Y0"));
    // The new safe height appears as the "Z50." move in the next program generated.
    EXPECT_TRUE(output(circle).contains("N101 G0 Z50.\n"));
}

TEST_F(MainWindowTest, SettingsClosedByTheFrameOrRaisedAgainKeepWhatWasTyped) {
    start();
    SettingsWindow* settings = openSettings(main);
    type(settings, "编辑框1", "99");
    // Opening the settings again raises the open window with its typed text, instead of making a
    // new one.
    EXPECT_EQ(openSettings(main), settings);
    EXPECT_EQ(text(settings, "编辑框1"), "99");
    // Closing through the frame stores nothing, so the next window shows the stored "30".
    closeWindow(settings);
    EXPECT_EQ(state->settings.safeHeight, "30.");
    EXPECT_EQ(text(openSettings(main), "编辑框1"), "30");
}

// A second program on the same folder is refused before it touches the files.
TEST_F(MainWindowTest, SecondProgramOnTheWorkspaceIsRefused) {
    WorkspaceLock first(folder());
    // The first lock on the folder succeeds without any message.
    ASSERT_TRUE(first.acquire(prompts));
    {
        WorkspaceLock second(folder());
        // A second lock on the same folder is refused with one error message that names the
        // folder.
        EXPECT_FALSE(second.acquire(prompts));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "错误");
        EXPECT_TRUE(prompts.messages[0].text.contains(temp.path()));
    }
    // A lock on another path, even one whose folder does not exist, is granted and adds no
    // message.
    WorkspaceLock elsewhere(folder() / "missing");
    EXPECT_TRUE(elsewhere.acquire(prompts));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
}  // namespace tesmara::ui
