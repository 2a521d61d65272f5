#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

namespace tesmara::ui {

// Hole centres seen from above, fitted to the widget, numbered in list order;
// a hole whose coordinates are not numbers is left out. A hole with a
// diameter (a drawing's circle) is drawn at its size, never smaller than a mark.
class PointsView : public QWidget {
    Q_OBJECT

public:
    explicit PointsView(QWidget* parent);

    // `diameters` beside the points, 0 for a mere mark; missing ones are 0.
    void setPoints(std::vector<std::optional<QPointF>> points, std::vector<double> diameters = {});
    // Where the hole's circle was last drawn, in pixels; empty for none.
    QRectF drawnCircle(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::optional<QPointF>> m_points;
    std::vector<double> m_diameters;
    std::vector<QRectF> m_drawn;
};

}  // namespace tesmara::ui
