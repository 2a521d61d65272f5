// The timeline bar and the variables table over a run told by hand: the
// keys move as the operator expects, the modes line reads like the program,
// and the table marks what changed and shows vacant as "空".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "ui/timeline_bar.hpp"
#include "ui/variables_table.hpp"

namespace tesmara::ui {
namespace {

// Lines 1..6 run as 1 2 3 4 3 4 5 6 (a loop over 3–4); #1 steps the depth,
// #2 is made vacant at the end.
std::shared_ptr<Timeline> loop() {
    auto t = std::make_shared<Timeline>();
    const int lines[] = {1, 2, 3, 4, 3, 4, 5, 6};
    check::Modes modes;
    for (std::int64_t k = 0; k < 8; ++k) {
        const check::Place place{0, lines[k], k};
        t->block(place);
        if (k == 0) {
            t->variable(2, 6.0, place);
        }
        if (lines[k] == 3) {
            t->variable(1, k == 2 ? 2.0 : 4.0, place);
            modes.motion = check::Motion::Linear;
            modes.feed = 300.0;
            modes.compensation = check::Compensation::Left;
            modes.compensationRegister = 3;
            modes.shift = {100.0, -50.5, 0.0};
            t->modes(modes, place);
        }
        if (k == 7) {
            t->variable(2, std::numeric_limits<double>::quiet_NaN(), place);
        }
    }
    t->end(check::EndReason::Ended, 8);
    return t;
}

// Playing keeps the machine's pace: a block holds as long as the machine
// takes over it, blocks that take no time pass at once. At 10× a tick is a
// second of the machine's.
TEST(TimelineBar, PlaysAtTheMachinesPace) {
    TimelineBar bar(nullptr);
    std::shared_ptr<Timeline> timed = loop();
    timed->setBlockEnds({1, 1, 1, 3, 3, 3, 10, 10});
    bar.setTimeline(timed);
    bar.findChild<QComboBox*>(QStringLiteral("播放速度"))->setCurrentIndex(1);
    bar.setPosition(0);
    bar.play();
    auto* timer = bar.findChild<QTimer*>();
    std::vector<std::int64_t> positions;
    while (bar.playing() && positions.size() < 20) {
        QMetaObject::invokeMethod(timer, "timeout");
        positions.push_back(bar.position());
    }
    const std::vector<std::int64_t> expected{2, 5, 5, 5, 5, 5, 5, 5, 7};
    EXPECT_EQ(positions, expected);
    EXPECT_FALSE(bar.playing()) << "stops at the end";
}

// Hours of machine time are read whole at the preview's width; the modes
// line gives way and keeps its whole text as a tip.
TEST(TimelineBar, PositionAndTimeAreReadWholeBesideTheModes) {
    QWidget pane;  // as wide as the preview on a 1366 px screen
    pane.setFixedWidth(430);
    auto& bar = *new TimelineBar(&pane);
    (new QVBoxLayout(&pane))->addWidget(&bar);
    std::shared_ptr<Timeline> timed = loop();
    timed->setBlockEnds({1, 1, 1, 3, 3, 3, 10, 44084});
    bar.setTimeline(timed);
    bar.setPosition(7);
    pane.show();
    QApplication::processEvents();
    auto* where = bar.findChild<QLabel*>(QStringLiteral("时间轴位置"));
    auto* modes = bar.findChild<QLabel*>(QStringLiteral("模态"));
    ASSERT_TRUE(where->text().contains(QStringLiteral("12 小时"))) << where->text().toStdString();
    EXPECT_GE(where->width(), where->sizeHint().width());
    EXPECT_LE(modes->geometry().right(), bar.width());
    EXPECT_LE(where->geometry().right(), modes->geometry().left());
    EXPECT_EQ(modes->toolTip(), modes->text());
}

TEST(TimelineBar, KeysStepBlocksLinesAndEnds) {
    TimelineBar bar(nullptr);
    bar.setTimeline(loop());
    EXPECT_EQ(bar.position(), 7);  // a run is shown at its end
    QSignalSpy moved(&bar, &TimelineBar::positionChanged);
    struct Case {
        Qt::Key key;
        std::int64_t expected;
    };
    const Case cases[] = {
        {Qt::Key_Home, 0},     {Qt::Key_Right, 1},    {Qt::Key_PageDown, 2},
        {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 6},  // past the loop's second turn
        {Qt::Key_PageUp, 5},   {Qt::Key_Left, 4},     {Qt::Key_End, 7},
        {Qt::Key_Right, 7},  // nothing after the end
    };
    for (const Case& c : cases) {
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(bar.position(), c.expected) << QTest::toString(c.key);
    }
    EXPECT_EQ(moved.count(), 8);
    bar.setPosition(2);
    EXPECT_EQ(bar.modesText(), QStringLiteral("G1 G90 G41 G52 X100 Y-50.5 F300 S0 T0 D3 H0"));
}

// Clicked, the slider leaves the keys to the bar: PgDn is one line of a
// long run, not a twentieth of it.
TEST(TimelineBar, SliderClickedKeepsTheBarsKeys) {
    auto t = std::make_shared<Timeline>();
    for (std::int64_t k = 0; k < 100; ++k) {
        t->block({0, static_cast<int>(k) + 1, k});
    }
    t->end(check::EndReason::Ended, 100);
    QWidget pane;
    auto& bar = *new TimelineBar(&pane);
    (new QVBoxLayout(&pane))->addWidget(&bar);
    pane.show();
    QApplication::setActiveWindow(&pane);
    bar.setTimeline(t);
    bar.setPosition(10);
    auto* slider = bar.findChild<QSlider*>(QStringLiteral("时间轴滑块"));
    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    bar.setPosition(10);
    ASSERT_NE(QApplication::focusWidget(), slider);
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_PageDown, 11}, {Qt::Key_PageDown, 12}, {Qt::Key_PageUp, 11}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(bar.position(), expected) << QTest::toString(key);
    }
}

TEST(VariablesTable, ValuesAtABlockWithChangesMarkedAndVacantShown) {
    const std::shared_ptr<Timeline> t = loop();
    VariablesTable table(nullptr);
    table.showAt(t.get(), 0, 0);
    EXPECT_EQ(table.valueText(2), QStringLiteral("6"));
    // The locals are always there, vacant until set; others only once set.
    for (int n = 1; n <= VariablesTable::kLocalCount; ++n) {
        EXPECT_EQ(table.valueText(n), n == 2 ? QStringLiteral("6") : QStringLiteral("空")) << n;
    }
    EXPECT_EQ(table.table()->rowCount(), VariablesTable::kLocalCount);
    EXPECT_FALSE(table.marked(1));
    table.showAt(t.get(), 2, 0);
    EXPECT_EQ(table.valueText(1), QStringLiteral("2"));
    EXPECT_TRUE(table.marked(1));
    EXPECT_FALSE(table.marked(2));
    // Marked: whatever changed since the block shown before.
    table.showAt(t.get(), 7, 0);
    EXPECT_EQ(table.valueText(1), QStringLiteral("4"));
    EXPECT_EQ(table.valueText(2), QStringLiteral("空"));
    EXPECT_TRUE(table.marked(1));
    EXPECT_TRUE(table.marked(2));
    table.showAt(t.get(), 7, 0);
    EXPECT_FALSE(table.marked(1));
    // The line that set it, in the subprogram when past the main program's lines.
    table.showAt(t.get(), 4, 2);
    EXPECT_EQ(table.table()->item(0, 2)->text(), QStringLiteral("子程序第 1 行"));
}

TEST(VariablesTable, SetCommonVariablesFollowTheLocalsAndTheFilterNarrows) {
    auto t = std::make_shared<Timeline>();
    const check::Place place{0, 1, 0};
    t->block(place);
    for (const int n : {500, 105, 5}) {
        t->variable(n, n * 1.0, place);
    }
    t->end(check::EndReason::Ended, 1);
    VariablesTable table(nullptr);
    table.showAt(t.get(), 0, 0);
    QTableWidget* rows = table.table();
    ASSERT_EQ(rows->rowCount(), VariablesTable::kLocalCount + 2);
    EXPECT_EQ(rows->item(4, 1)->text(), QStringLiteral("5"));
    EXPECT_EQ(rows->item(VariablesTable::kLocalCount, 0)->text(), QStringLiteral("#105"));
    EXPECT_EQ(rows->item(VariablesTable::kLocalCount + 1, 0)->text(), QStringLiteral("#500"));
    EXPECT_EQ(table.valueText(199), QString()) << "a common variable never set is not listed";
    const auto shown = [rows] {
        QStringList names;
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (!rows->isRowHidden(row)) {
                names << rows->item(row, 0)->text();
            }
        }
        return names;
    };
    table.filter()->setText(QStringLiteral("#10"));
    EXPECT_EQ(shown(), (QStringList{"#10", "#105"}));
    table.filter()->setText(QStringLiteral("50"));
    EXPECT_EQ(shown(), (QStringList{"#500"}));
    table.showAt(t.get(), 0, 0);
    EXPECT_EQ(shown(), (QStringList{"#500"})) << "the filter holds as the timeline moves";
    table.filter()->clear();
    EXPECT_EQ(shown().size(), rows->rowCount());
}

}  // namespace
}  // namespace tesmara::ui
