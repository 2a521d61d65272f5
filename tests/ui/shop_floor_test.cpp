// A shop PC: a 1366×768 screen less its taskbar, modal windows, hole lists
// of the operator's own and programs that never end.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/output.hpp"
#include "app/system_text.hpp"
#include "check/plot.hpp"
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

// Every window opened from the main window lies on the screen, can be made
// as small as the screen, and every control of it stays within reach: what
// the window does not show, its scroll bars do.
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
    for (const Operation* op : catalog()) {
        OperationWindow* window = launch(*op);
        ASSERT_NE(window, nullptr) << op->id;
        expectFits(window);
        QScrollArea* scroll = window->findChild<QScrollArea*>();
        // Reachable: the scroll area's content holds every control.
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
    click(circle("20"), kCircleHole.appendButton);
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
    const std::string second = slot(kFace);
    click(circle("30"), kCircleHole.appendButton);
    const std::string third = slot(kCircleHole);

    main->showWorkspaceList();
    WorkspaceListWindow* list = main->workspaceList();
    ASSERT_NE(list, nullptr);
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
