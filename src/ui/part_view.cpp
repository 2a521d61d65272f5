/*
 * Shows a simulated part that is rendered on a worker thread. requestFrame packs the camera and
 * the current renderer into a shared Frame, and a one-thread pool renders it. frameDone receives
 * it back on the widget's thread through a queued call and keeps it as m_shown, so its pixels and
 * per-pixel cells stay alive for the QImage and for picking. paintEvent draws that image, then
 * overlays the stock edges, the numbered marks and the tool, all projected with the camera that
 * frame used. A drag turns the view, the wheel zooms, and a press released within the slack picks
 * a cell.
 */
#include "ui/part_view.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <numbers>

#include "check/text/format.hpp"

namespace tesmara::ui {

namespace {

// A 100-pixel horizontal drag turns the part 50 degrees.
constexpr double kTurnPerPixel = 0.5;  // degrees
constexpr double kMinZoom = 0.3;
constexpr double kMaxZoom = 20.0;
// Measured as Manhattan length from the press point: moving 2 right and 2 down gives 4, which
// makes it a drag.
constexpr int kClickSlack = 3;  // pixels a click may move and stay a click
constexpr int kToolSides = 24;
constexpr QColor kToolColour{150, 155, 165};
constexpr QColor kHolderColour{70, 72, 80};
constexpr QColor kEdgeColour{40, 45, 50};
constexpr QColor kMarkColour{200, 0, 0};
constexpr double kMarkRadius = 7.0;  // pixels

QString mm(double v) {
    return QString::fromStdString(check::formatShort(v, 3));
}

}  // namespace

// A render's inputs travel with its output, so overlays and picks match the pixels even after
// m_camera or m_renderer has changed.
struct PartView::Frame {
    render::Picture picture;
    render::Camera camera;
    std::shared_ptr<const render::PartRenderer> renderer;
};

PartView::PartView(QWidget* parent)
    : QWidget(parent),
      m_renderer(std::make_shared<render::PartRenderer>()),
      m_reset(new QToolButton(this)) {
    setObjectName(QStringLiteral("工件"));
    setMinimumSize(120, 120);
    m_reset->setText(tr("复位"));
    m_reset->setObjectName(QStringLiteral("按钮_复位视图"));
    m_reset->setToolTip(tr("回到原来的角度和大小"));
    connect(m_reset, &QToolButton::clicked, this, &PartView::resetCamera);
    // With one thread, renders never overlap, and the m_rendering flag in requestFrame keeps at
    // most one queued anyway.
    m_pool.setMaxThreadCount(1);
}

PartView::~PartView() {
    // The render task captures this, so the pool must be idle before the members it touches go
    // away.
    m_pool.waitForDone();
}

void PartView::setField(render::PartField field) {
    m_field = std::move(field);
    // A new renderer is built rather than changing the current one, because a render in flight
    // still holds the old one through its Frame.
    auto renderer = std::make_shared<render::PartRenderer>();
    if (!m_field.empty()) {
        renderer->setField(m_field.shape);
    }
    m_renderer = std::move(renderer);
    // The picked text named a cell of the old field.
    m_picked.clear();
    requestFrame();
}

void PartView::setHint(const QString& hint) {
    m_hint = hint;
    update();
}

void PartView::setTool(std::optional<ToolPose> tool) {
    m_tool = tool;
    update();
}

void PartView::setMarks(std::vector<check::Point3> marks) {
    m_marks = std::move(marks);
    update();
}

void PartView::resetCamera() {
    setCamera({});
}

void PartView::setCamera(const render::Camera& camera) {
    m_camera = camera;
    requestFrame();
}

// One frame at a time is drawn; asks meanwhile are folded into one more.
void PartView::requestFrame() {
    // Requests made during a render only set m_pending, and frameDone then starts one more with
    // the latest camera and size. Three drags during one render therefore cost one extra frame,
    // not three.
    if (m_rendering) {
        m_pending = true;
        return;
    }
    m_rendering = true;
    m_pending = false;
    auto frame = std::make_shared<Frame>();
    frame->camera = m_camera;
    frame->renderer = m_renderer;
    // The size is read here, on the widget's thread, and copied into the task.
    const QSize size = this->size();
    m_pool.start([this, frame, size] {
        frame->renderer->render(frame->camera, size.width(), size.height(), frame->picture);
        // The call is queued so that frameDone runs on the widget's thread, not the pool's.
        QMetaObject::invokeMethod(
            this, [this, frame] { frameDone(frame); }, Qt::QueuedConnection);
    });
}

void PartView::frameDone(std::shared_ptr<Frame> frame) {
    m_rendering = false;
    // A renderer with no field leaves no image, so paintEvent shows the hint instead.
    if (frame->renderer->empty()) {
        m_frame = QImage();
        m_shown.reset();
    } else {
        m_shown = std::move(frame);
        const render::Picture& p = m_shown->picture;
        // This QImage constructor wraps the buffer without copying it, so the pixels stay owned by
        // the Frame held in m_shown.
        m_frame = QImage(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height,
                         QImage::Format_ARGB32);
    }
    update();
    if (m_pending) {
        requestFrame();
    }
}

void PartView::waitForFrames() {
    // Each pass finishes the running render, then delivers the queued frameDone. That call either
    // clears m_rendering or starts the pending frame, so the loop runs until no frame is
    // outstanding.
    while (m_rendering) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

void PartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(render::kBackground));
    if (m_frame.isNull()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
        return;
    }
    painter.drawImage(0, 0, m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    paintEdges(painter);
    paintMarks(painter);
    paintTool(painter);
    if (!m_picked.isEmpty()) {
        const QRect box = rect().adjusted(6, 6, -6, -6);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, m_picked);
    }
}

// The stock's twelve edges, so that what was cut away reads against the block.
void PartView::paintEdges(QPainter& painter) const {
    const render::PartRenderer& r = *m_shown->renderer;
    const render::HeightField& f = r.field();
    // Samples sit at cell centres, so the block reaches half a cell beyond them. For example,
    // originX 0, cell 1 and 10 columns give x from -0.5 to 9.5.
    const double x0 = f.originX - 0.5 * f.cell;
    const double y0 = f.originY - 0.5 * f.cell;
    const double x1 = x0 + f.cell * f.columns;
    const double y1 = y0 + f.cell * f.rows;
    // In the corner's bits, 1 chooses x1, 2 chooses y1 and 4 chooses the top, so 0 to 7 covers all
    // eight corners.
    const auto at = [&](int corner) {
        const render::ScreenPoint p = r.project(
            m_shown->camera, m_frame.width(), m_frame.height(), (corner & 1) != 0 ? x1 : x0,
            (corner & 2) != 0 ? y1 : y0, (corner & 4) != 0 ? f.top : f.bottom);
        return QPointF(p.x, p.y);
    };
    painter.setPen(QPen(kEdgeColour, 1.0));
    for (int corner = 0; corner < 8; ++corner) {
        // Each edge joins a corner to the one with one more bit set and is drawn only from the
        // corner lacking that bit: 8 corners times 3 axes, halved, gives the 12 edges once each.
        for (const int axis : {1, 2, 4}) {
            if ((corner & axis) == 0) {
                painter.drawLine(at(corner), at(corner | axis));
            }
        }
    }
}

// A red ring with its number about each mark, at the height the part has there.
void PartView::paintMarks(QPainter& painter) const {
    const render::PartRenderer& r = *m_shown->renderer;
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        const check::Point3& m = m_marks[i];
        const render::ScreenPoint p =
            r.project(m_shown->camera, m_frame.width(), m_frame.height(), m.x, m.y, m.z);
        const QPointF at(p.x, p.y);
        painter.setPen(QPen(kMarkColour, 2.0));
        painter.drawEllipse(at, kMarkRadius, kMarkRadius);
        // The number sits right of and above the ring, and counts from 1.
        painter.drawText(at + QPointF(kMarkRadius + 2.0, -kMarkRadius), QString::number(i + 1));
    }
}

// The cutter and its holder as two upright cylinders, drawn over the part.
void PartView::paintTool(QPainter& painter) const {
    // Nothing is drawn without a tool or with a diameter of zero or less, and the holder is
    // skipped along with the cutter.
    if (!m_tool || m_tool->diameter <= 0.0) {
        return;
    }
    const render::PartRenderer& r = *m_shown->renderer;
    const auto cylinder = [&](double radius, double from, double to, const QColor& colour) {
        std::array<QPointF, kToolSides> bottom;
        std::array<QPointF, kToolSides> top;
        for (int i = 0; i < kToolSides; ++i) {
            // kToolSides points are spaced evenly around the tip's vertical axis.
            const double a = 2.0 * std::numbers::pi * i / kToolSides;
            const double x = m_tool->tip.x + radius * std::cos(a);
            const double y = m_tool->tip.y + radius * std::sin(a);
            const auto p = r.project(m_shown->camera, m_frame.width(), m_frame.height(), x, y,
                                     m_tool->tip.z + from);
            const auto q = r.project(m_shown->camera, m_frame.width(), m_frame.height(), x, y,
                                     m_tool->tip.z + to);
            bottom[static_cast<std::size_t>(i)] = {p.x, p.y};
            top[static_cast<std::size_t>(i)] = {q.x, q.y};
        }
        // The sides' quads and the top, opaque, so their overlaps do not show.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (std::size_t i = 0; i < bottom.size(); ++i) {
            const std::size_t j = (i + 1) % bottom.size();
            // Lit from the viewer's left as the part is.
            const double facing = 2.0 * std::numbers::pi * (i + 0.5) / kToolSides +
                                  m_shown->camera.yaw * std::numbers::pi / 180.0;
            painter.setBrush(colour.darker(static_cast<int>(130 + 40 * std::cos(facing))));
            const std::array<QPointF, 4> side{bottom[i], bottom[j], top[j], top[i]};
            painter.drawPolygon(side.data(), 4);
        }
        painter.setBrush(colour);
        // The top is filled after the sides so it covers their upper ends, while the bottom is
        // only outlined.
        painter.drawPolygon(top.data(), kToolSides);
        painter.setPen(QPen(colour.darker(150), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(bottom.data(), kToolSides);
    };
    // The cutter spans tip z to z+length, and the holder sits on it from there up by holderLength.
    cylinder(0.5 * m_tool->diameter, 0.0, m_tool->length, kToolColour);
    cylinder(0.5 * m_tool->holderDiameter, m_tool->length, m_tool->length + m_tool->holderLength,
             kHolderColour);
}

void PartView::resizeEvent(QResizeEvent*) {
    const QSize button = m_reset->sizeHint();
    // The button is kept 4 pixels in from the top-right corner. A new frame is needed because the
    // render size is the widget's size.
    m_reset->setGeometry(width() - button.width() - 4, 4, button.width(), button.height());
    requestFrame();
}

void PartView::mousePressEvent(QMouseEvent* event) {
    m_pressed = m_last = event->position().toPoint();
    m_dragged = false;
}

void PartView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Once a drag, always a drag until the next press, so moving back near the press point does
    // not turn the release into a click.
    m_dragged = m_dragged || (at - m_pressed).manhattanLength() > kClickSlack;
    if (m_dragged) {
        m_camera.yaw += (at.x() - m_last.x()) * kTurnPerPixel;
        m_camera.pitch =
            std::clamp(m_camera.pitch + (at.y() - m_last.y()) * kTurnPerPixel, 0.0, 90.0);
        m_last = at;
        requestFrame();
    }
}

void PartView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragged && event->button() == Qt::LeftButton) {
        pick(event->position().toPoint());
    }
}

void PartView::wheelEvent(QWheelEvent* event) {
    // At 120 units a notch, each notch scales zoom by 1.15, so two notches give about 1.32 times,
    // clamped to 0.3–20.
    const double steps = event->angleDelta().y() / 120.0;
    m_camera.zoom = std::clamp(m_camera.zoom * std::pow(1.15, steps), kMinZoom, kMaxZoom);
    requestFrame();
}

void PartView::pick(QPoint pixel) {
    // Picking needs a shown frame, a field, and a pixel inside the image.
    if (!m_shown || m_field.empty() || !m_frame.rect().contains(pixel)) {
        return;
    }
    const render::Picture& p = m_shown->picture;
    // The picture holds one cell index per pixel, row by row, and a negative index means no part
    // there.
    const std::int32_t cell = p.cells[static_cast<std::size_t>(pixel.y() * p.width + pixel.x())];
    if (cell < 0 || static_cast<std::size_t>(cell) >= m_field.cells()) {
        m_picked.clear();
        update();
        return;
    }
    const render::HeightField& f = m_field.shape;
    // The cell index runs row by row: with 10 columns, cell 23 is column 3 of row 2.
    const double x = f.originX + f.cell * (cell % f.columns);
    const double y = f.originY + f.cell * (cell / f.columns);
    const std::int64_t block = m_field.cutAt(cell);
    m_picked = tr("X%1 Y%2 Z%3").arg(mm(x), mm(y), mm(m_field.heightAt(cell)));
    // Blocks count from 0 and are shown from 1, while a negative block means never cut. The signal
    // is emitted either way.
    m_picked += block >= 0 ? tr("  第 %1 段切到这里").arg(block + 1) : tr("  未切削");
    update();
    emit blockPicked(block);
}

}  // namespace tesmara::ui
