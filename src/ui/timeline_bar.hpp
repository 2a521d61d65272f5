#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "check/check.hpp"
#include "playback/timeline.hpp"

class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace tesmara::ui {

// The slider over every executed block of a run, with play at the machine's
// pace (1×, 10×) or to the end, stepping and keys: ←/→ one block, PgUp/PgDn
// one line of the program, Home/End. Under it the modes at the block in one
// line.
class TimelineBar : public QWidget {
    Q_OBJECT

public:
    explicit TimelineBar(QWidget* parent);

    // nullptr: no run to show. `totalKnown`: the run has a cycle time to
    // show as the total (see cycleTimeKnown); a run cut off at the block
    // limit never has one.
    void setTimeline(std::shared_ptr<const Timeline> timeline, bool totalKnown = true);
    const std::shared_ptr<const Timeline>& timeline() const { return m_timeline; }
    std::int64_t position() const { return m_position; }
    void setPosition(std::int64_t block);
    bool playing() const;
    void play();
    void pause();
    // One line of the program on or back: the next block from a later line,
    // the last block before from an earlier one.
    void lineForward();
    void lineBack();
    QString modesText() const;
    // The modes at a block as the bar shows them.
    static QString modesText(const check::Modes& modes);

signals:
    void positionChanged(qint64 block);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();
    void showPosition();

    std::shared_ptr<const Timeline> m_timeline;
    bool m_totalKnown = true;
    std::int64_t m_position = 0;
    QSlider* m_slider = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_forward = nullptr;
    QComboBox* m_speed = nullptr;
    QLabel* m_where = nullptr;
    QLabel* m_modes = nullptr;
    QTimer* m_timer = nullptr;
    double m_clock = 0.0;           // the machine's seconds while playing
    std::int64_t m_clockBlock = 0;  // the position the clock was last set to
};

}  // namespace tesmara::ui
