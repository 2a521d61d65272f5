#include "sheet/sheet_sections.hpp"

#include <QImage>
#include <algorithm>

#include "check/report.hpp"
#include "check/text/format.hpp"
#include "machine/cycle_time_text.hpp"
#include "sheet/sheet_paint.hpp"

namespace tesmara::sheet {

namespace {

constexpr double kPictureHeight = 72.0;  // mm
constexpr double kPixelsPerMm = 4.0;     // of the plot's scene inside its box
const QString kTick = QStringLiteral("☐");
const QColor kEdgeColour(40, 45, 50);

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString duration(double seconds) {
    return qt(check::durationText(seconds, Language::Chinese));
}

void pathPicture(Page& page, const SetupSheet& sheet, const QRectF& box) {
    QPainter& painter = page.painter();
    const double mm = box.height() / page.rect(0, 0, 1, 1).height();
    const double width = box.width() / box.height() * mm * kPixelsPerMm;
    const double height = mm * kPixelsPerMm;
    check::PlotScene scene = check::buildScene(sheet.result, width, height,
                                               check::cutFrame(sheet.result), Language::Chinese);
    // The views' own captions only: the sheet gives the extents and the time beside them.
    scene.labels.resize(std::min<std::size_t>(scene.labels.size(), 2));
    painter.save();
    painter.setClipRect(box);
    painter.translate(box.topLeft());
    painter.scale(box.width() / width, box.height() / height);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    paintScene(painter, scene);
    painter.restore();
}

void partPicture(Page& page, const SetupSheet& sheet, const QRectF& box) {
    QPainter& painter = page.painter();
    if (!sheet.part || sheet.part->width <= 0 || sheet.part->height <= 0) {
        page.setFont(9);
        painter.setPen(Qt::darkGray);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("没有模拟零件"));
        painter.setPen(Qt::black);
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(sheet.part->pixels.data()), sheet.part->width,
                       sheet.part->height, sheet.part->width * 4, QImage::Format_ARGB32);
    QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, image);
    // The stock's twelve edges, so that what was cut away reads against the block.
    const auto& corners = sheet.part->corners;
    if (corners.size() != 8) {
        return;
    }
    const double scale = target.width() / image.width();
    const auto at = [&](int corner) {
        const auto [x, y] = corners[static_cast<std::size_t>(corner)];
        return target.topLeft() + QPointF(x * scale, y * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEdgeColour, 0.15 * page.rect(0, 0, 1, 1).width()));
    for (int corner = 0; corner < 8; ++corner) {
        for (const int axis : {1, 2, 4}) {
            if ((corner & axis) == 0) {
                painter.drawLine(at(corner), at(corner | axis));
            }
        }
    }
    painter.restore();
}

}  // namespace

QString mmText(double value) {
    return qt(check::formatShort(value, 3));
}

void titleSection(Page& page, const SetupSheet& sheet) {
    page.setFont(20, true);
    page.text(0, 0, page.width(), 11, QStringLiteral("工艺单"));
    page.setFont(10);
    page.text(0, 0, page.width(), 5.5, QStringLiteral("日期：%1").arg(qt(sheet.date)),
              Qt::AlignRight | Qt::AlignVCenter);
    page.text(0, 5.5, page.width(), 5.5, QStringLiteral("工件：%1").arg(qt(sheet.jobName)),
              Qt::AlignRight | Qt::AlignVCenter);
    page.advance(12);
    page.painter().setPen(QPen(Qt::black, 0.6 * page.rect(0, 0, 1, 1).width()));
    page.painter().drawLine(page.rect(0, page.y(), 0, 0).topLeft(),
                            page.rect(page.width(), page.y(), 0, 0).topLeft());
    page.painter().setPen(Qt::black);
    page.advance(2);
}

void summarySection(Page& page, const SetupSheet& sheet) {
    // Without a cycle time (see cycleTimeKnown) the time at F is no figure either.
    const QString unknown = sheet.result.summary.endless
                                ? QStringLiteral("未知：程序不会结束")
                                : QStringLiteral("未知：有进给为 0 的切削移动");
    const QString time = sheet.time ? QStringLiteral("约 %1（%2）")
                                          .arg(duration(sheet.time->total()),
                                               qt(cycleTimeParts(*sheet.time, Language::Chinese)))
                                    : unknown;
    const QString machine = sheet.machineSource.empty()
                                ? QStringLiteral("默认（常见小型立式加工中心）")
                                : qt(sheet.machineSource);
    const std::vector<QStringList> rows = {
        {QStringLiteral("工件坐标系"),
         sheet.workOffset.empty() ? QStringLiteral("程序没有移动") : qt(sheet.workOffset)},
        {QStringLiteral("安全高度"), sheet.safeHeight
                                         ? QStringLiteral("Z%1").arg(mmText(*sheet.safeHeight))
                                         : QStringLiteral("—")},
        {QStringLiteral("加工时间"), time},
        {QStringLiteral("按 F 进给时间"),
         sheet.time ? QStringLiteral("约 %1（不计加减速和换刀）").arg(duration(sheet.feedTimeAtF))
                    : unknown},
        {QStringLiteral("机床参数"), machine},
    };
    page.advance(2);
    page.table({QStringLiteral("项目"), QStringLiteral("内容")}, {32, 0}, rows);
}

void programSection(Page& page, const SetupSheet& sheet) {
    page.heading(QStringLiteral("程序"));
    std::vector<QStringList> rows;
    for (const SheetProgram& p : sheet.programs) {
        QStringList tools;
        for (const int t : p.tools) {
            tools << QStringLiteral("T%1").arg(t);
        }
        rows.push_back({p.number != 0 ? QStringLiteral("O%1").arg(p.number) : QStringLiteral("—"),
                        p.main ? QStringLiteral("主程序") : QStringLiteral("子程序"),
                        QString::number(p.moves), qt(check::formatShort(p.feedLength, 1)),
                        tools.join(QStringLiteral("、"))});
    }
    page.table({QStringLiteral("程序号"), QStringLiteral("类别"), QStringLiteral("移动段数"),
                QStringLiteral("切削长度 mm"), QStringLiteral("使用刀具")},
               {24, 24, 26, 30, 0}, rows);
}

void toolSection(Page& page, const SetupSheet& sheet) {
    page.heading(QStringLiteral("刀具（按使用顺序）"));
    std::vector<QStringList> rows;
    int order = 0;
    for (const SheetTool& t : sheet.tools) {
        rows.push_back(
            {QString::number(++order), QStringLiteral("T%1").arg(t.number),
             t.diameter ? mmText(*t.diameter) : QStringLiteral("刀具表中没有"),
             t.radiusRegister ? QStringLiteral("D%1").arg(t.radiusRegister) : QStringLiteral("—"),
             t.lengthRegister ? QStringLiteral("H%1").arg(t.lengthRegister) : QStringLiteral("—"),
             t.deepestZ ? QStringLiteral("Z%1").arg(mmText(*t.deepestZ)) : QStringLiteral("—"),
             kTick});
    }
    if (rows.empty()) {
        rows.push_back({QString(), QStringLiteral("程序不换刀")});
    }
    page.table({QStringLiteral("序号"), QStringLiteral("刀号"), QStringLiteral("直径 mm"),
                QStringLiteral("半径补偿"), QStringLiteral("长度补偿"), QStringLiteral("最深"),
                QStringLiteral("已装")},
               {14, 20, 30, 26, 26, 30, 0}, rows);
}

double pictureHeight() {
    return kPictureHeight;
}

void pictureSection(Page& page, const SetupSheet& sheet, double height) {
    page.need(height + 16);
    page.heading(QStringLiteral("图形"));
    const double half = (page.width() - 4) / 2;
    page.setFont(9);
    page.text(0, page.y(), half, 5, QStringLiteral("刀具路径（上：俯视图，下：侧视图）"));
    page.text(half + 4, page.y(), half, 5, QStringLiteral("模拟零件"));
    page.advance(5.5);
    const QRectF left = page.rect(0, page.y(), half, height);
    const QRectF right = page.rect(half + 4, page.y(), half, height);
    pathPicture(page, sheet, left);
    partPicture(page, sheet, right);
    page.painter().setPen(QPen(Qt::gray, 0.2 * page.rect(0, 0, 1, 1).width()));
    page.painter().drawRect(left);
    page.painter().drawRect(right);
    page.painter().setPen(Qt::black);
    page.advance(height + 1);
}

void holeSection(Page& page, const SetupSheet& sheet) {
    if (sheet.holes.empty()) {
        return;
    }
    page.heading(QStringLiteral("孔位（共 %1 个，工件坐标）").arg(sheet.holes.size()));
    std::vector<QStringList> rows;
    int order = 0;
    for (const SheetHole& h : sheet.holes) {
        rows.push_back(
            {QString::number(++order), mmText(h.x), mmText(h.y),
             h.diameter ? mmText(*h.diameter) : QStringLiteral("—"),
             h.deepestZ ? QStringLiteral("Z%1").arg(mmText(*h.deepestZ)) : QStringLiteral("—"),
             kTick});
    }
    page.table({QStringLiteral("序号"), QStringLiteral("X"), QStringLiteral("Y"),
                QStringLiteral("直径 mm"), QStringLiteral("最深"), QStringLiteral("完成")},
               {14, 34, 34, 30, 34, 0}, rows);
}

void measurementSection(Page& page, const SetupSheet& sheet) {
    if (sheet.measurements.empty() && sheet.partNotes.empty()) {
        return;
    }
    page.heading(QStringLiteral("模拟零件测量（与表单比较）"));
    std::vector<QStringList> rows;
    for (const SheetMeasurement& m : sheet.measurements) {
        rows.push_back({qt(m.quantity), qt(m.where),
                        m.asked.empty() ? QStringLiteral("—") : qt(m.asked), qt(m.measured),
                        // Nothing asked, nothing to judge.
                        m.asked.empty() ? QStringLiteral("—")
                        : m.ok          ? QStringLiteral("符合")
                                        : QStringLiteral("不符")});
    }
    if (!rows.empty()) {
        page.table({QStringLiteral("项目"), QStringLiteral("位置"), QStringLiteral("要求 mm"),
                    QStringLiteral("模拟 mm"), QStringLiteral("结果")},
                   {50, 44, 24, 24, 0}, rows);
    }
    for (const std::string& note : sheet.partNotes) {
        page.need(6);
        page.setFont(9);
        page.painter().setPen(QColor(0xc0, 0, 0));
        page.text(0, page.y(), page.width(), 6, qt(note));
        page.advance(6);
    }
    page.painter().setPen(Qt::black);
}

void diagnosticSection(Page& page, const SetupSheet& sheet) {
    page.heading(QStringLiteral("程序检查"));
    page.setFont(9);
    if (sheet.diagnostics.empty()) {
        page.text(0, page.y(), page.width(), 6, QStringLiteral("没有错误和警告。"));
        page.advance(6);
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    for (const std::string& line : sheet.diagnostics) {
        const QString text = qt(line);
        const QRectF bounds =
            page.painter().boundingRect(page.rect(0, 0, page.width(), 100), flags, text);
        const double height = bounds.height() / page.rect(0, 0, 1, 1).height() + 1;
        page.need(height);
        page.setFont(9);
        page.painter().setPen(line.starts_with("错误") ? QColor(0xc0, 0, 0)
                                                       : QColor(0x90, 0x60, 0));
        page.text(0, page.y(), page.width(), height, text, flags);
        page.advance(height);
    }
    page.painter().setPen(Qt::black);
}

// As tall a box as the page has room for, down to one line, and "备注"
// beside it rather than over it when even that is too tall: the notes and
// the signature stay on the last page instead of taking one of their own.
double notesSection(Page& page) {
    constexpr double kHeading = 9.0;     // heading() with its rule
    constexpr double kSignature = 10.0;  // the gap and the signature line
    constexpr double kFullBox = 24.0;
    constexpr double kLeastBox = 7.0;
    constexpr double kBesideWidth = 14.0;
    const double room = page.room();
    double box = kFullBox;
    bool beside = false;
    if (room < kHeading + kFullBox + kSignature) {
        if (room >= kHeading + kLeastBox + kSignature) {
            box = room - kHeading - kSignature;
        } else if (room >= kLeastBox + kSignature) {
            beside = true;
            box = room - kSignature;
        }
    }
    const double needed = box + kSignature + (beside ? 0.0 : kHeading);
    const double lacking = std::max(0.0, std::min(needed, kLeastBox + kSignature) - room);
    page.need(needed);
    double left = 0.0;
    if (beside) {
        page.setFont(11, true);
        page.text(0, page.y(), kBesideWidth, kLeastBox, QStringLiteral("备注"));
        left = kBesideWidth;
    } else {
        page.heading(QStringLiteral("备注"));
    }
    QPainter& painter = page.painter();
    const double unit = page.rect(0, 0, 1, 1).width();
    painter.setPen(QPen(Qt::gray, 0.2 * unit));
    painter.drawRect(page.rect(left, page.y(), page.width() - left, box));
    painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 0.15 * unit, Qt::DotLine));
    for (double y = 7.0; y < box; y += 7.0) {
        painter.drawLine(page.rect(left + 2, page.y() + y, 0, 0).topLeft(),
                         page.rect(page.width() - 2, page.y() + y, 0, 0).topLeft());
    }
    painter.setPen(Qt::black);
    page.advance(box + 3);
    page.setFont(10);
    page.text(0, page.y(), page.width(), 7,
              QStringLiteral("操作者：__________    日期：__________    检验：__________"));
    page.advance(7);
    return lacking;
}

}  // namespace tesmara::sheet
