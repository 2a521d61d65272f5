/*
 * Draws hole centres as circles scaled to fit the widget. setPoints stores the points and a
 * diameter for each, then asks for a repaint. paintEvent finds the box that all present points and
 * their circles cover. It scales that box uniformly into the widget inside a margin, with Y
 * pointing up, and draws each circle no smaller than a mark. It records each circle's pixel
 * square, which drawnCircle reads back, so drawnCircle answers for the last paint only.
 */
#include "ui/points_view.hpp"

#include <QPainter>
#include <algorithm>

namespace tesmara::ui {

namespace {

constexpr int kMargin = 16;
constexpr double kMarkRadius = 3.0;
constexpr int kMostNumbers = 60;  // more numbers than this only cover each other

}  // namespace

PointsView::PointsView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 200);
}

void PointsView::setPoints(std::vector<std::optional<QPointF>> points,
                           std::vector<double> diameters) {
    m_points = std::move(points);
    m_diameters = std::move(diameters);
    // Pads with 0 so that m_diameters[i] exists for every point that paintEvent reads; diameters
    // beyond the last point are cut off.
    m_diameters.resize(m_points.size(), 0.0);
    update();
}

QRectF PointsView::drawnCircle(std::size_t index) const {
    return index < m_drawn.size() ? m_drawn[index] : QRectF();
}

void PointsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Reset on each paint, so a point that is nullopt, or every point when none is present and the
    // early return below is taken, reports an empty rectangle.
    m_drawn.assign(m_points.size(), QRectF());
    // What the holes cover, their circles included.
    std::optional<QRectF> covered;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i]) {
            const double r = m_diameters[i] / 2;
            const QPointF p = *m_points[i];
            const QRectF own(QPointF(p.x() - r, p.y() - r), QPointF(p.x() + r, p.y() + r));
            // Grown by hand: a 0-diameter point gives a null rectangle, which QRectF::united would
            // leave out of the union.
            covered = !covered ? own
                               : QRectF(QPointF(std::min(covered->left(), own.left()),
                                                std::min(covered->top(), own.top())),
                                        QPointF(std::max(covered->right(), own.right()),
                                                std::max(covered->bottom(), own.bottom())));
        }
    }
    if (!covered) {
        return;
    }
    const QRectF bounds = *covered;
    // At least 1, so a single bare mark (a 0×0 box) does not divide by zero.
    const double across = std::max({bounds.width(), bounds.height(), 1.0});
    // The box's longer side fits the widget's shorter side. For example, a 240×200 widget and a
    // box 50 wide and 20 tall give scale (200−32)/50 = 3.36 pixels per unit.
    const double scale = std::min(width() - 2.0 * kMargin, height() - 2.0 * kMargin) / across;
    const QPointF centre = bounds.center();
    const auto pixel = [&](QPointF p) {
        // The box's centre lands on the widget's centre; y is subtracted so that larger y is drawn
        // higher.
        return QPointF(width() / 2.0 + (p.x() - centre.x()) * scale,
                       height() / 2.0 - (p.y() - centre.y()) * scale);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    const bool numbered = m_points.size() <= kMostNumbers;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (!m_points[i]) {
            continue;
        }
        const QPointF at = pixel(*m_points[i]);
        const double r = std::max(kMarkRadius, m_diameters[i] / 2 * scale);
        // The first point is red and the rest are blue.
        painter.setPen(i == 0 ? QColor(200, 40, 40) : QColor(30, 60, 200));
        painter.drawEllipse(at, r, r);
        m_drawn[i] = QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r));
        if (numbered) {
            painter.drawText(at + QPointF(kMarkRadius + 1, -kMarkRadius - 1),
                             QString::number(i + 1));
        }
    }
}

}  // namespace tesmara::ui
