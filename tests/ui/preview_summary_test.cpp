// The preview pane's summary beside its drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <string>

#include "app/session.hpp"
#include "ui/path_view.hpp"
#include "ui/preview_pane.hpp"

namespace tesmara::ui {
namespace {

// A summary of many lines (here sixty tools) scrolls in its tab under the
// drawing: the drawing keeps at least half the pane, as beside a short one.
TEST(PreviewSummary, ALongSummaryLeavesTheDrawingItsRoom) {
    const auto checked = [](int tools) {
        std::string text = "%\r\nO1\r\n";
        for (int t = 1; t <= tools; ++t) {
            text += "T" + std::to_string(t) + " M6\r\nG0 X" + std::to_string(t) +
                    " Y0 Z1\r\nG1 Z-1 F100\r\nG0 Z1\r\n";
        }
        text += "M30\r\n%\r\n";
        return checkSlotText({text, 1, {}, {}}, {});
    };
    PreviewPane pane(nullptr);
    pane.resize(440, 600);
    pane.show();
    int shortView = 0;
    for (const int tools : {1, 60}) {
        pane.showCheck(checked(tools));
        QApplication::processEvents();
        const auto* summary = pane.findChild<QLabel*>(QStringLiteral("预览摘要"));
        const auto* area = pane.findChild<QScrollArea*>(QStringLiteral("预览摘要区"));
        ASSERT_TRUE(summary->text().contains(QStringLiteral("T%1").arg(tools)));
        EXPECT_GE(pane.pathView().height(), pane.height() / 2);
        if (tools == 1) {
            shortView = pane.pathView().height();
        } else {
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
            EXPECT_GE(pane.pathView().height(),
                      shortView - 3 * summary->fontMetrics().lineSpacing());
        }
    }
}

}  // namespace
}  // namespace tesmara::ui
