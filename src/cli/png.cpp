/*
 * Turns check scenes and simulated parts into PNG bytes with Qt. renderPng paints a scene on white
 * through the sheet painter. partPng lays out, from fixed pixel margins, a shaded top view
 * coloured by depth, a section strip under it, axes, a scale bar, a depth legend and the labels.
 * Both hold the result of ensureGuiApplication while they paint and encode into an in-memory
 * buffer, returning empty bytes when encoding fails. depthRgb is the one depth-to-colour map,
 * shared by the pixels and the legend.
 */
#include "cli/png.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "sheet/sheet_paint.hpp"

namespace tesmara::cli {

bool pngSupported() {
    return true;
}

std::string renderPng(const check::PlotScene& scene) {
    const auto app = sheet::ensureGuiApplication();
    // The scene's sizes are truncated to whole pixels; the plot command's 900.0 gives 900.
    QImage image(static_cast<int>(scene.width), static_cast<int>(scene.height),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    sheet::paintScene(painter, scene);
    // Painting is ended before the image is encoded, so every stroke is in the saved pixels.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

namespace {

constexpr int kMargin = 56;        // pixels left of and below the top view, for the axes
constexpr int kLegendWidth = 110;  // right of it
constexpr int kGap = 12;
constexpr int kScaleBand = 36;  // under the section
constexpr QColor kStock{205, 205, 205};
constexpr QColor kInk{30, 30, 30};

// Three decimals, and magnitudes under 0.0005 become 0 so that -0.0002 prints as "0.000" rather
// than "-0.000".
QString mm(double v) {
    return QString::number(std::fabs(v) < 5e-4 ? 0.0 : v, 'f', 3);
}

// A length of 1, 2 or 5 times a power of ten, near `about` mm.
double roundLength(double about) {
    // The largest of 5, 2 or 1 times the power of ten not above `about`: 37 gives power 10, 50 is
    // too big, so 20; 0.8 gives 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(about)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= about) {
            return step * power;
        }
    }
    return power;
}

void arrow(QPainter& p, QPointF from, QPointF to, const QString& name) {
    p.drawLine(from, to);
    // Unit direction of the shaft; the head is a triangle 8 px back from the tip and 4 px to each
    // side, and the name sits 6 px beyond it.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF side(-d.y(), d.x());
    const std::array<QPointF, 3> head{to, to - 8 * d + 4 * side, to - 8 * d - 4 * side};
    p.setBrush(kInk);
    p.drawPolygon(head.data(), 3);
    p.drawText(to + 6 * d + QPointF(-4, 4), name);
}

}  // namespace

std::uint32_t depthRgb(double fraction) {
    // Yellow where shallow, through green to blue where deep.
    const QColor c =
        QColor::fromHsvF(std::clamp((60.0 + 180.0 * fraction) / 360.0, 0.0, 1.0), 0.75, 0.95);
    return c.rgb() & 0xFFFFFFU;
}

std::string partPng(const sim::HeightField& f, double sectionY,
                    const std::vector<PartLabel>& labels, int maxWidth) {
    const auto app = sheet::ensureGuiApplication();
    const double width = f.columns() * f.cell();
    const double depth = f.rows() * f.cell();
    // Pixels per mm, fitting both extents into maxWidth and never above 4 pixels per cell: 100 by
    // 50 mm, cell 0.5, maxWidth 1000 gives min(10, 20, 8) = 8, so an 800 by 400 view.
    const double scale =
        std::min({static_cast<double>(maxWidth) / width, maxWidth / depth, 4.0 / f.cell()});
    const int w = std::max(1, static_cast<int>(width * scale));
    const int h = std::max(1, static_cast<int>(depth * scale));
    // At 800 px wide the section band is 200 px high.
    const int band = std::max(60, w / 4);  // the section below the top view
    const int top = kGap;
    const int sectionTop = top + h + kMargin;
    QImage image(kMargin + w + kLegendWidth, sectionTop + band + kScaleBand, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Floored so that a field whose top equals its bottom does not divide by zero below.
    const double range = std::max(1e-6, static_cast<double>(f.top() - f.bottom()));
    const double px = 1.0 / scale;
    for (int y = 0; y < h; ++y) {
        // Sampled at pixel centres; row 0 is the largest Y.
        const double wy = f.y0() + depth - (y + 0.5) * px;  // north up
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y)) + kMargin;
        for (int x = 0; x < w; ++x) {
            const double wx = f.x0() + (x + 0.5) * px;
            const double z = f.heightAt(wx, wy);
            // Lit from the upper left: the slope towards the light brightens.
            const double sx = (f.heightAt(wx + px, wy) - f.heightAt(wx - px, wy)) / (2 * px);
            const double sy = (f.heightAt(wx, wy + px) - f.heightAt(wx, wy - px)) / (2 * px);
            const double shade =
                std::clamp(0.85 + 0.4 * (-sx + sy) / std::sqrt(1 + sx * sx + sy * sy), 0.3, 1.0);
            // Only points more than 1e-4 below the top are coloured by depth; the rest stay stock
            // grey.
            const bool cut = z < f.top() - 1e-4;
            const QColor base = cut ? QColor::fromRgb(depthRgb((f.top() - z) / range)) : kStock;
            line[x] =
                qRgb(static_cast<int>(base.red() * shade), static_cast<int>(base.green() * shade),
                     static_cast<int>(base.blue() * shade));
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kInk);
    // The section: the material under the cut along X at sectionY.
    for (int x = 0; x < w; ++x) {
        const double z = f.heightAt(f.x0() + (x + 0.5) * px, sectionY);
        // Depth maps into the band with 4 px spare at each end: the top lands at 4, the bottom at
        // band-4, and the fill runs down to band-4.
        const int surface = static_cast<int>((f.top() - z) / range * (band - 8)) + 4;
        p.fillRect(kMargin + x, sectionTop + surface, 1, band - 4 - surface, QColor(90, 110, 140));
    }
    p.drawText(QRectF(0, sectionTop, kMargin - 4, band), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Y%1").arg(mm(sectionY)));
    // The axes along the top view's lower and left edges, with its extents.
    const QPointF origin(kMargin - 8, top + h + 8);
    arrow(p, origin, origin + QPointF(std::min(80, w), 0), QStringLiteral("X"));
    arrow(p, origin, origin - QPointF(0, std::min(80, h)), QStringLiteral("Y"));
    p.drawText(QRectF(kMargin, top + h + 12, w, 18), Qt::AlignLeft,
               QStringLiteral("X%1").arg(mm(f.x0())));
    p.drawText(QRectF(kMargin, top + h + 12, w, 18), Qt::AlignRight,
               QStringLiteral("X%1").arg(mm(f.x0() + width)));
    p.drawText(QRectF(0, top, kMargin - 10, 18), Qt::AlignRight,
               QStringLiteral("Y%1").arg(mm(f.y0() + depth)));
    p.drawText(QRectF(0, top + h - 18, kMargin - 10, 18), Qt::AlignRight,
               QStringLiteral("Y%1").arg(mm(f.y0())));
    // The scale bar.
    const double bar = roundLength(width / 4);
    const double barPixels = bar * scale;
    const double barY = sectionTop + band + kScaleBand / 2.0;
    p.fillRect(QRectF(kMargin, barY - 3, barPixels, 6), kInk);
    p.drawText(QPointF(kMargin + barPixels + 8, barY + 5), QStringLiteral("%1 mm").arg(bar));
    // The depth legend: the colours from the top to the bottom of the stock.
    const int legendX = kMargin + w + 16;
    const int legendHeight = std::max(40, h - 40);
    for (int y = 0; y < legendHeight; ++y) {
        // Dividing by legendHeight-1 makes the first row fraction 0 and the last exactly 1.
        p.fillRect(legendX, top + 20 + y, 16, 1,
                   QColor::fromRgb(depthRgb(static_cast<double>(y) / (legendHeight - 1))));
    }
    p.drawText(QPointF(legendX, top + 12), QStringLiteral("Z"));
    // Values at the top, middle and bottom of the legend, placed beside the matching rows.
    for (const double at : {0.0, 0.5, 1.0}) {
        p.drawText(QPointF(legendX + 20, top + 24 + at * (legendHeight - 1)),
                   QStringLiteral("Z%1").arg(mm(f.top() - at * range)));
    }
    // Kept as a text entry of the PNG file, beside the pixels.
    image.setText(QStringLiteral("Depth"),
                  QStringLiteral("Z%1 .. Z%2").arg(mm(f.top()), mm(f.bottom())));
    // Each label beside its place, on white so that it reads over the part.
    const QFontMetrics metrics(p.font());
    for (const PartLabel& label : labels) {
        // The same mapping as the top view, with Y flipped.
        const QPointF at(kMargin + (label.x - f.x0()) * scale,
                         top + (f.y0() + depth - label.y) * scale);
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(at - QPointF(4, 4), at + QPointF(4, 4));
        p.drawLine(at - QPointF(4, -4), at + QPointF(4, -4));
        const QString text = QString::fromStdString(label.text);
        // Padded 3 by 2 px and placed 8 px right of and 4 px below the cross, on translucent
        // white.
        QRectF box = metrics.boundingRect(text).adjusted(-3, -2, 3, 2);
        box.moveTopLeft(at + QPointF(8, 4));
        p.fillRect(box, QColor(255, 255, 255, 210));
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

}  // namespace tesmara::cli
