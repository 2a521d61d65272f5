#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

namespace tesmara::sheet {

// The running page of a sheet: lengths in mm from the top left corner of the
// printable area, a cursor that moves down as sections are added, and a new
// page, with its footer, when the next piece does not fit.
class Page {
public:
    Page(QPagedPaintDevice& device, QString footer);
    ~Page();

    QPainter& painter() { return m_painter; }
    double width() const { return m_width; }
    double y() const { return m_y; }
    int number() const { return m_number; }
    void advance(double mm) { m_y += mm; }
    // What is left of this page below the cursor, above the footer.
    double room() const;
    // Starts a new page unless `mm` still fits below the cursor.
    void need(double mm);

    QRectF rect(double x, double y, double width, double height) const;
    void setFont(double points, bool bold = false);
    void text(double x, double y, double width, double height, const QString& text,
              int flags = Qt::AlignLeft | Qt::AlignVCenter);
    // A section's heading with a rule under it.
    void heading(const QString& title);
    // A table with a shaded header row, repeated on every page it runs onto;
    // `widths` in mm, the last column takes the rest of the width.
    void table(const QStringList& headers, const std::vector<double>& widths,
               const std::vector<QStringList>& rows);

private:
    void footer();

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QString m_footer;
    QStringList m_families;
    double m_scale = 1.0;  // device pixels per mm
    double m_width = 0.0;
    double m_height = 0.0;
    double m_y = 0.0;
    int m_number = 1;
};

}  // namespace tesmara::sheet
