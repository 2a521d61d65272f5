#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <atomic>
#include <vector>

#include "check/plot.hpp"

namespace tesmara::ui {

// One stroke of a drawing in pixels, kept to pick and highlight its moves.
struct PathPolyline {
    QPolygonF points;
    QColor colour;
    bool dashed = false;
    bool wide = false;
    int view = 0;
    int line = 0;
    double band = 0.0;
    bool filled = false;
};

// A checked program's moves drawn at one size. Built on any thread: the
// window's thread adds only the texts.
struct PathDrawing {
    check::PlotScene scene;               // its views and texts (no views: nothing to draw)
    std::vector<PathPolyline> polylines;  // the strokes, one each
    QImage picture;                       // the frames and the moves on white; null without views
    double scaleBar = 0.0;                // mm: top view X, side view Z
    double depthBar = 0.0;
};

// Stops early, with a picture not worth showing, once `cancel` turns true.
PathDrawing drawPaths(const check::CheckResult& result, QSize size, double pixelRatio,
                      const std::atomic<bool>& cancel);

// A little wider than the view, so that a line on its edge is not cut in half.
QRectF clipRectOf(const check::View& v);
// A plot colour as the painter takes it.
QColor qtColour(check::Rgb c);
QPen strokePen(const QColor& colour, double width, bool dashed);

}  // namespace tesmara::ui
