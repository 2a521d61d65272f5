#include "sheet/sheet_paint.hpp"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sheet/sheet_page.hpp"
#include "sheet/sheet_sections.hpp"

namespace tesmara::sheet {

namespace {

constexpr double kFooter = 7.0;     // mm kept at the foot of every page
constexpr double kRowHeight = 5.5;  // mm, a table row
constexpr double kCellPad = 1.5;    // mm inside a cell

QColor colour(check::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

void paintStroke(QPainter& painter, const check::Stroke& s) {
    QPolygonF points;
    for (std::size_t i = 0; i + 1 < s.xy.size(); i += 2) {
        points << QPointF(s.xy[i], s.xy[i + 1]);
    }
    if (s.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(s.colour));
        painter.drawPolygon(points);
        painter.setBrush(Qt::NoBrush);
        return;
    }
    QPen pen(colour(s.colour));
    pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
    pen.setWidthF(s.band > 0.0 ? s.band : (s.wide ? 2.0 : 1.0));
    if (s.band > 0.0) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(pen);
    painter.drawPolyline(points);
}

void tellOnStandardError(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) {
        return;
    }
    std::fprintf(stderr, "tesmara-cli: Qt: %s\n", message.toUtf8().constData());
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

}  // namespace

std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    // Drawing needs no window system: what Qt has to say goes to standard
    // error, and when it cannot draw at all (no platform plug-in) the command
    // ends there with a failure, never with a dialog box nobody will answer.
    qInstallMessageHandler(tellOnStandardError);
#ifdef _WIN32
    // Without a window system Qt takes its fonts from one folder: on Windows
    // the system's own, where the Chinese fonts are.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", (qEnvironmentVariable("WINDIR", QStringLiteral("C:\\Windows")) +
                                   QStringLiteral("\\Fonts"))
                                      .toLocal8Bit());
    }
#endif
    static char name[] = "tesmara-cli";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static int argc = 0;
    static char* argv[4] = {};
    argc = 3;
    argv[0] = name;
    argv[1] = option;
    argv[2] = platform;
    argv[3] = nullptr;
    return std::make_unique<QGuiApplication>(argc, argv);
}

void paintScene(QPainter& painter, const check::PlotScene& scene) {
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    for (const check::View& v : scene.views) {
        painter.drawRect(QRectF(v.left, v.top, v.width, v.height));
    }
    // A move that leaves its view's frame (the way in from the reference
    // point) is cut at the frame, not drawn across the other view's caption.
    for (std::size_t v = 0; v < scene.views.size(); ++v) {
        const check::View& view = scene.views[v];
        painter.save();
        painter.setClipRect(QRectF(view.left, view.top, view.width, view.height));
        for (const check::Stroke& s : scene.strokes) {
            if (s.view == static_cast<int>(v)) {
                paintStroke(painter, s);
            }
        }
        painter.restore();
    }
    painter.setPen(Qt::black);
    for (const check::TextLabel& l : scene.labels) {
        painter.drawText(QPointF(l.x, l.y), QString::fromStdString(l.text));
    }
}

Page::Page(QPagedPaintDevice& device, QString footer)
    : m_device(device),
      m_footer(std::move(footer)),
      m_families({QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                  QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
    m_painter.begin(&device);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_scale = device.logicalDpiX() / 25.4;
    m_width = device.width() / m_scale;
    m_height = device.height() / m_scale;
}

Page::~Page() {
    footer();
    m_painter.end();
}

void Page::need(double mm) {
    if (m_y + mm <= m_height - kFooter || m_y == 0.0) {
        return;
    }
    footer();
    m_device.newPage();
    ++m_number;
    m_y = 0.0;
}

double Page::room() const {
    return m_height - kFooter - m_y;
}

void Page::footer() {
    setFont(8);
    m_painter.setPen(Qt::darkGray);
    text(0, m_height - kFooter + 2, m_width, kFooter - 2, m_footer);
    text(0, m_height - kFooter + 2, m_width, kFooter - 2, QStringLiteral("第 %1 页").arg(m_number),
         Qt::AlignRight | Qt::AlignVCenter);
    m_painter.setPen(Qt::black);
}

QRectF Page::rect(double x, double y, double width, double height) const {
    return {x * m_scale, y * m_scale, width * m_scale, height * m_scale};
}

void Page::setFont(double points, bool bold) {
    QFont font;
    font.setFamilies(m_families);
    font.setPointSizeF(points);
    font.setBold(bold);
    m_painter.setFont(font);
}

void Page::text(double x, double y, double width, double height, const QString& text, int flags) {
    m_painter.drawText(rect(x, y, width, height), flags, text);
}

void Page::heading(const QString& title) {
    need(9 + 2 * kRowHeight);
    advance(2);
    setFont(11, true);
    text(0, m_y, m_width, 6, title);
    advance(6);
    m_painter.setPen(QPen(Qt::black, 0.3 * m_scale));
    m_painter.drawLine(QPointF(0, m_y * m_scale), QPointF(m_width * m_scale, m_y * m_scale));
    m_painter.setPen(Qt::black);
    advance(1);
}

void Page::table(const QStringList& headers, const std::vector<double>& widths,
                 const std::vector<QStringList>& rows) {
    std::vector<double> columns = widths;
    double used = 0.0;
    for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        used += columns[i];
    }
    columns.back() = m_width - used;
    // A text wider than its cell wraps, between any two characters where it
    // must, and the row grows: nothing runs into the next cell.
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere;
    const auto cellText = [](const QStringList& cells, std::size_t i) {
        return static_cast<qsizetype>(i) < cells.size() ? cells[static_cast<qsizetype>(i)]
                                                        : QString();
    };
    const auto rowHeight = [&](const QStringList& cells, bool head) {
        setFont(9, head);
        double height = kRowHeight;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QRectF bounds = m_painter.boundingRect(
                rect(0, 0, columns[i] - 2 * kCellPad, m_height), flags, cellText(cells, i));
            height = std::max(height, bounds.height() / m_scale + kCellPad);
        }
        return height;
    };
    const auto row = [&](const QStringList& cells, bool head) {
        const double height = rowHeight(cells, head);
        double x = 0.0;
        m_painter.setPen(QPen(Qt::gray, 0.15 * m_scale));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QRectF cell = rect(x, m_y, columns[i], height);
            if (head) {
                m_painter.fillRect(cell, QColor(0xe8, 0xec, 0xf0));
            }
            m_painter.drawRect(cell);
            x += columns[i];
        }
        m_painter.setPen(Qt::black);
        setFont(9, head);
        x = 0.0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            text(x + kCellPad, m_y, columns[i] - 2 * kCellPad, height, cellText(cells, i), flags);
            x += columns[i];
        }
        advance(height);
    };
    need(2 * kRowHeight);
    row(headers, true);
    for (const QStringList& cells : rows) {
        if (m_y + rowHeight(cells, false) > m_height - kFooter) {
            need(m_height);
            row(headers, true);
        }
        row(cells, false);
    }
}

namespace {

// Where the notes ended up: the room they lacked on the page of the pictures.
struct Layout {
    double lacking = 0.0;
};

Layout paintSections(const SetupSheet& sheet, QPagedPaintDevice& device, double picture) {
    Page page(device,
              QStringLiteral("工艺单 · %1 · %2")
                  .arg(QString::fromStdString(sheet.jobName), QString::fromStdString(sheet.date)));
    titleSection(page, sheet);
    summarySection(page, sheet);
    programSection(page, sheet);
    toolSection(page, sheet);
    pictureSection(page, sheet, picture);
    const int picturePage = page.number();
    holeSection(page, sheet);
    measurementSection(page, sheet);
    diagnosticSection(page, sheet);
    const bool samePage = page.number() == picturePage;
    const double lacking = notesSection(page);
    return {samePage ? lacking : 0.0};
}

}  // namespace

// Notes that would take a page of their own are made room for by drawing
// the pictures above them shorter, as far as they stay readable.
void paintSetupSheet(const SetupSheet& sheet, QPagedPaintDevice& device) {
    constexpr double kShortestPicture = 50.0;  // mm
    double picture = pictureHeight();
    {
        QByteArray scratch;
        QBuffer buffer(&scratch);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter trial(&buffer);
        trial.setPageLayout(device.pageLayout());
        trial.setResolution(device.logicalDpiX());
        const Layout layout = paintSections(sheet, trial, picture);
        constexpr double kSlack = 1.0;  // mm, against rounding between the two passes
        if (layout.lacking > 0.0 && picture - layout.lacking - kSlack >= kShortestPicture) {
            picture -= layout.lacking + kSlack;
        }
    }
    paintSections(sheet, device, picture);
}

}  // namespace tesmara::sheet
