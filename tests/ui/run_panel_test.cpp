// The run in the preview pane: the part after Generate with its measurements
// in Chinese, the timeline at a block showing its line (also on the
// subprogram page) and the variables, "运行到此行" and a new Generate that
// cancels the run still being simulated.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include "harness.hpp"
#include "playback/run_recording.hpp"
#include "ui/check_runner.hpp"
#include "ui/part_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/run_panel.hpp"
#include "ui/timeline_bar.hpp"
#include "ui/variables_table.hpp"

namespace tesmara::ui {
namespace {

class RunPanelTest : public DesktopTest {};

SlotText slotOf(std::string text, int slotLines) {
    SlotText slot;
    slot.text = std::move(text);
    slot.slotLines = slotLines;
    return slot;
}

int selectedLine(const QPlainTextEdit* box) {
    return box->document()->findBlock(box->textCursor().selectionStart()).blockNumber() + 1;
}

// A thread's plane height is read from the climb's arcs about it.
TEST_F(RunPanelTest, ThePartAppearsAfterGenerateWithChineseMeasurements) {
    struct Case {
        const Operation* op;
        double toolDiameter;  // the typical program's tool, for the form's diameter
        const char* measuredWord;
    };
    const Case cases[] = {
        {&kCircleHole, 10.0, "直径"},
        {&kThread, 12.0, "平面高度（螺旋爬升到的深度）"},
    };
    start();
    for (const Case& c : cases) {
        state->tools.tools = {{3, c.toolDiameter, 0}};
        OperationWindow* window = launch(*c.op);
        QFile in(QStringLiteral(TESMARA_GOLDEN_DIR "/%1/typical.args")
                     .arg(QString::fromUtf8(c.op->id.data(), c.op->id.size())));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << c.op->id;
        for (const QString& arg : QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = arg.indexOf('=');
            if (equals > 0) {
                fill(window, {{arg.left(equals).toStdString(), arg.mid(equals + 1)}});
            }
        }
        click(window, c.op->generateButton);
        waitForPreview(window);
        RunPanel* run = window->preview()->runPanel();
        window->preview()->views()->setCurrentWidget(run->partPage());
        run->waitForPart();
        EXPECT_TRUE(run->partView()->hasPicture()) << c.op->id;
        QStringList lines;
        for (int row = 0; row < run->measurements()->count(); ++row) {
            lines << run->measurements()->item(row)->text();
        }
        const QString measured = lines.join('\n');
        EXPECT_TRUE(measured.contains(QString::fromUtf8(c.measuredWord)))
            << c.op->id << ": " << measured.toStdString();
        EXPECT_TRUE(measured.contains(QStringLiteral("✔"))) << c.op->id;
        // At the end the line of the last block is not chosen for the operator.
        EXPECT_EQ(run->timelineBar()->position(), run->timelineBar()->timeline()->blocks() - 1);
        closeWindow(window);
    }
}

// The form's values beside what was cut: a tool the table gives cuts the
// hole as asked, and so does one it lacks, cut as the Ø10 stand-in whose
// radius the compensation takes too; a note says so, once.
TEST_F(RunPanelTest, ThePartIsMeasuredAgainstTheFormsValues) {
    struct Case {
        const char* name;
        std::vector<check::ToolEntry> tools;
        bool standIn;  // told on a line of its own, before the measurements
    };
    const Case cases[] = {
        {"T3 Ø10 in the table", {{3, 10.0, 0}}, false},
        {"T3 not in the table", {}, true},
    };
    start();
    for (const Case& c : cases) {
        state->tools.tools = c.tools;
        OperationWindow* window = launch(kCircleHole);
        fill(window, {{"coordX", "10"},
                      {"coordY", "5"},
                      {"toolNumber", "3"},
                      {"spindleSpeed", "1000"},
                      {"feedRate", "200"},
                      {"startDepth", "1"},
                      {"finalDepth", "4"},
                      {"depthPerCut", "1.5"},
                      {"circleDiameter", "20"}});
        click(window, kCircleHole.generateButton);
        waitForPreview(window);
        RunPanel* run = window->preview()->runPanel();
        run->waitForPart();
        ASSERT_EQ(run->measurements()->count(), c.standIn ? 2 : 1) << c.name;
        if (c.standIn) {
            const QString note = run->measurements()->item(0)->text();
            EXPECT_TRUE(note.contains(QStringLiteral("T3"))) << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("Ø10"))) << note.toStdString();
        }
        const QString line = run->measurements()->item(c.standIn ? 1 : 0)->text();
        EXPECT_TRUE(line.startsWith(QStringLiteral("✔ "))) << c.name << ": " << line.toStdString();
        for (const QString& part : {QStringLiteral("X10 Y5："), QStringLiteral("（要求 20）"),
                                    QStringLiteral("深度 4"), QStringLiteral("（要求 4）")}) {
            EXPECT_TRUE(line.contains(part)) << c.name << ": " << line.toStdString();
        }
        closeWindow(window);
    }
}

// Small programs, the main program's lines first, then its subprogram's.
struct Case {
    const char* name;
    std::string main;
    std::string subprogram;
    int line;        // of the checked text, the n-th run of which is shown
    int run;         // 1: its first run
    bool onSubpage;  // the line is selected on the subprogram page
    int shownLine;   // as the page counts it
    std::vector<std::pair<int, QString>> values;
};

const Case kCases[] = {
    {"assignments",
     "#1=1\n#1=#1+2\n#2=#1*2\n#3=#0\nM30\n",
     "",
     2,
     1,
     false,
     2,
     {{1, "3"}, {2, "空"}}},
    {"vacant",
     "#1=1\n#1=#1+2\n#2=#1*2\n#3=#0\nM30\n",
     "",
     4,
     1,
     false,
     4,
     {{1, "3"}, {2, "6"}, {3, "空"}}},
    {"loop", "#1=0\nWHILE[#1LT3]DO1\n#1=#1+1\nEND1\nM30\n", "", 3, 2, false, 3, {{1, "2"}}},
    {"subprogram",
     "O100\n#1=5\nM98P2000\nM98P2000\nM30\n",
     "O2000\n#1=#1+1\n#100=#1*2\nM99\n",
     8,
     2,
     true,
     3,
     {{1, "7"}, {100, "14"}}},
};

TEST_F(RunPanelTest, TimelineShowsTheLineAndVariablesOfABlock) {
    for (const Case& c : kCases) {
        PreviewPane pane(nullptr);
        QPlainTextEdit output(QString::fromStdString(c.main));
        pane.setOutputBox(&output);
        pane.addSubprogramPage();
        pane.showSubprogram(QString::fromStdString(c.subprogram));
        QSignalSpy mainLines(&pane, &PreviewPane::lineChosen);
        const int slotLines = static_cast<int>(std::count(c.main.begin(), c.main.end(), '\n'));
        pane.showCheck(playSlotText(slotOf(c.main + c.subprogram, slotLines), {}));
        RunPanel* run = pane.runPanel();
        ASSERT_TRUE(run->timelineBar()->timeline()) << c.name;
        run->timelineBar()->setPosition(0);
        for (int i = 0; i < c.run; ++i) {
            run->runToLine(c.line);
        }
        const Timeline& t = *run->timelineBar()->timeline();
        EXPECT_EQ(t.lineAt(run->timelineBar()->position()), c.line) << c.name;
        if (c.onSubpage) {
            EXPECT_EQ(selectedLine(pane.subprogramPage()), c.shownLine) << c.name;
        } else {
            ASSERT_FALSE(mainLines.isEmpty()) << c.name;
            EXPECT_EQ(mainLines.back()[0].toInt(), c.shownLine) << c.name;
        }
        for (const auto& [number, value] : c.values) {
            EXPECT_EQ(run->variablesTable()->valueText(number), value) << c.name << " #" << number;
        }
    }
}

// The output box's line, again and again: each time the next run of it.
TEST_F(RunPanelTest, RunToTheChosenLineAndToTheError) {
    PreviewPane pane(nullptr);
    const std::string text = "#1=0\nWHILE[#1LT2]DO1\n#1=#1+1\nEND1\n#2=1/0\nM30\n";
    QPlainTextEdit output(QString::fromStdString(text));
    pane.setOutputBox(&output);
    pane.showCheck(playSlotText(slotOf(text, 6), {}));
    RunPanel* run = pane.runPanel();
    TimelineBar* bar = run->timelineBar();
    bar->setPosition(0);
    output.setTextCursor(QTextCursor(output.document()->findBlockByNumber(2)));
    auto* toLine = pane.findChild<QPushButton*>(QStringLiteral("按钮_运行到此行"));
    ASSERT_NE(toLine, nullptr);
    std::vector<std::int64_t> stops;
    for (int i = 0; i < 3; ++i) {
        toLine->click();
        stops.push_back(bar->position());
        EXPECT_EQ(bar->timeline()->lineAt(bar->position()), 3);
    }
    EXPECT_LT(stops[0], stops[1]);
    EXPECT_EQ(stops[2], stops[0]);  // past its last run: from the start again
    EXPECT_EQ(run->variablesTable()->valueText(1), QStringLiteral("1"));
    auto* toError = pane.findChild<QPushButton*>(QStringLiteral("按钮_运行到报错处"));
    ASSERT_TRUE(toError->isEnabled());
    toError->click();
    EXPECT_EQ(bar->timeline()->lineAt(bar->position()), 5);
}

// A rapid through the stock: listed first with its line where several fit,
// marked on the part, and a click on it runs the timeline to its block and
// chooses its line.
TEST_F(RunPanelTest, AFaultIsListedMarkedAndRunTo) {
    PreviewPane pane(nullptr);
    const std::string text =
        "M6 T2\nG0 G90 X0 Y0 Z3.\nG1 Z-2. F100\nG1 X12.\nG0 X0 Y8.\nG0 Z30.\nM30\n";
    QPlainTextEdit output(QString::fromStdString(text));
    pane.setOutputBox(&output);
    QSignalSpy lines(&pane, &PreviewPane::lineChosen);
    check::CheckOptions options;
    options.tools = check::ToolTable{{{2, 4.0, 0}}};
    pane.showCheck(playSlotText(slotOf(text, 7), options));
    RunPanel* run = pane.runPanel();
    run->waitForPart();
    ASSERT_GE(run->measurements()->count(), 1);
    QListWidgetItem* fault = run->measurements()->item(0);
    EXPECT_TRUE(fault->text().startsWith(QStringLiteral("✖ 1. 第 5 行：")))
        << fault->text().toStdString();
    EXPECT_TRUE(fault->text().contains(QStringLiteral("快速移动切到了材料")));
    // Room under the part for five lines of text: the summary and two faults
    // that wrap, not one line beside the summary.
    EXPECT_GE(run->measurements()->height(), 5 * run->measurements()->fontMetrics().lineSpacing());
    ASSERT_EQ(run->partView()->marks().size(), 1U);
    EXPECT_NEAR(run->partView()->marks()[0].z, -2.0, 0.01);
    run->timelineBar()->setPosition(0);
    lines.clear();
    Q_EMIT run->measurements()->itemClicked(fault);
    const TimelineBar* bar = run->timelineBar();
    EXPECT_EQ(bar->timeline()->lineAt(bar->position()), 5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.back()[0].toInt(), 5);
}

// A second Generate while the first is simulated: the first is cancelled and
// only the second program's run is shown.
TEST_F(RunPanelTest, ANewGenerateCancelsTheRunningSimulation) {
    start();
    OperationWindow* window = launch(kCircleHole);
    fill(window, {{"coordX", "10"},
                  {"coordY", "0"},
                  {"toolNumber", "1"},
                  {"spindleSpeed", "1000"},
                  {"feedRate", "200"},
                  {"startDepth", "1"},
                  {"finalDepth", "3"},
                  {"depthPerCut", "1"},
                  {"circleDiameter", "20"}});
    click(window, kCircleHole.generateButton);
    const std::uint64_t first = window->previewCheck().generation();
    fill(window, {{"coordX", "50"}});
    click(window, kCircleHole.generateButton);
    EXPECT_EQ(window->previewCheck().generation(), first + 1);
    waitForPreview(window);
    RunPanel* run = window->preview()->runPanel();
    run->waitForPart();
    ASSERT_TRUE(run->slotPart() && run->slotPart()->history);
    const render::PartField& part = run->slotPart()->history->finished();
    // Cut about X50, nothing about X10.
    const double right = part.shape.originX + part.shape.cell * (part.shape.columns - 1);
    EXPECT_GT(right, 50.0);
    EXPECT_GT(part.shape.originX, 20.0);
}

}  // namespace
}  // namespace tesmara::ui
