// The form check in a real window: a faulty field is marked after Generate,
// its line in the preview leads to it, and the program is what it always was.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>

#include "harness.hpp"
#include "ui/field_marks.hpp"
#include "ui/form.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/preview_pane.hpp"

namespace tesmara::ui {
namespace {

// The circle hole's typical case with an empty X, which Generate fills.
const std::vector<std::pair<std::string, QString>> kCircleHoleTexts = {
    {"coordX", ""},           {"coordY", "-50.5"},      {"toolNumber", "3"},
    {"startDepth", "1"},      {"finalDepth", "6"},      {"depthPerCut", "2"},
    {"circleDiameter", "20"}, {"spindleSpeed", "1200"}, {"feedRate", "300"},
};

class FormCheckWindow : public DesktopTest {
public:
    OperationWindow* open(const Operation& op) {
        OperationWindow* window = openDirectly(op);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    void generate(OperationWindow* window) {
        click(window, window->operation().generateButton);
        waitForPreview(window);
    }

    // `points` added to a multi-hole window's list with the form's texts, as
    // an import adds them, and the list shown.
    void addToList(OperationWindow* window, const std::vector<HolePoint>& points) {
        const Operation& op = window->operation();
        FieldValues fields;
        for (const Field& f : op.fields) {
            fields[std::string(f.name)] = edit(window, f.name)->text().toStdString();
        }
        addHoles(state->window(op).holes, *op.multiHole, fields, points);
        window->holeList()->refresh();
    }

    static QLineEdit* edit(QWidget* window, std::string_view field) {
        const Operation& op = static_cast<OperationWindow*>(window)->operation();
        return window->findChild<QLineEdit*>(qtText(findField(op, field)->control));
    }

    // As an input method commits a character the keyboard has no key for.
    static void commit(QWidget* window, std::string_view control, const QString& text) {
        auto* e = window->findChild<QLineEdit*>(qtText(control));
        e->clear();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(e, &event);
    }

    static bool marked(const QLineEdit* e) { return e->property(kFieldProblemProperty).toBool(); }
    static bool warned(const QLineEdit* e) { return e->property(kFieldWarningProperty).toBool(); }

    static QListWidget* list(OperationWindow* window) {
        return window->preview()->findChild<QListWidget*>();
    }

    // The program the generator makes of the texts the window shows now.
    std::string generatedWithoutWindow(OperationWindow* window) {
        FieldValues texts;
        for (const Field& f : window->operation().fields) {
            texts[std::string(f.name)] = edit(window, f.name)->text().toStdString();
        }
        return generateOperation(window->operation(), texts, state->settings, false, false);
    }
};

TEST_F(FormCheckWindow, MarksTheFaultyFieldAndLeadsToIt) {
    start();
    OperationWindow* window = open(kCircleHole);
    fill(window, kCircleHoleTexts);
    commit(window, "每刀切深", QStringLiteral("五"));
    QLineEdit* depthPerCut = edit(window, "depthPerCut");
    EXPECT_FALSE(marked(depthPerCut)) << "nothing is marked before Generate";

    generate(window);
    EXPECT_TRUE(marked(depthPerCut));
    EXPECT_EQ(depthPerCut->toolTip(), QStringLiteral("含有字符「五」，它不是数字，不能写进程序"));
    EXPECT_TRUE(depthPerCut->styleSheet().contains(QStringLiteral("border")));
    EXPECT_EQ(depthPerCut->text(), QStringLiteral("五"));
    for (const Field& f : kCircleHole.fields) {
        EXPECT_EQ(marked(edit(window, f.name)), f.name == "depthPerCut") << f.name;
    }
    // Generate is not held back, and the program is the generator's to the byte.
    EXPECT_EQ(text(window, "坐标X"), QStringLiteral("0"));
    EXPECT_EQ(state->window(kCircleHole).programSlot, generatedWithoutWindow(window));
    EXPECT_EQ(output(window), QString::fromStdString(state->window(kCircleHole).programSlot)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // The field's line leads the list, before the checker's error it causes.
    QListWidget* problems = list(window);
    ASSERT_GE(problems->count(), 2);
    EXPECT_TRUE(problems->isVisible());
    EXPECT_EQ(window->preview()->fieldRows(), 1);
    EXPECT_EQ(problems->item(0)->text(),
              QStringLiteral("字段「每刀切深」：含有字符「五」，它不是数字，不能写进程序"));
    EXPECT_TRUE(problems->item(1)->text().startsWith(QStringLiteral("错误")));
    QTest::mouseClick(problems->viewport(), Qt::LeftButton, {},
                      problems->visualItemRect(problems->item(0)).center());
    EXPECT_TRUE(depthPerCut->hasFocus());
    EXPECT_EQ(depthPerCut->selectedText(), QStringLiteral("五"));

    // Corrected, the mark goes at the next Generate, and only then.
    type(window, "每刀切深", QStringLiteral("2"));
    EXPECT_TRUE(marked(depthPerCut));
    generate(window);
    EXPECT_FALSE(marked(depthPerCut));
    EXPECT_TRUE(depthPerCut->toolTip().isEmpty());
    EXPECT_TRUE(depthPerCut->styleSheet().isEmpty());
    EXPECT_EQ(window->preview()->fieldRows(), 0);
    EXPECT_EQ(problems->count(), 0);
    EXPECT_EQ(state->window(kCircleHole).programSlot, generatedWithoutWindow(window));
    closeWindow(window);
}

// A diagnostic below the field lines still selects its own program line.
TEST_F(FormCheckWindow, DiagnosticRowsFollowTheFieldRows) {
    start();
    OperationWindow* window = open(kCircleHole);
    fill(window, kCircleHoleTexts);
    type(window, "进给", QStringLiteral(""));
    generate(window);
    QListWidget* problems = list(window);
    ASSERT_EQ(window->preview()->fieldRows(), 1);
    const auto& diagnostics = window->preview()->shownCheck()->result.diagnostics;
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(problems->count(), 1 + static_cast<int>(diagnostics.size()));
    problems->setCurrentRow(1);
    const QTextCursor cursor = window->findChild<QPlainTextEdit*>(qtText(kOutputBox))->textCursor();
    EXPECT_EQ(cursor.block().blockNumber(), diagnostics.front().line - 1);
    EXPECT_FALSE(edit(window, "feedRate")->hasFocus());
    closeWindow(window);
}

// The tool number's diameter comes from the operator's tool table.
TEST_F(FormCheckWindow, ToolFromTheToolTableAgainstTheHole) {
    start();
    state->tools.tools = {{3, 20.0, 0}};
    OperationWindow* window = open(kCircleHole);
    fill(window, kCircleHoleTexts);
    generate(window);
    EXPECT_TRUE(marked(edit(window, "toolNumber")));
    EXPECT_EQ(edit(window, "toolNumber")->toolTip(),
              QStringLiteral("刀具表中 T3 的直径是 20，不小于「圆直径」20，刀具放不进去"));
    type(window, "圆直径", QStringLiteral("24"));
    generate(window);
    EXPECT_FALSE(marked(edit(window, "toolNumber")));
    closeWindow(window);
}

// Values no machining centre holds are warned of in amber beside the form:
// Generate is not held back, the text is kept, the program is the
// generator's, and a huge number is never told as a cycle time of years.
TEST_F(FormCheckWindow, ShopFloorSanityWarnsAndNeverBlocks) {
    struct Case {
        std::string_view field;
        QString typed;
        QString told;
    };
    const Case cases[] = {
        {"circleDiameter", QStringLiteral("99999999999999999999"),
         QStringLiteral(
             "99999999999999999999 mm 太大，超过 2000 mm，加工中心加工不了，请检查数值")},
        {"finalDepth", QStringLiteral("2500"),
         QStringLiteral("2500 mm 太大，超过 2000 mm，加工中心加工不了，请检查数值")},
        {"feedRate", QStringLiteral("60000"),
         QStringLiteral("进给 60000 mm/min 太大，超过 50000 mm/min，加工中心达不到，请检查数值")},
        {"spindleSpeed", QStringLiteral("80000"),
         QStringLiteral("转速 80000 转/分 太大，超过 60000 转/分，加工中心主轴达不到，请检查数值")},
        {"circleDiameter", QStringLiteral("2000.5"),
         QStringLiteral("2000.5 mm 太大，超过 2000 mm，加工中心加工不了，请检查数值")},
        {"feedRate", QStringLiteral("0"),
         QStringLiteral("进给为 0，刀具不会走：机床在第一段切削处停下或报警，请检查数值")},
    };
    start();
    OperationWindow* window = open(kCircleHole);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field));
        fill(window, kCircleHoleTexts);
        QLineEdit* field = edit(window, c.field);
        field->setText(c.typed);
        generate(window);
        EXPECT_TRUE(warned(field));
        EXPECT_FALSE(marked(field)) << "a warning, not a fault";
        EXPECT_EQ(field->toolTip(), c.told);
        EXPECT_EQ(field->text(), c.typed);
        EXPECT_EQ(state->window(kCircleHole).programSlot, generatedWithoutWindow(window));
        ASSERT_EQ(window->preview()->fieldRows(), 1);
        const QListWidgetItem* line = list(window)->item(0);
        EXPECT_TRUE(line->text().endsWith(c.told));
        EXPECT_NE(line->foreground().color(), QColor(190, 0, 0)) << "not the fault's red";
        for (const Field& f : kCircleHole.fields) {
            EXPECT_EQ(warned(edit(window, f.name)), f.name == c.field) << f.name;
        }
        QStringList said;
        for (const QLabel* label : window->preview()->findChildren<QLabel*>()) {
            said << label->text();
        }
        const QString summary = said.join('\n');
        EXPECT_FALSE(summary.contains(QRegularExpression(QStringLiteral("[0-9]{6,} 小时"))))
            << summary.toStdString();
        if (c.field == "feedRate" && c.typed == QStringLiteral("0")) {
            // One answer everywhere: no cycle time, in the summary and on the timeline.
            EXPECT_TRUE(summary.contains(QStringLiteral("加工时间未知（有进给为 0 的切削移动）")))
                << summary.toStdString();
            EXPECT_TRUE(summary.contains(QStringLiteral("总时间未知"))) << summary.toStdString();
        }
        if (c.typed.size() > 10) {
            EXPECT_TRUE(summary.contains(QStringLiteral("超过 10000 小时")))
                << summary.toStdString();
        }
    }
    // Put right, the mark goes at the next Generate.
    fill(window, kCircleHoleTexts);
    generate(window);
    EXPECT_FALSE(warned(edit(window, "spindleSpeed")));
    EXPECT_TRUE(edit(window, "spindleSpeed")->styleSheet().isEmpty());
    EXPECT_EQ(window->preview()->fieldRows(), 0);
    closeWindow(window);
}

// A hole of the list with an empty X: its line chooses the hole, which
// brings its texts into the form, and puts the focus in X.
TEST_F(FormCheckWindow, AHoleLineChoosesTheHoleAndItsField) {
    start();
    OperationWindow* window = open(kMultiHole);
    fill(window, {{"toolNumber", "3"},
                  {"spindleSpeed", "1200"},
                  {"feedRate", "300"},
                  {"subprogramNumber", "8000"},
                  {"coordX", ""},
                  {"coordY", "5"},
                  {"startDepth", "1"},
                  {"finalDepth", "6"},
                  {"depthPerCut", "2"},
                  {"holeDiameter", "20"}});
    click(window, kNextHoleButton);
    type(window, "坐标X", QStringLiteral("40"));
    click(window, kNextHoleButton);
    generate(window);
    EXPECT_FALSE(marked(edit(window, "coordX")));
    QListWidget* problems = list(window);
    ASSERT_EQ(window->preview()->fieldRows(), 1);
    EXPECT_EQ(problems->item(0)->text(),
              QStringLiteral("第 1 孔 字段「坐标X」：没有填写，程序在这里需要一个数值"));
    QTest::mouseClick(problems->viewport(), Qt::LeftButton, {},
                      problems->visualItemRect(problems->item(0)).center());
    EXPECT_EQ(window->holeList()->chosenHole(), 0);
    EXPECT_TRUE(edit(window, "coordX")->hasFocus());
    EXPECT_EQ(text(window, "坐标X"), QString());
    closeWindow(window);
}

// A list too long to check at once is checked beside the window: its
// problems follow the form's when they come, and a Generate meanwhile drops
// those of the list it replaced.
TEST_F(FormCheckWindow, ALongHoleListIsCheckedBesideTheWindow) {
    start();
    OperationWindow* window = open(kMultiHole);
    fill(window, {{"toolNumber", "3"},
                  {"spindleSpeed", "1200"},
                  {"feedRate", "300"},
                  {"subprogramNumber", "8000"},
                  {"coordX", "1"},
                  {"coordY", "5"},
                  {"startDepth", "1"},
                  {"finalDepth", "6"},
                  {"depthPerCut", "2"},
                  {"holeDiameter", "20"}});
    std::vector<HolePoint> points;
    for (int i = 0; i < 12'000; ++i) {
        points.push_back(
            {i == 11'500 ? "" : std::to_string(i % 100) + ".5", std::to_string(i / 100), {}});
    }
    addToList(window, points);
    type(window, "转速", QString());  // a form problem, shown at once
    click(window, kMultiHole.generateButton);
    click(window, kMultiHole.generateButton);  // the first list's check is dropped
    EXPECT_EQ(window->preview()->fieldRows(), 1);
    waitForPreview(window);
    ASSERT_EQ(window->preview()->fieldRows(), 2);
    EXPECT_TRUE(
        list(window)->item(1)->text().startsWith(QStringLiteral("第 11501 孔 字段「坐标X」")))
        << list(window)->item(1)->text().toStdString();
    closeWindow(window);
}

// Holes by the thousand with a field left empty: the first 1,000 problems
// are listed and one line counts the rest, whether the list is checked at
// once or beside the window; the counting line chooses nothing.
TEST_F(FormCheckWindow, ThousandsOfProblemsAreCountedNotListed) {
    struct Case {
        int holes;
        QString rest;
    };
    start();
    for (const Case& c : {Case{3'000, QStringLiteral("……另有 2001 条没有列出")},
                          Case{12'000, QStringLiteral("……另有 11001 条没有列出")}}) {
        OperationWindow* window = open(kMultiHole);
        fill(window, {{"toolNumber", "3"},
                      {"spindleSpeed", "1200"},
                      {"feedRate", "300"},
                      {"subprogramNumber", "8000"},
                      {"startDepth", "1"},
                      {"finalDepth", "6"},
                      {"depthPerCut", "2"},
                      {"holeDiameter", "20"}});
        std::vector<HolePoint> points;
        for (int i = 0; i < c.holes; ++i) {
            points.push_back({"", std::to_string(i), {}});  // X left empty
        }
        addToList(window, points);
        type(window, "转速", QString());  // and one problem of the form
        click(window, kMultiHole.generateButton);
        waitForPreview(window);
        ASSERT_EQ(window->preview()->fieldRows(), 1001) << c.holes;
        QListWidget* problems = list(window);
        EXPECT_EQ(problems->item(1000)->text(), c.rest);
        const int chosen = window->holeList()->chosenHole();
        problems->setCurrentRow(1000);
        emit problems->itemClicked(problems->item(1000));
        EXPECT_EQ(window->holeList()->chosenHole(), chosen) << c.holes;
        closeWindow(window);
    }
}

}  // namespace
}  // namespace tesmara::ui
