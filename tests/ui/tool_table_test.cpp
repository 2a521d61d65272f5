// "刀具表": the table is kept for later runs, a wrong row is named, and the
// preview tells which register lacks a radius until the tool is entered.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include "harness.hpp"
#include "ui/path_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/tool_table_window.hpp"

namespace tesmara::ui {
namespace {

// Fixture on DesktopTest whose TearDown also removes the stored "toolTable" group after the
// desktop is torn down, so a table confirmed in one test is not read by the next test's start.
class ToolTableTest : public DesktopTest {
public:
    void TearDown() override {
        DesktopTest::TearDown();
        store().remove(QStringLiteral("toolTable"));
    }

    // Opens the same user-scope INI settings the program stores to, so a test can plant a table
    // before start() and TearDown can clear it.
    static QSettings store() {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesmara"),
                         QStringLiteral("tesmara"));
    }

    // Clicks the main window's tool table button and returns what the main window reports, which
    // is null if no table window is open.
    ToolTableWindow* openTable() {
        click(main, "按钮_刀具表");
        return main->toolTableWindow();
    }

    // One new row typed in: tool, diameter, register.
    static void addRow(ToolTableWindow* window, const QStringList& cells) {
        // The add click appends a row, and the cells go into the last row from column 0. Columns
        // past the given list keep what the new row held. Each given column needs an item in that
        // row.
        click(window, "按钮_添加");
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
        for (int column = 0; column < cells.size(); ++column) {
            table->item(table->rowCount() - 1, column)->setText(cells[column]);
        }
    }

    // Launches the circle hole window and fills it for tool 3 at X100 Y-50.5 with a Ø20 circle,
    // then generates. With no table entered, neither T3 nor D3 is known.
    OperationWindow* circleHole() {
        OperationWindow* window = launch(kCircleHole);
        fill(window, {{"coordX", "100"},
                      {"coordY", "-50.5"},
                      {"toolNumber", "3"},
                      {"startDepth", "1"},
                      {"finalDepth", "6"},
                      {"depthPerCut", "2"},
                      {"circleDiameter", "20"},
                      {"spindleSpeed", "1200"},
                      {"feedRate", "300"}});
        click(window, kCircleHole.generateButton);
        return window;
    }
};

// Radius 23 is 6.35 / 2 = 3.175, both right after confirming and after the restart.
TEST_F(ToolTableTest, StoredTableIsThereInTheNextRun) {
    start();
    ToolTableWindow* window = openTable();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "刀具表");
    addRow(window, {"3", "10", ""});
    addRow(window, {"5", "6.35", "23", "0"});
    click(window, "按钮_确定");
    EXPECT_TRUE(prompts.messages.empty());
    // The confirmed window is gone only once pending deferred deletions are processed, so they are
    // flushed before checking for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->toolTableWindow(), nullptr) << "closed";
    EXPECT_EQ(state->tools.radius(23), 3.175);

    // Only the base TearDown is called, so the stored table survives, and start() then reads it
    // back as a second run would.
    DesktopTest::TearDown();
    start();
    ASSERT_EQ(state->tools.tools.size(), 2u);
    EXPECT_EQ(state->tools.diameter(3), 10.0);
    EXPECT_EQ(state->tools.radius(23), 3.175);
    auto* table = openTable()->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 1)->text(), "6.35");
    EXPECT_EQ(table->item(1, 2)->text(), "23");
    EXPECT_EQ(table->item(1, 3)->text(), "0") << "a typed 0 corner radius stays 0";
    EXPECT_EQ(table->item(0, 3)->text(), "") << "an empty one stays empty";
}

// The hole tools' columns are kept as typed and shown again in the next run.
TEST_F(ToolTableTest, PointAnglePitchAndHandAreKept) {
    start();
    ToolTableWindow* window = openTable();
    // Row 0 fills only column 7 (point angle 118). Row 1 fills column 8 (pitch 1.25) and column 9
    // with a lowercase "r", which is read as Right and shown back as "R".
    addRow(window, {"4", "8.5", "", "", "", "", "", "118", "", ""});
    addRow(window, {"6", "8", "", "", "", "", "", "", "1.25", "r"});
    click(window, "按钮_确定");
    EXPECT_TRUE(prompts.messages.empty());
    DesktopTest::TearDown();
    start();
    ASSERT_EQ(state->tools.tools.size(), 2u);
    EXPECT_EQ(state->tools.tools[0].pointAngle, 118.0);
    EXPECT_EQ(state->tools.tools[1].pitch, 1.25);
    EXPECT_EQ(state->tools.tools[1].hand, check::ThreadHand::Right);
    auto* table = openTable()->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
    EXPECT_EQ(table->item(0, 7)->text(), "118");
    EXPECT_EQ(table->item(1, 8)->text(), "1.25");
    EXPECT_EQ(table->item(1, 9)->text(), "R");
}

// Row 2 has a diameter that is not a number. The single message counts rows from 1, and the valid
// first row is not applied or stored either.
TEST_F(ToolTableTest, WrongRowIsNamedAndNothingIsStored) {
    start();
    ToolTableWindow* window = openTable();
    addRow(window, {"3", "10", ""});
    addRow(window, {"4", "wide", ""});
    click(window, "按钮_确定");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "刀具表：第 2 行：直径“wide”不是大于 0 的数");
    EXPECT_EQ(main->toolTableWindow(), window) << "left open to mend the row";
    EXPECT_TRUE(state->tools.empty());
    QString problem;
    // Reads the stored settings directly, apart from the running state.
    EXPECT_TRUE(loadToolTable(problem).empty());
}

TEST_F(ToolTableTest, UnreadableStoredTableIsToldAndLeftEmpty) {
    // The header line is not counted, so the "-1" on the data row is named as row 1.
    store().setValue(QStringLiteral("toolTable/csv"), QStringLiteral("tool,diameter\n3,-1\n"));
    start();
    EXPECT_TRUE(state->tools.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("第 1 行：直径“-1”")))
        << prompts.messages[0].text.toStdString();
}

TEST_F(ToolTableTest, PreviewAsksForTheRadiusThenShowsWhatTheToolLeaves) {
    start();
    OperationWindow* window = circleHole();
    waitForPreview(window);
    PreviewPane* pane = window->preview();
    auto* summary = pane->findChild<QLabel*>(QStringLiteral("预览摘要"));
    auto* ask = pane->findChild<QPushButton*>(QStringLiteral("按钮_预览刀具表"));
    EXPECT_TRUE(summary->text().contains(QStringLiteral("刀具表中没有 T3 的直径")))
        << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains(QStringLiteral("刀具表中没有 D3 的半径")))
        << summary->text().toStdString();
    ASSERT_TRUE(ask->isVisibleTo(window));

    // The preview's own button opens the table window, and confirming there makes the preview
    // generate again, hence the second wait.
    click(pane, "按钮_预览刀具表");
    ToolTableWindow* table = main->toolTableWindow();
    ASSERT_NE(table, nullptr);
    addRow(table, {"3", "10", ""});
    click(table, "按钮_确定");
    waitForPreview(window);

    EXPECT_FALSE(ask->isVisibleTo(window));
    EXPECT_FALSE(summary->text().contains(QStringLiteral("刀具表中没有")));
    // A Ø10 tool with its centre on Ø20 − 10 = Ø10 sweeps from 10 − 10 = 0 to 10 + 10 = 20,
    // leaving the Ø20 hole.
    EXPECT_TRUE(
        summary->text().contains(QStringLiteral("X100 Y-50.5：刀具 Ø10 扫过 Ø0–Ø20，成孔 Ø20")))
        << summary->text().toStdString();
    const std::vector<PathPolyline>& strokes = pane->pathView().polylines();
    // Counts the drawn polylines that match a predicate.
    const auto count = [&strokes](auto pred) {
        return std::count_if(strokes.begin(), strokes.end(), pred);
    };
    // Each kind of stroke must appear at least once: a banded one in view 0, a filled one in view
    // 1, and one in the tool-centre colour with a line width.
    EXPECT_GT(count([](const PathPolyline& s) { return s.band > 0.0 && s.view == 0; }), 0);
    EXPECT_GT(count([](const PathPolyline& s) { return s.filled && s.view == 1; }), 0);
    EXPECT_GT(count([](const PathPolyline& s) {
                  return s.colour.blue() == check::kToolCentreColour.b && s.line > 0;
              }),
              0);
}

}  // namespace
}  // namespace tesmara::ui
