#include "ui/path_view.hpp"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "check/text/format.hpp"
#include "ui/background_work.hpp"

namespace tesmara::ui {

namespace {

constexpr QColor kCaptionColour{80, 80, 80};
constexpr QColor kHintColour{128, 128, 128};
constexpr QColor kHighlightColour{0, 120, 215};
constexpr QColor kToolColour{120, 60, 0};

constexpr double kPickDistance = 6.0;  // pixels
// Up to this many moves are drawn at once, in a few milliseconds; more
// beside the window.
constexpr std::size_t kDrawnAtOnce = 5'000;

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t =
        length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double distanceToArc(const QPointF& p, const QPointF& centre, double radius) {
    return std::abs(std::hypot(p.x() - centre.x(), p.y() - centre.y()) - radius);
}

}  // namespace

PathView::PathView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 160);
    setToolTip(tr("点击刀具路径，在程序中选中它所在的行"));
}

PathView::~PathView() {
    if (m_job != nullptr) {
        m_job->cancel = true;
    }
}

void PathView::showResult(std::shared_ptr<const check::CheckResult> result) {
    m_result = std::move(result);
    m_highlight = 0;
    m_chosenPlace.reset();
    rebuild();
    update();
}

// The hint shows only while there is nothing to draw; a drawing is not drawn again for it.
void PathView::setHint(const QString& hint) {
    m_hint = hint;
    if (m_scene.views.empty() && m_job == nullptr) {
        m_pictureStale = true;
        update();
    }
}

void PathView::highlightLine(int line) {
    m_highlight = line;
    update();
}

void PathView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sceneStale = true;
    update();
}

void PathView::setHoleMarks(std::vector<std::optional<QPointF>> centres, int chosen) {
    m_holeCentres = std::move(centres);
    m_chosenHole = chosen;
    update();
}

std::optional<QPointF> PathView::holePixel(std::size_t index) const {
    if (m_scene.views.empty() || index >= m_holeCentres.size() || !m_holeCentres[index]) {
        return std::nullopt;
    }
    const check::View& top = m_scene.views[0];
    const check::Point3 centre{m_holeCentres[index]->x(), m_holeCentres[index]->y(), 0.0};
    return QPointF(top.px(centre), top.py(centre));
}

int PathView::holeNear(const QPointF& point) const {
    double best = kPickDistance;
    int hole = -1;
    for (std::size_t i = 0; i < m_holeCentres.size(); ++i) {
        const auto pixel = holePixel(i);
        if (pixel && std::hypot(pixel->x() - point.x(), pixel->y() - point.y()) < best) {
            best = std::hypot(pixel->x() - point.x(), pixel->y() - point.y());
            hole = static_cast<int>(i);
        }
    }
    return hole;
}

void PathView::mousePressEvent(QMouseEvent* event) {
    const int hole = holeNear(event->position());
    if (hole >= 0) {
        m_chosenHole = hole;
        update();
        emit holeChosen(hole);
        return;
    }
    const int line = lineNear(event->position());
    if (line > 0) {
        m_chosenPlace = placeOfMove(event->position(), line);
        highlightLine(line);
        emit moveChosen(line);
    }
}

// The nearest move drawn within reach, in the view clicked; rapids and feeds
// alike, not the centre marks.
int PathView::lineNear(const QPointF& point) const {
    double best = kPickDistance;
    int line = 0;
    for (const PathPolyline& p : m_polylines) {
        const check::View& v = m_scene.views[static_cast<std::size_t>(p.view)];
        if (p.line == 0 || !clipRectOf(v).contains(point)) {
            continue;
        }
        for (qsizetype i = 1; i < p.points.size(); ++i) {
            const double d = distanceToSegment(point, p.points[i - 1], p.points[i]);
            if (d < best) {
                best = d;
                line = p.line;
            }
        }
    }
    return line;
}

// Of the moves of `line`, the one drawn nearest `point` in the view clicked.
std::optional<QPointF> PathView::placeOfMove(const QPointF& point, int line) const {
    std::size_t view = 0;
    while (view + 1 < m_scene.views.size() && !clipRectOf(m_scene.views[view]).contains(point)) {
        ++view;
    }
    const check::View& v = m_scene.views[view];
    const auto pixel = [&v](const check::Point3& p) { return QPointF(v.px(p), v.py(p)); };
    double best = std::numeric_limits<double>::infinity();
    std::optional<QPointF> place;
    const std::size_t drawn = std::min(m_result->segments.size(), check::kMaxDrawnSegments);
    for (std::size_t i = 0; i < drawn; ++i) {
        const check::Segment& s = m_result->segments[i];
        if (s.line != line) {
            continue;
        }
        const bool arc = s.shape != check::Shape::Line;
        double d = distanceToSegment(point, pixel(s.start), pixel(s.end));
        if (arc && view == 0) {
            const check::Point3 centre{s.centreX, s.centreY, 0.0};
            d = std::min(d, distanceToArc(point, pixel(centre), s.radius * v.scale));
        }
        if (d < best) {
            best = d;
            place = arc ? QPointF(s.centreX, s.centreY) : QPointF(s.end.x, s.end.y);
        }
    }
    return place;
}

void PathView::rebuild() {
    if (m_job != nullptr) {
        m_job->cancel = true;
        m_job.reset();
    }
    const bool many = m_result != nullptr &&
                      std::min(m_result->segments.size(), check::kMaxDrawnSegments) > kDrawnAtOnce;
    if (many) {
        startDrawing();
        return;
    }
    const std::atomic<bool> never{false};
    install(m_result != nullptr ? drawPaths(*m_result, size(), devicePixelRatioF(), never)
                                : PathDrawing{});
}

// Until it is ready the last picture stays, and no move can be picked.
void PathView::startDrawing() {
    auto job = std::make_shared<DrawingJob>();
    m_job = job;
    install({});
    using Drawn = std::shared_ptr<PathDrawing>;
    runInBackground<Drawn>(
        this,
        [job, result = m_result, size = size(), ratio = devicePixelRatioF()] {
            return std::make_shared<PathDrawing>(drawPaths(*result, size, ratio, job->cancel));
        },
        [this, job](Drawn drawing) {
            if (job != m_job) {
                return;
            }
            m_job.reset();
            install(drawing != nullptr ? std::move(*drawing) : PathDrawing{});
            if (drawing == nullptr) {
                setHint(tr("内存不足，无法画出刀具路径"));
            }
            update();
        });
}

// The texts are drawn here, on the window's thread, where fonts are at home.
void PathView::install(PathDrawing drawing) {
    m_scene = std::move(drawing.scene);
    m_polylines = std::move(drawing.polylines);
    m_scaleBar = drawing.scaleBar;
    m_depthBar = drawing.depthBar;
    m_sceneStale = false;
    m_pictureStale = m_scene.views.empty() && m_job == nullptr;
    if (!m_scene.views.empty()) {
        m_picture = std::move(drawing.picture);
        QPainter painter(&m_picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCaptions(painter);
        paintScaleBars(painter);
    }
}

void PathView::paintEvent(QPaintEvent*) {
    // Built again and drawn here, once: a new result resizes the pane (its
    // summary and list change) a few times before it is shown, and a
    // hundred thousand holes take a good part of a second to draw.
    if (m_sceneStale) {
        rebuild();
    }
    if (m_pictureStale) {
        renderPicture();
    }
    QPainter painter(this);
    if (m_picture.deviceIndependentSize() != QSizeF(size())) {
        painter.fillRect(rect(), Qt::white);  // a drawing still being built
    }
    painter.drawImage(0, 0, m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintProgress(painter);
    if (m_chosenHole >= 0) {
        if (const auto ring = holePixel(static_cast<std::size_t>(m_chosenHole))) {
            painter.setPen(strokePen(kHighlightColour, 2.0, false));
            painter.drawEllipse(*ring, kPickDistance + 2, kPickDistance + 2);
        }
    }
    if (m_highlight <= 0) {
        return;
    }
    painter.setPen(strokePen(kHighlightColour, 3.0, false));
    for (std::size_t v = 0; v < m_scene.views.size(); ++v) {
        painter.setClipRect(clipRectOf(m_scene.views[v]));
        for (const PathPolyline& p : m_polylines) {
            if (p.view == static_cast<int>(v) && p.line == m_highlight && p.band == 0.0 &&
                !p.filled) {
                painter.drawPolyline(p.points);
            }
        }
    }
    paintTool(painter);
}

// The tool as it stands at the end of the selected line's first move: a
// circle of its diameter seen from above, its outline from the side.
void PathView::paintTool(QPainter& painter) const {
    if (m_result == nullptr) {
        return;
    }
    const std::vector<check::Segment>& path =
        m_result->centrePath.empty() ? m_result->segments : m_result->centrePath;
    const auto move = std::find_if(path.begin(), path.end(), [this](const check::Segment& s) {
        return s.line == m_highlight;
    });
    const std::optional<double> d =
        move == path.end() ? std::nullopt : m_result->tools.diameter(move->tool);
    if (!d) {
        return;
    }
    const check::View& top = m_scene.views[0];
    const check::View& side = m_scene.views[1];
    const double r = *d / 2;
    painter.setPen(strokePen(kToolColour, 1.5, false));
    painter.setClipRect(clipRectOf(top));
    painter.drawEllipse(QPointF(top.px(move->end), top.py(move->end)), r * top.scale,
                        r * top.scale);
    painter.setClipRect(clipRectOf(side));
    const check::Point3 tip = move->end;
    const double left = side.px({tip.x - r, 0, 0});
    const double right = side.px({tip.x + r, 0, 0});
    const double bottom = side.py(tip);
    painter.drawRect(QRectF(QPointF(left, side.top), QPointF(right, bottom)));
}

// The hint, where there is nothing to draw.
void PathView::renderPicture() {
    m_picture = QImage(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(devicePixelRatioF());
    m_picture.fill(Qt::white);
    m_pictureStale = false;
    QPainter painter(&m_picture);
    painter.setPen(kHintColour);
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
}

namespace {

constexpr double kBarInset = 10.0;
constexpr double kBarTick = 3.0;

}  // namespace

// The top view's bar from a to b, the side view's from c up to d.
PathView::BarEnds PathView::barEnds() const {
    const check::View& top = m_scene.views[0];
    const check::View& side = m_scene.views[1];
    BarEnds e;
    e.a = QPointF(top.left + kBarInset, top.top + top.height - kBarInset);
    e.b = e.a + QPointF(m_scaleBar * top.scale, 0);
    e.c = QPointF(side.left + kBarInset, side.top + side.height - kBarInset);
    e.d = e.c - QPointF(0, m_depthBar * side.vscale);
    return e;
}

std::array<PathView::ScaleLabel, 2> PathView::scaleLabels() const {
    const QFontMetricsF metrics(font());
    const auto mmText = [](double length) {
        return tr("%1 mm").arg(QString::fromStdString(check::formatShort(length, 3)));
    };
    // `above`: over the bar's end; `beside`: right of it, level with it.
    const auto place = [&metrics](const check::View& v, QPointF above, QPointF beside,
                                  const QString& text) {
        QPointF at = above;
        if (above.y() - metrics.ascent() < v.top) {
            at = QPointF(beside.x(),
                         std::max(beside.y() + metrics.ascent() / 2, v.top + metrics.ascent()));
        }
        return ScaleLabel{at, text, metrics.boundingRect(text).translated(at)};
    };
    const BarEnds e = barEnds();
    return {place(m_scene.views[0], e.a + QPointF(0, -kBarTick - 2), e.b + QPointF(4, 0),
                  mmText(m_scaleBar)),
            place(m_scene.views[1], e.d + QPointF(-kBarTick, -kBarTick - 2),
                  e.d + QPointF(kBarTick + 4, 0), tr("Z %1").arg(mmText(m_depthBar)))};
}

// A bar of a round length in the lower left corner of each view: mm across
// in the top view, mm of depth in the side view (whose Z may be stretched).
void PathView::paintScaleBars(QPainter& painter) const {
    const auto [a, b, c, d] = barEnds();
    painter.setPen(QPen(kCaptionColour, 1.0));
    painter.drawLine(a, b);
    painter.drawLine(a - QPointF(0, kBarTick), a + QPointF(0, kBarTick));
    painter.drawLine(b - QPointF(0, kBarTick), b + QPointF(0, kBarTick));
    painter.drawLine(c, d);
    painter.drawLine(c - QPointF(kBarTick, 0), c + QPointF(kBarTick, 0));
    painter.drawLine(d - QPointF(kBarTick, 0), d + QPointF(kBarTick, 0));
    // On white: the moves beneath must not run through the figures. In the
    // font the labels were placed in.
    painter.setFont(font());
    for (const ScaleLabel& label : scaleLabels()) {
        painter.fillRect(label.box.adjusted(-2, 0, 2, 0), QColor(255, 255, 255, 230));
        painter.drawText(label.at, label.text);
    }
}

QString PathView::topCaption() const {
    const auto drawn = [this](auto test) {
        return std::any_of(m_polylines.begin(), m_polylines.end(),
                           [&test](const PathPolyline& p) { return p.view == 0 && test(p); });
    };
    QStringList named;
    if (drawn([](const PathPolyline& p) { return p.band > 0.0 || p.filled; })) {
        named << tr("底色为刀具扫过");
    }
    const QColor centre = qtColour(check::kToolCentreColour);
    if (drawn([&centre](const PathPolyline& p) {
            return p.band == 0.0 && !p.filled && p.colour == centre;
        })) {
        named << tr("蓝线为刀具中心");
    }
    return named.isEmpty() ? tr("俯视 (X, Y)")
                           : tr("俯视 (X, Y)：%1").arg(named.join(QStringLiteral("，")));
}

void PathView::paintCaptions(QPainter& painter) const {
    const check::View& top = m_scene.views[0];
    const check::View& side = m_scene.views[1];
    QString sideCaption = tr("侧视 (X, Z)");
    const double stretch = side.vscale / side.scale;
    const auto times = [](double f) { return QString::fromStdString(check::formatShort(f, 1)); };
    if (stretch > 1.05) {
        sideCaption += tr("，Z 放大 %1 倍").arg(times(stretch));
    } else if (stretch < 0.95) {
        sideCaption += tr("，Z 缩小为 1/%1").arg(times(1.0 / stretch));
    }
    painter.setPen(kCaptionColour);
    painter.drawText(QPointF(top.left, top.top - 8), topCaption());
    painter.drawText(QPointF(side.left, side.top - 8), sideCaption);
}

}  // namespace tesmara::ui
