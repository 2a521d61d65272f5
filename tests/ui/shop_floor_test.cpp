// A shop PC: a 1366×768 screen less its taskbar, modal windows, hole lists
// of the operator's own and programs that never end.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "check/plot.hpp"
#include "files/system_text.hpp"
#include "harness.hpp"
#include "program/layout.hpp"
#include "ui/check_runner.hpp"
#include "ui/form.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/hole_points_dialog.hpp"
#include "ui/machine_profile_window.hpp"
#include "ui/path_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/settings_window.hpp"
#include "ui/sheet_actions.hpp"
#include "ui/tool_table_window.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {
namespace {

constexpr QSize kShopScreen{1366, 728};

class ShopFloorTest : public DesktopTest {
public:
    static void activate(QWidget* window) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Two holes in the fixture's list, nothing output yet.
    OperationWindow* twoHoles() {
        OperationWindow* window = openDirectly(kFixtureMultiHole);
        fill(window, {{"coordX", "1"}, {"coordY", "2"}, {"feedRate", "90"}});
        click(window, kNextHoleButton);
        fill(window, {{"coordX", "3"}});
        click(window, kNextHoleButton);
        return window;
    }

    static QLabel* staleMark(OperationWindow* window) {
        return window->preview()->findChild<QLabel*>(QStringLiteral("预览已过时"));
    }
};

// Every window opened from the main window opens on the screen whole: no
// scroll bar at its opening size, every control inside, the preview's
// drawing at least half its pane, with the preview shown and hidden. Made
// smaller than that, what the window does not show its scroll bars do.
TEST_F(ShopFloorTest, EveryWindowFitsTheScreen) {
    start();
    const QRect room = main->screen()->availableGeometry();
    ASSERT_EQ(room.size(), kShopScreen) << "the tests' screen";
    // As it opens, with a desktop's title bar and edges: the test's screen
    // draws no title bar.
    const auto expectFits = [&room](const QWidget* window) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_LE(window->minimumWidth(), kShopScreen.width());
        EXPECT_LE(window->minimumHeight(), kShopScreen.height());
        ASSERT_EQ(windowFrame(window), kUsualWindowFrame);
        const QRect framed(window->pos(), window->size() + kUsualWindowFrame);
        EXPECT_TRUE(room.contains(framed))
            << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
    };
    expectFits(main);
    const auto expectWhole = [](OperationWindow* window) {
        QApplication::processEvents();
        QScrollArea* scroll = window->findChild<QScrollArea*>();
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        for (QWidget* child : window->canvas()->findChildren<QWidget*>()) {
            if (child->parentWidget() == window->canvas() && child->isVisible()) {
                EXPECT_TRUE(window->canvas()->rect().contains(child->geometry()))
                    << child->objectName().toStdString();
            }
        }
        PreviewPane* pane = window->preview();
        if (pane->isVisible()) {
            EXPECT_GE(pane->pathView().height(), pane->height() / 2);
        }
    };
    std::string longSummary;
    for (int t = 1; t <= 30; ++t) {
        longSummary += "T" + std::to_string(t) + " M6\nG0 X1 Y1\nG1 Z-1 F0\n";
    }
    for (const Operation* op : catalog()) {
        SCOPED_TRACE(op->id);
        OperationWindow* window = launch(*op);
        ASSERT_NE(window, nullptr) << op->id;
        expectFits(window);
        expectWhole(window);
        // A long summary and a long problem list fold under the drawing.
        window->preview()->showCheck(
            checkSlotText({"%\r\nO1\r\n" + longSummary + "M30\r\n%\r\n", 1, {}, {}}, {}));
        expectWhole(window);
        click(window, "按钮_预览");
        expectWhole(window);
        expectFits(window);
        click(window, "按钮_预览");
        QScrollArea* scroll = window->findChild<QScrollArea*>();
        // As small as it goes without scrolling, every control still inside.
        window->resize(window->leastSize());
        expectWhole(window);
        const QRect content(QPoint(), window->canvas()->minimumSize());
        for (const QWidget* child : window->canvas()->findChildren<QWidget*>()) {
            if (child->parentWidget() == window->canvas() && !child->isHidden()) {
                EXPECT_TRUE(content.contains(child->geometry()))
                    << op->id << " " << child->objectName().toStdString();
            }
        }
        window->resize(kShopScreen / 2);
        EXPECT_EQ(window->size(), kShopScreen / 2) << op->id;
        EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << op->id;
        if (op->mode == WindowMode::Modal) {
            closeWindow(window);  // the next launcher is blocked otherwise
        }
    }
    click(main, "按钮_设置窗口");
    expectFits(main->findChild<SettingsWindow*>());
    main->showToolTable();
    expectFits(main->toolTableWindow());
}

// A number of ten characters shows whole, without scrolling inside the box.
void expectShowsWhole(QLineEdit* edit, const std::string& where) {
    const QString number = QStringLiteral("-1234.5678");
    const QString before = edit->text();
    edit->setText(number);
    edit->setCursorPosition(0);
    edit->grab();  // the box scrolls to its cursor when painted
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(static_cast<int>(number.size()));
    edit->grab();
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_GE(end - start, edit->fontMetrics().horizontalAdvance(number))
        << where << " " << edit->objectName().toStdString() << " is " << edit->width()
        << " px wide";
    edit->setText(before);
}

// Every text box of every window, and the forms keep their order: controls
// that lay side by side in the form's table still do, none over another.
TEST_F(ShopFloorTest, EveryFieldShowsATenCharacterNumber) {
    start();
    std::vector<QWidget*> windows{main};
    for (const Operation* op : catalog()) {
        OperationWindow* window = launch(*op);
        ASSERT_NE(window, nullptr) << op->id;
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            expectShowsWhole(edit, std::string(op->id));
        }
        for (const Control& a : op->controls) {
            for (const Control& b : op->controls) {
                const QRect ta(a.rect.x, a.rect.y, a.rect.width, a.rect.height);
                const QRect tb(b.rect.x, b.rect.y, b.rect.width, b.rect.height);
                auto* wa = window->findChild<QWidget*>(qtText(a.name));
                auto* wb = window->findChild<QWidget*>(qtText(b.name));
                if (a.parent != b.parent || wa == nullptr || wb == nullptr || wa == wb ||
                    ta.right() >= tb.left() || ta.bottom() < tb.top() || ta.top() > tb.bottom()) {
                    continue;
                }
                EXPECT_LT(wa->geometry().right(), wb->geometry().left())
                    << op->id << ": " << a.name << " left of " << b.name;
            }
        }
        if (op->mode == WindowMode::Modal) {
            closeWindow(window);
        }
    }
    click(main, "按钮_设置窗口");
    windows.push_back(main->findChild<SettingsWindow*>());
    main->showToolTable();
    windows.push_back(main->toolTableWindow());
    click(main, "按钮_机床参数");
    windows.push_back(main->machineProfileWindow());
    main->showWorkspaceList();
    windows.push_back(main->workspaceList());
    QApplication::processEvents();  // their layouts place the boxes
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            if (edit->window() == window && edit->isVisible()) {
                expectShowsWhole(edit, window->windowTitle().toStdString());
            }
        }
    }
}

// The dialogs that offer holes (the patterns and the imports, a long path
// and many lines it cannot read included) fit the screen as the windows do,
// and their boxes show a ten-character number.
TEST_F(ShopFloorTest, HoleDialogsFitTheScreen) {
    start();
    const QRect room = main->screen()->availableGeometry();
    const QString folder = pathIn("一个很长的文件夹名字_用来看对话框的标题会不会把对话框撑得太宽");
    QDir().mkpath(folder);
    const QString csv = folder + QStringLiteral("/孔表.csv");
    std::string rows = "X,Y\n1,2\n";
    for (int i = 0; i < 200; ++i) {
        rows += "x" + std::to_string(i) + ",?\n";
    }
    writeBytes(utf8Path(csv.toStdString()), rows);
    const QString dxf = folder + QStringLiteral("/板.dxf");
    writeBytes(
        utf8Path(dxf.toStdString()),
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n5\n0\nENDSEC\n0\nEOF\n");
    OperationWindow* window = openDirectly(kMultiHole);
    HoleListPanel* panel = window->holeList();
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"圆周孔",
         [&] { window->findChild<QPushButton*>(QStringLiteral("按钮_螺栓圆"))->click(); }},
        {"阵列孔", [&] { window->findChild<QPushButton*>(QStringLiteral("按钮_阵列"))->click(); }},
        {"CSV", [&] { panel->importCsv(csv); }},
        {"DXF", [&] { panel->importDxf(dxf); }},
    };
    for (const auto& [what, open] : opens) {
        SCOPED_TRACE(what);
        bool seen = false;
        std::function<void(int)> look = [&](int tries) {
            QTimer::singleShot(10, [&, tries] {
                HolePointsDialog* dialog = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (auto* d = qobject_cast<HolePointsDialog*>(top); d && d->isVisible()) {
                        dialog = d;
                    }
                }
                if (dialog == nullptr) {
                    ASSERT_GT(tries, 0) << "no dialog was shown";
                    look(tries - 1);
                    return;
                }
                seen = true;
                EXPECT_LE(dialog->minimumSizeHint().width(), kShopScreen.width());
                EXPECT_LE(dialog->minimumSizeHint().height(), kShopScreen.height());
                const QRect framed(dialog->pos(), dialog->size() + windowFrame(dialog));
                EXPECT_TRUE(room.contains(framed)) << framed.x() << "," << framed.y() << " "
                                                   << framed.width() << "x" << framed.height();
                for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                    expectShowsWhole(edit, what);
                }
                // A problem is read whole, wrapped, never scrolled sideways.
                for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                    edit->setText(QStringLiteral("-1234.5678"));  // a count no pattern takes
                }
                for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
                    list->doItemsLayout();
                    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
                }
                dialog->reject();
            });
        };
        look(50);
        open();
        EXPECT_TRUE(seen);
    }
    closeWindow(window);
}

// The modal windows block the main window; the tool table their preview asks
// for is theirs, takes input, and closing it runs their preview again.
TEST_F(ShopFloorTest, ToolTableOverAModalWindowTakesInput) {
    start();
    OperationWindow* window = openDirectly(kFixtureMultiHole);
    // As the main window opens it.
    QObject::connect(window, &OperationWindow::toolTableRequested, main,
                     &MainWindow::showToolTable);
    ASSERT_EQ(QApplication::activeModalWidget(), window);
    fill(window, {{"coordX", "1"}, {"coordY", "2"}, {"feedRate", "90"}, {"toolNumber", "4"}});
    click(window, kNextHoleButton);
    click(window, kFixtureMultiHole.generateButton);
    waitForPreview(window);
    window->preview()->findChild<QPushButton*>(QStringLiteral("按钮_预览刀具表"))->click();
    ToolTableWindow* table = main->toolTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    auto* rows = table->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
    const int before = rows->rowCount();
    clickThroughWindowSystem(table, "按钮_添加");
    EXPECT_EQ(rows->rowCount(), before + 1) << "the table is not blocked by the modal window";

    const std::uint64_t runs = window->previewCheck().generation();
    table->close();
    EXPECT_GT(window->previewCheck().generation(), runs) << "closing runs the preview again";
    waitForPreview(window);
    closeWindow(window);
}

// The real dialogs of every window (the sheet's and the save's file dialogs,
// printing, the hole imports, the tool table, the thread table), each
// dismissed as an operator would: afterwards nothing is left modal and the
// main window can be activated, at once beside a modeless window, after
// closing a modal one.
TEST_F(ShopFloorTest, MainWindowIsActivatableAfterEveryDialog) {
    DesktopPrompts desktop(false);
    state = std::make_unique<AppState>(Workspace(folder()));
    main = new MainWindow(*state, desktop);
    main->show();
    QStringList seen;
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [&seen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                seen << QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        }
    });
    dismiss.start(20);
    const auto expectMainActivatable = [this] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(main->isEnabled());
        activate(main);
        EXPECT_TRUE(main->isActiveWindow());
    };
    for (const Operation* op : catalog()) {
        SCOPED_TRACE(op->id);
        OperationWindow* window = launch(*op);
        ASSERT_NE(window, nullptr);
        std::vector<std::string_view> buttons = {"按钮_工艺单", op->saveButton};
        if (printingAvailable()) {
            buttons.push_back("按钮_打印");
        }
        if (window->holeList() != nullptr) {
            buttons.insert(buttons.end(), {"按钮_导入CSV", "按钮_导入DXF", "按钮_螺栓圆"});
        }
        for (const bool generated : {false, true}) {
            if (generated) {
                click(window, op->generateButton);
            }
            for (const std::string_view button : buttons) {
                seen.clear();
                click(window, button);
                EXPECT_FALSE(seen.isEmpty()) << button << " showed no dialog";
                if (op->mode == WindowMode::Modeless) {
                    expectMainActivatable();
                } else {
                    EXPECT_EQ(QApplication::activeModalWidget(), window) << button;
                }
            }
        }
        if (auto* threads = window->findChild<QComboBox*>(QStringLiteral("螺纹表"))) {
            threads->showPopup();
            QApplication::processEvents();
            threads->hidePopup();
        }
        main->showToolTable();
        ASSERT_NE(main->toolTableWindow(), nullptr);
        main->toolTableWindow()->close();
        if (op->mode == WindowMode::Modal) {
            closeWindow(window);
        }
        expectMainActivatable();
        if (op->mode == WindowMode::Modeless) {
            closeWindow(window);
        }
    }
    dismiss.stop();
    closeWindow(main);
}

// The captions stay as the shop knows them; a tip, a hint in the empty box
// or the list's column name tells what the field holds.
TEST_F(ShopFloorTest, MisleadingCaptionsAreExplained) {
    start();
    OperationWindow* face = openDirectly(kLongFace);
    EXPECT_EQ(face->findChild<QLabel*>(QStringLiteral("标签3"))->text(),
              QStringLiteral("刀具百分百："));
    EXPECT_TRUE(face->findChild<QLabel*>(QStringLiteral("标签3"))
                    ->toolTip()
                    .contains(QStringLiteral("单位 mm，不是百分比")));
    EXPECT_EQ(face->findChild<QLineEdit*>(QStringLiteral("刀具百分百"))->placeholderText(),
              QStringLiteral("步距 mm"));
    closeWindow(face);
    OperationWindow* angled = openDirectly(kMultiAngled);
    auto* group = angled->findChild<QGroupBox*>(QStringLiteral("分组框3"));
    EXPECT_EQ(group->title(), QStringLiteral("环槽参数"));
    EXPECT_TRUE(group->toolTip().contains(QStringLiteral("不是环槽")));
    QAbstractItemModel* columns = angled->holeList()->table()->model();
    QStringList headers;
    for (int c = 0; c < columns->columnCount(); ++c) {
        headers << columns->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_TRUE(headers.contains(QStringLiteral("起始深度"))) << headers.join(',').toStdString();
    EXPECT_FALSE(headers.contains(QStringLiteral("第一刀")));
    closeWindow(angled);
}

// "谢谢使用！！" is short; its box is still wide enough for the title bar to
// show the caption, which ends without a colon.
TEST_F(ShopFloorTest, AShortMessageShowsItsTitle) {
    DesktopPrompts desktop(false);
    QString title;
    int width = 0;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            width = box->width();
            box->accept();
        }
    });
    desktop.tell(nullptr, infoCaption(), QStringLiteral("谢谢使用！！"));
    EXPECT_EQ(title, QStringLiteral("信息"));
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 160);
}

// Esc and the close button ask before a hole list that was not output is
// lost; "否" keeps the window. Once "多出" has taken the list nothing is asked.
TEST_F(ShopFloorTest, ClosingWithHolesNotOutputAsks) {
    start();
    OperationWindow* window = twoHoles();
    activate(window);
    prompts.answerYes = false;
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("进给")), Qt::Key_Escape);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("2 个孔")))
        << prompts.questions[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->close());
    EXPECT_EQ(window->holeList()->table()->model()->rowCount(), 2);
    prompts.answerYes = true;

    click(window, kFixtureMultiHole.generateButton);
    click(window, kFixtureMultiHole.appendButton);
    prompts.questions.clear();
    QPointer<OperationWindow> closed = window;
    closeWindow(window);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(closed.isNull());
}

// Changed fields or holes since "生成程序": "多出" and the preview say the
// program is the older one; nothing changed, nothing said, the same bytes.
TEST_F(ShopFloorTest, StaleProgramIsTold) {
    start();
    OperationWindow* window = twoHoles();
    click(window, kFixtureMultiHole.generateButton);
    waitForPreview(window);
    EXPECT_FALSE(window->programIsStale());
    EXPECT_TRUE(staleMark(window)->isHidden());

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Change changes[] = {
        {"field",
         [&] {
             fill(window, {{"feedRate", "95"}});
         },
         [&] {
             fill(window, {{"feedRate", "90"}});
         }},
        {"hole", [&] { click(window, kNextHoleButton); },
         [&] { click(window->holeList(), "按钮_撤销"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_TRUE(window->programIsStale());
        EXPECT_FALSE(staleMark(window)->isHidden());
        change.undo();
        if (std::string_view(change.what) == "field") {
            EXPECT_FALSE(window->programIsStale()) << "the same texts as generated";
        }
        click(window, kFixtureMultiHole.generateButton);
        EXPECT_TRUE(staleMark(window)->isHidden());
    }

    const std::string before = readBytes(mainFile());
    click(window, kFixtureMultiHole.appendButton);
    EXPECT_FALSE(appendStatus(window).contains(QStringLiteral("注意")));
    const std::string once = readBytes(mainFile());
    EXPECT_EQ(once.substr(before.size()), state->window(kFixtureMultiHole).programSlot);

    fill(window, {{"coordX", "7"}});
    click(window, kNextHoleButton);
    click(window, kFixtureMultiHole.appendButton);
    EXPECT_TRUE(appendStatus(window).contains(QStringLiteral("注意")))
        << appendStatus(window).toStdString();
    EXPECT_EQ(readBytes(mainFile()), once) << "the append itself is as before";
    closeWindow(window);
}

// "上次的值" brings back the holes of the last "生成程序" with its texts,
// as one step "撤销" takes back.
TEST_F(ShopFloorTest, LastValuesBringBackTheHoleList) {
    start();
    OperationWindow* window = twoHoles();
    click(window, kFixtureMultiHole.generateButton);
    click(window, kFixtureMultiHole.appendButton);
    closeWindow(window);

    window = openDirectly(kFixtureMultiHole);
    HoleListPanel* holes = window->holeList();
    EXPECT_EQ(holes->table()->model()->rowCount(), 0) << "a new opening starts empty";
    click(window, "按钮_上次的值");
    ASSERT_EQ(holes->table()->model()->rowCount(), 2);
    EXPECT_EQ(holes->cellText(1, 0), QStringLiteral("3"));
    click(holes, "按钮_撤销");
    EXPECT_EQ(holes->table()->model()->rowCount(), 0);
    closeWindow(window);
}

// A depth per cut of 0 never ends: the preview keeps no more moves than it
// draws, and the same circle once.
TEST_F(ShopFloorTest, EndlessProgramIsDrawnFromFewMoves) {
    start();
    OperationWindow* window = launch(kCircleHole);
    fill(window, {{"coordX", "0"},
                  {"coordY", "0"},
                  {"toolNumber", "1"},
                  {"startDepth", "1"},
                  {"finalDepth", "10"},
                  {"depthPerCut", "0"},
                  {"circleDiameter", "20"},
                  {"spindleSpeed", "1000"},
                  {"feedRate", "200"}});
    click(window, kCircleHole.generateButton);
    waitForPreview(window);
    const check::CheckResult& result = window->preview()->shownCheck()->result;
    EXPECT_TRUE(result.summary.endless);
    EXPECT_GT(result.summary.moves, static_cast<std::int64_t>(check::kMaxDrawnSegments));
    EXPECT_LT(result.segments.size(), 50u) << "each repeated move once";
    EXPECT_FALSE(window->preview()->pathView().polylines().empty());
    // The summary and the timeline agree: no cycle time, the moves drawn counted true.
    const QString summary =
        window->preview()->findChild<QLabel*>(QStringLiteral("预览摘要"))->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("加工时间未知"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(
        QStringLiteral("图中画出前 %1 段（重复的移动只画一次）").arg(check::kMaxDrawnSegments)))
        << summary.toStdString();
    const QString where =
        window->preview()->findChild<QLabel*>(QStringLiteral("时间轴位置"))->text();
    EXPECT_TRUE(where.endsWith(QStringLiteral("总时间未知"))) << where.toStdString();
    closeWindow(window);
}

// "工作区…" lists what "多出" collected; removing, moving and replacing a
// program rewrite the files, and "汇出" exports exactly the list. The last
// program without "尾部" is said in the list and the main window.
TEST_F(ShopFloorTest, WorkspaceListRemovesMovesAndReplaces) {
    start();
    const auto circle = [this](const char* diameter) {
        OperationWindow* window = main->openWindow(kCircleHole);
        if (window == nullptr) {
            window = launch(kCircleHole);
        }
        fill(window, {{"coordX", "0"},
                      {"coordY", "0"},
                      {"toolNumber", "1"},
                      {"startDepth", "1"},
                      {"finalDepth", "4"},
                      {"depthPerCut", "1"},
                      {"circleDiameter", diameter},
                      {"spindleSpeed", "1000"},
                      {"feedRate", "200"}});
        click(window, kCircleHole.generateButton);
        return window;
    };
    const auto slot = [this](const Operation& op) {
        return fileBytes(state->window(op).programSlot);
    };
    // Open from the start, the list follows every "多出" of the other windows.
    main->showWorkspaceList();
    WorkspaceListWindow* list = main->workspaceList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list()->count(), 0);
    click(circle("20"), kCircleHole.appendButton);
    EXPECT_EQ(list->list()->count(), 1);
    const std::string first = slot(kCircleHole);
    closeWindow(main->openWindow(kCircleHole));
    OperationWindow* face = launch(kFace);
    fill(face, {{"toolNumber", "2"},
                {"startDepth", "0"},
                {"finalDepth", "1"},
                {"depthPerCut", "0.5"},
                {"spindleSpeed", "800"},
                {"feedRate", "500"}});
    click(face, kFace.generateButton);
    click(face, kFace.appendButton);
    EXPECT_EQ(list->list()->count(), 2);
    const std::string second = slot(kFace);
    click(circle("30"), kCircleHole.appendButton);
    const std::string third = slot(kCircleHole);
    ASSERT_EQ(list->list()->count(), 3);
    EXPECT_TRUE(list->list()->item(0)->text().contains(QStringLiteral("M6 T1")));
    // Which window collected each program, and at what time of day.
    const QRegularExpression added(QStringLiteral("[0-9]{2}:[0-9]{2}:[0-9]{2} 加入"));
    for (const auto& [row, op] : {std::pair{0, &kCircleHole}, {1, &kFace}, {2, &kCircleHole}}) {
        const QString shown = list->list()->item(row)->text();
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("%1. %2，").arg(row + 1).arg(qtText(op->title))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(added)) << shown.toStdString();
    }
    auto* ending = list->findChild<QLabel*>(QStringLiteral("工作区结尾"));
    EXPECT_TRUE(ending->text().contains(QStringLiteral("M30"))) << "no program has a trailer";
    main->showEnding();
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("工作区结尾"))->text(), ending->text());

    list->list()->setCurrentRow(2);
    click(list, "按钮_工作区上移");
    EXPECT_EQ(readBytes(mainFile()), std::string(kWorkspaceMainStart) + first + third + second);
    // "删除" asks; "否" keeps the program, one "撤销" brings a deleted one back.
    list->list()->setCurrentRow(0);
    prompts.answerYes = false;
    const std::size_t asked = prompts.questions.size();
    click(list, "按钮_工作区删除");
    EXPECT_EQ(prompts.questions.size(), asked + 1);
    EXPECT_EQ(list->list()->count(), 3);
    prompts.answerYes = true;
    click(list, "按钮_工作区删除");
    EXPECT_EQ(readBytes(mainFile()), std::string(kWorkspaceMainStart) + third + second);
    EXPECT_EQ(list->list()->count(), 2);
    ASSERT_TRUE(list->canUndo());
    click(list, "按钮_工作区撤销");
    EXPECT_EQ(readBytes(mainFile()), std::string(kWorkspaceMainStart) + first + third + second);
    EXPECT_EQ(list->list()->count(), 3);
    EXPECT_FALSE(list->canUndo()) << "one step back";
    list->list()->setCurrentRow(0);
    click(list, "按钮_工作区删除");
    EXPECT_EQ(readBytes(mainFile()), std::string(kWorkspaceMainStart) + third + second);

    // The circle's window now holds a corrected program with its trailer,
    // never appended; it takes the wrong one's place, then goes last.
    main->openWindow(kCircleHole)->findChild<QCheckBox*>(qtText(kTrailerBox))->setChecked(true);
    circle("32");
    const std::string corrected = slot(kCircleHole);
    list->list()->setCurrentRow(0);
    list->replaceChosen(kCircleHole);
    EXPECT_EQ(readBytes(mainFile()), std::string(kWorkspaceMainStart) + corrected + second);
    EXPECT_TRUE(list->list()->item(0)->text().contains(qtText(kCircleHole.title)));
    EXPECT_FALSE(ending->isHidden());
    list->list()->setCurrentRow(0);
    click(list, "按钮_工作区下移");
    const std::string shown = std::string(kWorkspaceMainStart) + second + corrected;
    EXPECT_EQ(readBytes(mainFile()), shown);
    EXPECT_TRUE(ending->isHidden()) << "the last program ends with M30";
    EXPECT_EQ(list->list()->count(), 2);

    prompts.saveAnswers.push_back(pathIn("all"));
    click(main, "按钮_汇出");
    EXPECT_EQ(readBytes(utf8Path(pathIn("all.NC").toStdString())), consolidatedFile(shown, ""));
}

}  // namespace
}  // namespace tesmara::ui
