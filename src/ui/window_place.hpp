#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tesmara::ui {

// Where a window of `outer` size (its frame included) opens on the free
// area `room` of a screen: beside `main` (the main window's frame, whose
// launchers must stay in reach) when there is room to its right, below, to
// its left or above, in that order; else wholly on the screen where it
// covers the least of `main`. With `step` windows open already it moves
// `step` steps down where there is room, and sideways away from the
// screen's right edge, so that the titles of those open before stay in sight.
QPoint windowPlace(const QRect& room, const QRect& main, QSize outer, int step);

}  // namespace tesmara::ui
