#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "check/plot.hpp"
#include "ui/path_drawing.hpp"

class QPainter;

namespace tesmara::ui {

// The top and side views of a checked program, drawn as `tesmara-cli plot`
// draws them but fitted to the cut. The scene is built when the result
// changes, and after a resize before the next paint; one of many moves is
// built beside the window, which shows the last picture until it is ready.
class PathView : public QWidget {
    Q_OBJECT

public:
    explicit PathView(QWidget* parent);
    ~PathView() override;

    // Nothing to draw (no program yet) shows `hint` instead.
    void showResult(std::shared_ptr<const check::CheckResult> result);
    // The drawing shown is the one of the result and the size: none is being built.
    bool isDrawn() const { return m_job == nullptr && !m_sceneStale; }
    void setHint(const QString& hint);
    // The moves of one source line are drawn over the rest, with the tool at
    // the end of its first move when the tool table knows it; 0 for none.
    void highlightLine(int line);

    // The hole list's centres in work coordinates, in list order (nothing for
    // a hole whose coordinates are not numbers); the chosen one is ringed.
    void setHoleMarks(std::vector<std::optional<QPointF>> centres, int chosen);
    int chosenHole() const { return m_chosenHole; }

    // Played up to move `moves` of the run: the moves before it are drawn
    // bright over the faded rest, the tool (0: unknown diameter) where it
    // stands; nullopt draws all alike.
    void setProgress(std::optional<std::int64_t> moves, std::optional<check::Point3> tool,
                     double toolDiameter);
    std::optional<std::int64_t> progress() const { return m_progress; }

    const check::PlotScene& scene() const { return m_scene; }
    const std::vector<PathPolyline>& polylines() const { return m_polylines; }
    // The top view's caption: its name and what its marks stand for, only
    // those drawn.
    QString topCaption() const;
    const QString& hint() const { return m_hint; }
    int highlightedLine() const { return m_highlight; }
    // Where the last clicked move lies in X and Y (work coordinates): the
    // centre of an arc, the end of a line.
    std::optional<QPointF> chosenPlace() const { return m_chosenPlace; }
    // The scale bars' lengths in mm (top view X, side view Z); 0 without a drawing.
    double scaleBarLength() const { return m_scaleBar; }
    double depthBarLength() const { return m_depthBar; }
    // The bars' labels (top view, side view) in the view's font: above the
    // bar's end, or beside it where the view is too low for that, never up
    // into the caption over the view.
    struct ScaleLabel {
        QPointF at;  // the text's baseline
        QString text;
        QRectF box;
    };
    std::array<ScaleLabel, 2> scaleLabels() const;

signals:
    // A click on or near a move: the source line it came from.
    void moveChosen(int line);
    // A click on or near a centre of the hole list: its index.
    void holeChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct DrawingJob {
        std::atomic<bool> cancel{false};
    };

    void rebuild();
    void startDrawing();
    void install(PathDrawing drawing);
    int lineNear(const QPointF& point) const;
    std::optional<QPointF> placeOfMove(const QPointF& point, int line) const;
    std::optional<QPointF> holePixel(std::size_t index) const;
    int holeNear(const QPointF& point) const;
    void renderPicture();
    void paintCaptions(QPainter& painter) const;
    struct BarEnds {
        QPointF a, b, c, d;
    };
    BarEnds barEnds() const;
    void paintScaleBars(QPainter& painter) const;
    void paintTool(QPainter& painter) const;
    void paintProgress(QPainter& painter) const;

    std::shared_ptr<const check::CheckResult> m_result;
    check::PlotScene m_scene;
    std::vector<PathPolyline> m_polylines;  // one per stroke, to pick and highlight
    QImage m_picture;                       // everything but the highlight
    std::shared_ptr<DrawingJob> m_job;      // the drawing being built beside
    bool m_sceneStale = false;
    bool m_pictureStale = true;
    QString m_hint;
    int m_highlight = 0;
    std::vector<std::optional<QPointF>> m_holeCentres;
    int m_chosenHole = -1;
    std::optional<QPointF> m_chosenPlace;
    double m_scaleBar = 0.0;
    double m_depthBar = 0.0;
    std::optional<std::int64_t> m_progress;
    std::optional<check::Point3> m_progressTool;
    double m_progressToolDiameter = 0.0;
};

}  // namespace tesmara::ui
