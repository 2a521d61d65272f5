#include "ui/path_drawing.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace tesmara::ui {

namespace {

constexpr QColor kFrameColour{221, 221, 221};
constexpr double kSubPixel = 0.5;  // points closer than this to the last one are not drawn

// The stroke's points in pixels, leaving out those that would not show.
QPolygonF simplified(const std::vector<double>& xy) {
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(xy.size() / 2));
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const QPointF p(xy[i], xy[i + 1]);
        const bool last = i + 3 >= xy.size();
        if (!points.isEmpty() && !last && (p - points.back()).manhattanLength() < kSubPixel) {
            continue;
        }
        points.append(p);
    }
    points.squeeze();  // a full circle of a small hole keeps a few of its points
    return points;
}

// The longest round length (1, 2 or 5 times a power of ten) that
// `pixelsPerMm` draws at most half again `wanted` pixels long and never longer
// than `most` pixels: each step down is at most 2.5 times shorter, so the bar
// is never far below what was wanted.
double roundLength(double pixelsPerMm, double wanted, double most) {
    const double limit = std::min(wanted * 1.5, most) / pixelsPerMm;
    if (!std::isfinite(limit) || limit <= 0) {
        return 0;
    }
    const double decade = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0}) {
        if (decade * step <= limit) {
            return decade * step;
        }
    }
    return decade;
}

// The moves of one view drawn with one pen: thin ones in one go, wide ones
// one by one, since a wide pen's outline of thousands of crossing moves fills
// far slower than the moves apart.
struct Batch {
    QPen pen;
    QPainterPath path;
    std::vector<const QPolygonF*> pieces;
    int view = 0;
};

// Thousands of short moves drawn one by one cost far more than their pixels:
// the moves of one view and one pen become one path, in the order that pen
// first appears.
std::vector<Batch> batchesOf(const std::vector<PathPolyline>& polylines) {
    std::vector<Batch> batches;
    std::map<std::tuple<int, QRgb, bool, bool>, std::size_t> byPen;
    for (const PathPolyline& p : polylines) {
        if (p.filled || p.band > 0.0) {
            continue;  // the tool's sweep, drawn beneath the moves
        }
        const auto key = std::make_tuple(p.view, p.colour.rgb(), p.dashed, p.wide);
        auto [at, added] = byPen.try_emplace(key, batches.size());
        if (added) {
            batches.push_back({strokePen(p.colour, p.wide ? 2.0 : 1.0, p.dashed), {}, {}, p.view});
        }
        Batch& batch = batches[at->second];
        if (p.wide) {
            batch.pieces.push_back(&p.points);
        } else {
            batch.path.addPolygon(p.points);
        }
    }
    return batches;
}

void paintSweep(QPainter& painter, const PathPolyline& p) {
    if (p.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.colour);
        painter.drawPolygon(p.points);
        painter.setBrush(Qt::NoBrush);
    } else if (p.band > 0.0) {
        painter.setPen(QPen(p.colour, p.band, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(p.points);
    }
}

QImage pictureOf(const PathDrawing& drawing, QSize size, double pixelRatio,
                 const std::atomic<bool>& cancel) {
    QImage picture(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    const std::vector<Batch> batches = batchesOf(drawing.polylines);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t v = 0; v < drawing.scene.views.size() && !cancel; ++v) {
        const check::View& view = drawing.scene.views[v];
        painter.setClipping(false);
        painter.setPen(kFrameColour);
        painter.drawRect(QRectF(view.left, view.top, view.width, view.height));
        // The views are fitted to the cut: a rapid from far away must not
        // cross the other view.
        painter.setClipRect(clipRectOf(view));
        for (const PathPolyline& p : drawing.polylines) {
            if (p.view == static_cast<int>(v)) {
                paintSweep(painter, p);
            }
        }
        for (const Batch& b : batches) {
            if (b.view != static_cast<int>(v) || cancel) {
                continue;
            }
            painter.strokePath(b.path, b.pen);
            painter.setPen(b.pen);
            for (const QPolygonF* piece : b.pieces) {
                painter.drawPolyline(*piece);
            }
        }
    }
    return picture;
}

}  // namespace

QColor qtColour(check::Rgb c) {
    return {c.r, c.g, c.b};
}

QRectF clipRectOf(const check::View& v) {
    return QRectF(v.left, v.top, v.width, v.height).adjusted(-2, -2, 2, 2);
}

QPen strokePen(const QColor& colour, double width, bool dashed) {
    QPen pen(colour, width);
    pen.setCosmetic(true);
    if (dashed) {
        pen.setDashPattern({4.0, 3.0});
    }
    return pen;
}

PathDrawing drawPaths(const check::CheckResult& result, QSize size, double pixelRatio,
                      const std::atomic<bool>& cancel) {
    PathDrawing drawing;
    if (result.segments.empty() || cancel) {
        return drawing;
    }
    drawing.scene = check::buildScene(result, size.width(), size.height(), check::cutFrame(result));
    // The points are kept once, as drawn: 50,000 moves of small circles make
    // millions of them.
    std::vector<check::Stroke> strokes = std::exchange(drawing.scene.strokes, {});
    drawing.polylines.reserve(strokes.size());
    for (check::Stroke& s : strokes) {
        drawing.polylines.push_back({simplified(s.xy), qtColour(s.colour), s.dashed, s.wide, s.view,
                                     s.line, s.band, s.filled});
        std::vector<double>().swap(s.xy);
    }
    if (drawing.scene.views.empty() || cancel) {
        return drawing;
    }
    const check::View& top = drawing.scene.views[0];
    const check::View& side = drawing.scene.views[1];
    drawing.scaleBar = roundLength(top.scale, 70.0, top.width / 3);
    drawing.depthBar = roundLength(side.vscale, 40.0, side.height * 0.6);
    drawing.picture = pictureOf(drawing, size, pixelRatio, cancel);
    return drawing;
}

}  // namespace tesmara::ui
