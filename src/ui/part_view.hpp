#pragma once

#include <QImage>
#include <QPoint>
#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "check/check.hpp"
#include "render/part_field.hpp"

class QToolButton;

namespace tesmara::ui {

// The tool where it stands: its tip, cutter and holder sizes in mm.
struct ToolPose {
    check::Point3 tip;
    double diameter = 0.0;
    double length = 0.0;
    double holderDiameter = 0.0;
    double holderLength = 0.0;
};

// The simulated part, shaded in software and drawn beside the window: a
// drag turns it, the wheel zooms, "复位" puts it back, and a click names the
// point under the mouse and the block that last cut it.
class PartView : public QWidget {
    Q_OBJECT

public:
    explicit PartView(QWidget* parent);
    ~PartView() override;

    void setField(render::PartField field);
    void setHint(const QString& hint);
    void setTool(std::optional<ToolPose> tool);
    // Places to mark on the part (the material faults), numbered from 1 in
    // the order given.
    void setMarks(std::vector<check::Point3> marks);
    const std::vector<check::Point3>& marks() const { return m_marks; }
    void resetCamera();

    const render::Camera& camera() const { return m_camera; }
    void setCamera(const render::Camera& camera);
    bool hasPicture() const { return !m_frame.isNull(); }
    const QString& hint() const { return m_hint; }
    const QString& pickedText() const { return m_picked; }
    // Names the point drawn at `pixel`, as a click there does.
    void pick(QPoint pixel);
    // Until every frame asked for has been drawn (for tests and pictures).
    void waitForFrames();

signals:
    // A click on the part: the block that last cut the point, -1 for none.
    void blockPicked(qint64 block);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Frame;

    void requestFrame();
    void frameDone(std::shared_ptr<Frame> frame);
    void paintTool(QPainter& painter) const;
    void paintEdges(QPainter& painter) const;
    void paintMarks(QPainter& painter) const;

    render::PartField m_field;
    std::shared_ptr<const render::PartRenderer> m_renderer;
    render::Camera m_camera;
    std::optional<ToolPose> m_tool;
    std::vector<check::Point3> m_marks;
    QString m_hint;
    QString m_picked;
    QImage m_frame;
    std::shared_ptr<Frame> m_shown;  // the pixels' cells, to pick from
    QToolButton* m_reset = nullptr;
    QPoint m_pressed;
    QPoint m_last;
    bool m_dragged = false;
    bool m_rendering = false;
    bool m_pending = false;
    // Last, so that it is gone (its frame finished) before anything else.
    QThreadPool m_pool;
};

}  // namespace tesmara::ui
