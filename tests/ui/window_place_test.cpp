// Where windows open on the screens shop PCs have: wholly on the screen,
// beside the main window when there is room, else covering the least of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ui/window_place.hpp"

namespace tesmara::ui {
namespace {

long long coveredArea(const QRect& main, const QRect& window) {
    const QRect over = main.intersected(window);
    return over.isEmpty() ? 0 : static_cast<long long>(over.width()) * over.height();
}

// The least any place on the screen could cover, tried pixel by pixel.
long long leastPossible(const QRect& room, const QRect& main, QSize outer) {
    long long least = std::numeric_limits<long long>::max();
    for (int x = room.left(); x + outer.width() <= room.right() + 1; ++x) {
        for (int y = room.top(); y + outer.height() <= room.bottom() + 1; y += 4) {
            least = std::min(least, coveredArea(main, QRect(QPoint(x, y), outer)));
        }
        // The bottom edge itself, which the steps of 4 may miss.
        least = std::min(
            least, coveredArea(main, QRect(QPoint(x, room.bottom() + 1 - outer.height()), outer)));
    }
    return least;
}

TEST(WindowPlace, OnTheScreenBesideTheMainWindowOrCoveringTheLeast) {
    const QRect usual(50, 50, 456, 339);  // the main window where it opens, framed
    struct Case {
        QRect room;  // the screen less its taskbar
        QRect main;
        QSize window;
        bool besideRight;  // there is room to the right of the main window
    };
    const Case cases[] = {
        {{0, 0, 1366, 728}, usual, {346, 299}, true},    // settings
        {{0, 0, 1366, 728}, usual, {780, 700}, true},    // a single-operation window
        {{0, 0, 1366, 728}, usual, {1151, 674}, false},  // a multi-hole window
        {{0, 0, 1366, 728}, usual, {1366, 728}, false},  // as large as the screen
        {{0, 0, 1600, 860}, usual, {1151, 674}, false},
        {{0, 0, 1920, 1040}, usual, {1151, 674}, true},
        {{0, 0, 1024, 728}, usual, {780, 700}, false},
        {{0, 0, 1280, 984}, usual, {1151, 560}, false},                  // room below the launchers
        {{0, 0, 1366, 728}, {880, 300, 456, 339}, {780, 600}, false},    // moved to the right
        {{1920, 0, 1366, 728}, {1970, 50, 456, 339}, {780, 700}, true},  // a second screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.room.width() << "x" << c.room.height() << " main at " << c.main.x() << ","
                     << c.main.y() << " window " << c.window.width() << "x" << c.window.height());
        const QRect placed(windowPlace(c.room, c.main, c.window, 0), c.window);
        EXPECT_TRUE(c.room.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_EQ(coveredArea(c.main, placed), leastPossible(c.room, c.main, c.window));
        EXPECT_EQ(placed.left() > c.main.right(), c.besideRight) << placed.x();
        // The next window opens a step apart, never higher, still wholly on
        // the screen; one as large as the screen has no room to step.
        const QRect second(windowPlace(c.room, c.main, c.window, 1), c.window);
        EXPECT_TRUE(c.room.contains(second));
        EXPECT_GE(second.top(), placed.top());
        if (c.window != c.room.size()) {
            EXPECT_NE(second.topLeft(), placed.topLeft());
        }
    }
}

}  // namespace
}  // namespace tesmara::ui
