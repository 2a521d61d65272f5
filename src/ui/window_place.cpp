#include "ui/window_place.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace tesmara::ui {

namespace {

constexpr int kGap = 8;
constexpr int kStep = 28;

// `at` moved the least so that the window lies wholly on `room` (at its
// top left when the window is the larger).
QPoint onRoom(const QRect& room, QPoint at, QSize outer) {
    const int x = std::max(room.left(), std::min(at.x(), room.right() + 1 - outer.width()));
    const int y = std::max(room.top(), std::min(at.y(), room.bottom() + 1 - outer.height()));
    return {x, y};
}

long long covered(const QRect& main, QPoint at, QSize outer) {
    const QRect over = main.intersected(QRect(at, outer));
    return over.isEmpty() ? 0 : static_cast<long long>(over.width()) * over.height();
}

// Beside the main window when there is room, else the place beside it moved
// onto the screen or a corner of the screen, whichever covers the launchers
// least.
QPoint firstPlace(const QRect& room, const QRect& main, QSize outer) {
    const int w = outer.width();
    const int h = outer.height();
    const std::array<QPoint, 8> places = {
        QPoint(main.right() + 1 + kGap, main.top()),
        QPoint(main.left(), main.bottom() + 1 + kGap),
        QPoint(main.left() - kGap - w, main.top()),
        QPoint(main.left(), main.top() - kGap - h),
        room.topRight() - QPoint(w - 1, 0),
        room.bottomRight() - QPoint(w - 1, h - 1),
        room.topLeft(),
        room.bottomLeft() - QPoint(0, h - 1),
    };
    QPoint best;
    long long least = std::numeric_limits<long long>::max();
    for (const QPoint& at : places) {
        const QPoint placed = onRoom(room, at, outer);
        if (const long long area = covered(main, placed, outer); area < least) {
            least = area;
            best = placed;
        }
    }
    return best;
}

}  // namespace

QPoint windowPlace(const QRect& room, const QRect& main, QSize outer, int step) {
    const QPoint first = firstPlace(room, main, outer);
    const int shift = kStep * step;
    const bool atRightEdge =
        first.x() + outer.width() > room.right() && first.x() - shift >= room.left();
    return onRoom(room, first + QPoint(atRightEdge ? -shift : shift, shift), outer);
}

}  // namespace tesmara::ui
