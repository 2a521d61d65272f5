// A drawing of many moves is built beside the window: until it is ready no
// move can be picked, and what is shown at last is the newest result at the
// view's present size, never one it has left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <memory>
#include <string>

#include "check/check.hpp"
#include "ui/path_view.hpp"

namespace tesmara::ui {
namespace {

// Zigzags of `moves` feed moves `across` mm wide: enough of them are drawn beside.
std::shared_ptr<const check::CheckResult> zigzag(int moves, int across) {
    std::string program = "G90 G54 G17\nG0 X0 Y0 Z1\nG1 Z-1 F300\n";
    for (int i = 1; i <= moves; ++i) {
        program += "G1 X" + std::to_string(i % 2 == 0 ? 0 : across) + " Y" +
                   std::to_string(i * 0.01) + "\n";
    }
    program += "G0 Z5\nM30\n";
    return std::make_shared<const check::CheckResult>(check::checkProgram(program));
}

void waitUntilDrawn(const PathView& view) {
    const QDeadlineTimer deadline(60'000);
    while (!view.isDrawn() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_TRUE(view.isDrawn()) << "the drawing never came";
}

// What the view shows must be the drawing of `result` at its size.
void expectDrawingOf(const PathView& view, const check::CheckResult& result) {
    const std::atomic<bool> never{false};
    const PathDrawing expected = drawPaths(result, view.size(), view.devicePixelRatioF(), never);
    ASSERT_EQ(view.scene().views.size(), expected.scene.views.size());
    ASSERT_FALSE(expected.scene.views.empty());
    EXPECT_EQ(view.scene().views[0].minX, expected.scene.views[0].minX);
    EXPECT_EQ(view.scene().views[0].scale, expected.scene.views[0].scale);
    EXPECT_EQ(view.scene().views[0].width, expected.scene.views[0].width);
    EXPECT_EQ(view.polylines().size(), expected.polylines.size());
    EXPECT_EQ(view.scaleBarLength(), expected.scaleBar);
}

TEST(PathDrawing, ManyMovesAreDrawnBesideAndTheNewestResultWins) {
    const auto narrow = zigzag(8'000, 10);
    const auto wide = zigzag(8'000, 300);
    PathView view(nullptr);
    view.resize(440, 400);
    view.show();
    QApplication::processEvents();

    view.showResult(narrow);
    EXPECT_FALSE(view.isDrawn());
    EXPECT_TRUE(view.scene().views.empty()) << "nothing to pick while it is being drawn";
    view.showResult(wide);  // replaces the drawing still being built
    waitUntilDrawn(view);
    expectDrawingOf(view, *wide);

    view.showResult(narrow);
    view.resize(300, 500);  // a new size while it is being drawn
    waitUntilDrawn(view);
    expectDrawingOf(view, *narrow);

    view.showResult(wide);
    view.showResult(nullptr);  // no program any more: the hint, not the old drawing
    waitUntilDrawn(view);
    QApplication::processEvents();
    EXPECT_TRUE(view.scene().views.empty());
}

// The view may go while its drawing is still being built.
TEST(PathDrawing, AViewClosedWhileDrawingGoesQuietly) {
    const auto result = zigzag(20'000, 50);
    auto view = std::make_unique<PathView>(nullptr);
    view->resize(440, 400);
    view->show();
    view->showResult(result);
    EXPECT_FALSE(view->isDrawn());
    view.reset();
    QApplication::processEvents();
}

}  // namespace
}  // namespace tesmara::ui
