/*
 * Drives a slider over the executed blocks of a timeline, where the slider, the step buttons, the
 * keys and the play timer all move the position only through setPosition. setPosition clamps the
 * block, ignores a repeat, refreshes the two labels through showPosition and emits
 * positionChanged. Play either jumps straight to the last block or starts a timer whose ticks
 * advance a clock in the machine's seconds. The clock is resynchronised whenever the position
 * moved outside a tick. setTimeline pauses, swaps the shared timeline and re-ranges the slider;
 * every other method reads the timeline as it stands.
 */
#include "ui/timeline_bar.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "check/report.hpp"
#include "check/text/format.hpp"

namespace tesmara::ui {

namespace {

// Timer interval. With the paces below, a 1× tick advances the clock by 0.1 machine seconds and a
// 10× tick by 1 second.
constexpr int kTickMs = 100;
// The machine's seconds a tick plays at 1× and 10×; the third speed runs to
// the end. A run without the machine's time steps blocks instead.
constexpr double kSlowPace = 1.0;
constexpr double kFastPace = 10.0;

QString number(double v) {
    return QString::fromStdString(check::formatShort(v, 3));
}

// Any motion not listed here, including ones added later, shows as G0.
QString motionText(check::Motion motion) {
    switch (motion) {
        case check::Motion::Linear:
            return QStringLiteral("G1");
        case check::Motion::ArcCw:
            return QStringLiteral("G2");
        case check::Motion::ArcCcw:
            return QStringLiteral("G3");
        default:
            return QStringLiteral("G0");
    }
}

QString compensationText(const check::Modes& m) {
    switch (m.compensation) {
        case check::Compensation::Left:
            return QStringLiteral("G41");
        case check::Compensation::Right:
            return QStringLiteral("G42");
        default:
            return QStringLiteral("G40");
    }
}

}  // namespace

// Every child widget and the timer have the bar as parent. The constructor ends with
// setTimeline(nullptr), so a new bar starts disabled and shows the no-blocks text.
TimelineBar::TimelineBar(QWidget* parent)
    : QWidget(parent),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_back(new QToolButton(this)),
      m_play(new QToolButton(this)),
      m_forward(new QToolButton(this)),
      m_speed(new QComboBox(this)),
      m_where(new QLabel(this)),
      m_modes(new QLabel(this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("时间轴"));
    setFocusPolicy(Qt::StrongFocus);
    m_slider->setObjectName(QStringLiteral("时间轴滑块"));
    // A slider with the focus would take PgUp/PgDn as its own page step (a
    // twentieth of the run); the bar's keys stay the bar's after a click on it.
    m_slider->setFocusProxy(this);
    m_back->setText(QStringLiteral("◀"));
    m_back->setToolTip(tr("后退一段（←）"));
    m_play->setObjectName(QStringLiteral("按钮_播放"));
    m_forward->setText(QStringLiteral("▶"));
    m_forward->setToolTip(tr("前进一段（→）"));
    m_speed->addItems({tr("1×"), tr("10×"), tr("到结束")});
    m_speed->setObjectName(QStringLiteral("播放速度"));
    m_where->setObjectName(QStringLiteral("时间轴位置"));
    m_modes->setObjectName(QStringLiteral("模态"));
    m_modes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(m_back, 0, 0);
    grid->addWidget(m_play, 0, 1);
    grid->addWidget(m_forward, 0, 2);
    grid->addWidget(m_slider, 0, 3);
    grid->addWidget(m_speed, 0, 4);
    // The position and time are read whole; the modes take what is left.
    auto* status = new QHBoxLayout;
    status->addWidget(m_where);
    status->addWidget(m_modes, 1);
    m_modes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addLayout(status, 1, 0, 1, 5);
    grid->setColumnStretch(3, 1);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &TimelineBar::tick);
    // Dragging goes through setPosition like every other input, so the value is clamped and
    // positionChanged is emitted once per real change.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { setPosition(v); });
    connect(m_back, &QToolButton::clicked, this, [this] { setPosition(m_position - 1); });
    connect(m_forward, &QToolButton::clicked, this, [this] { setPosition(m_position + 1); });
    // A single button toggles play and pause; the text it shows is set by play() and pause().
    connect(m_play, &QToolButton::clicked, this, [this] { playing() ? pause() : play(); });
    setTimeline(nullptr);
}

void TimelineBar::setTimeline(std::shared_ptr<const Timeline> timeline, bool totalKnown) {
    // Pausing first keeps a running timer from ticking against the new timeline with a clock taken
    // from the old one.
    pause();
    m_timeline = std::move(timeline);
    m_totalKnown = totalKnown;
    const std::int64_t blocks = m_timeline ? m_timeline->blocks() : 0;
    setEnabled(blocks > 0);
    {
        // Blocked, so that changing the range does not emit valueChanged and call setPosition with
        // a value clamped to the new range before m_position is reset.
        const QSignalBlocker blocker(m_slider);
        m_slider->setRange(0, static_cast<int>(std::max<std::int64_t>(0, blocks - 1)));
        // The page step is a twentieth of the run, never below 1: 1000 blocks give 50, 10 blocks
        // give 1.
        m_slider->setPageStep(static_cast<int>(std::max<std::int64_t>(1, blocks / 20)));
    }
    // -1 matches no clamped block, so the next call never returns early and always redraws and
    // emits, even when the new position equals the old.
    m_position = -1;
    // The bar opens on the last block; an empty or null timeline gives 0.
    setPosition(std::max<std::int64_t>(0, blocks - 1));
}

void TimelineBar::setPosition(std::int64_t block) {
    const std::int64_t last = m_timeline ? m_timeline->blocks() - 1 : 0;
    // With no blocks, last is -1 or 0; the max keeps the range at [0, 0], so the position is then
    // always 0.
    block = std::clamp<std::int64_t>(block, 0, std::max<std::int64_t>(0, last));
    // An unchanged position neither redraws nor emits, which also ends any loop through the
    // slider.
    if (block == m_position) {
        return;
    }
    m_position = block;
    showPosition();
    emit positionChanged(block);
}

void TimelineBar::showPosition() {
    {
        // The slider is moved to match without echoing valueChanged back into setPosition.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(static_cast<int>(m_position));
    }
    if (!m_timeline || m_timeline->blocks() == 0) {
        m_where->setText(tr("没有可播放的程序段"));
        m_modes->clear();
        m_modes->setToolTip({});
        return;
    }
    // Untimed runs show only the block count, for example "第 3 / 40 段".
    if (m_timeline->timed()) {
        const auto time = [](double seconds) {
            return QString::fromStdString(check::durationText(seconds, Language::Chinese));
        };
        // A run cut off at the block limit has no end, so no total time: the
        // summary says "未知" too.
        const bool ends = m_totalKnown && m_timeline->endReason() != check::EndReason::BlockLimit;
        m_where->setText(tr("第 %1 / %2 段 · %3 / %4")
                             .arg(m_position + 1)
                             .arg(m_timeline->blocks())
                             .arg(time(m_timeline->secondsAt(m_position)),
                                  ends ? time(m_timeline->secondsAt(m_timeline->blocks() - 1))
                                       : tr("总时间未知")));
    } else {
        m_where->setText(tr("第 %1 / %2 段").arg(m_position + 1).arg(m_timeline->blocks()));
    }
    m_modes->setText(modesText());
    m_modes->setToolTip(m_modes->text());
}

bool TimelineBar::playing() const {
    return m_timer->isActive();
}

void TimelineBar::play() {
    if (!m_timeline || m_timeline->blocks() == 0) {
        return;
    }
    // Index 2 is the "到结束" entry: it moves straight to the last block and never starts the timer.
    if (m_speed->currentIndex() == 2) {
        setPosition(m_timeline->blocks() - 1);
        return;
    }
    // Play from the last block starts over at the first.
    if (m_position >= m_timeline->blocks() - 1) {
        setPosition(0);
    }
    // The clock starts at the current block's time, so playback continues from where the operator
    // stands.
    m_clock = m_timeline->secondsAt(m_position);
    m_clockBlock = m_position;
    m_timer->start();
    m_play->setText(tr("暂停"));
}

void TimelineBar::pause() {
    m_timer->stop();
    m_play->setText(tr("播放"));
}

// The clock runs at the machine's pace: a long cut holds its block as long
// as the machine takes, a run of macro statements passes in one tick. A
// position the operator chose meanwhile sets the clock anew.
void TimelineBar::tick() {
    // A tick with no timeline only stops the timer.
    if (!m_timeline) {
        pause();
        return;
    }
    const double pace = m_speed->currentIndex() == 1 ? kFastPace : kSlowPace;
    if (!m_timeline->timed()) {
        // Without times, each tick steps 1 block at 1× or 10 blocks at 10×, clamped at the end by
        // setPosition.
        setPosition(m_position + static_cast<std::int64_t>(pace));
    } else {
        // The operator moved the bar since the last tick, so the clock restarts from that block's
        // time rather than jumping back.
        if (m_position != m_clockBlock) {
            m_clock = m_timeline->secondsAt(m_position);
        }
        m_clock += pace * kTickMs / 1000.0;
        // The max means a tick never moves the bar backwards; a block longer than one tick holds
        // until the clock passes it.
        setPosition(std::max(m_position, m_timeline->blockAtSeconds(m_clock)));
        // Recording the block the tick reached lets the next tick tell a tick's move from the
        // operator's.
        m_clockBlock = m_position;
    }
    // Reaching the last block by any path, including a 10-block step, stops playback.
    if (m_position >= m_timeline->blocks() - 1) {
        pause();
    }
}

void TimelineBar::lineForward() {
    if (!m_timeline) {
        return;
    }
    const int line = m_timeline->lineAt(m_position);
    for (std::int64_t k = m_position + 1; k < m_timeline->blocks(); ++k) {
        if (m_timeline->lineAt(k) > line) {
            setPosition(k);
            return;
        }
    }
    setPosition(m_timeline->blocks() - 1);
}

void TimelineBar::lineBack() {
    if (!m_timeline) {
        return;
    }
    const int line = m_timeline->lineAt(m_position);
    // Finds the nearest earlier block from a smaller line, which is the last block of that earlier
    // line, not its first.
    for (std::int64_t k = m_position - 1; k >= 0; --k) {
        if (m_timeline->lineAt(k) < line) {
            setPosition(k);
            return;
        }
    }
    setPosition(0);
}

void TimelineBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            setPosition(m_position - 1);
            break;
        case Qt::Key_Right:
            setPosition(m_position + 1);
            break;
        case Qt::Key_PageUp:
            lineBack();
            break;
        case Qt::Key_PageDown:
            lineForward();
            break;
        case Qt::Key_Home:
            setPosition(0);
            break;
        case Qt::Key_End:
            setPosition(m_timeline ? m_timeline->blocks() - 1 : 0);
            break;
        // Other keys go to QWidget and are not accepted here, so parents can still see them.
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

QString TimelineBar::modesText() const {
    // Empty when no timeline is set.
    return m_timeline ? modesText(m_timeline->modesAt(m_position)) : QString();
}

QString TimelineBar::modesText(const check::Modes& m) {
    // Motion, distance mode and compensation are always shown. G52 appears only for a nonzero
    // shift and G16 only in polar mode, with its pole written from the shift's X and Y. F, S, T, D
    // and H are always shown last.
    QStringList words{motionText(m.motion),
                      m.absolute ? QStringLiteral("G90") : QStringLiteral("G91"),
                      compensationText(m)};
    if (m.shift.x != 0.0 || m.shift.y != 0.0 || m.shift.z != 0.0) {
        words << QStringLiteral("G52 X%1 Y%2").arg(number(m.shift.x), number(m.shift.y));
    }
    if (m.polar) {
        words << tr("G16 极点 X%1 Y%2").arg(number(m.shift.x), number(m.shift.y));
    }
    words << QStringLiteral("F%1").arg(number(m.feed)) << QStringLiteral("S%1").arg(number(m.speed))
          << QStringLiteral("T%1").arg(m.tool) << QStringLiteral("D%1").arg(m.compensationRegister)
          << QStringLiteral("H%1").arg(m.lengthRegister);
    return words.join(QLatin1Char(' '));
}

}  // namespace tesmara::ui
