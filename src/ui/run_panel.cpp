#include "ui/run_panel.hpp"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "machine/cycle_time_text.hpp"
#include "playback/run_recording.hpp"
#include "sim/report.hpp"
#include "ui/part_view.hpp"
#include "ui/path_view.hpp"
#include "ui/program_box.hpp"
#include "ui/section_view.hpp"
#include "ui/timeline_bar.hpp"
#include "ui/variables_table.hpp"

namespace tesmara::ui {

namespace {

// Lines of text the list of measurements and faults shows before it scrolls:
// a summary and a few faults, each of which may wrap to a second line.
constexpr int kMeasurementLines = 6;
constexpr QColor kFailColour{190, 0, 0};
constexpr QColor kPassColour{0, 120, 40};
// The holder drawn above a cutter of the table, in cutter diameters.
constexpr double kFluteLength = 3.0;
constexpr double kHolderWidth = 1.6;
constexpr double kHolderLength = 2.0;

}  // namespace

struct RunPanel::PartJob {
    std::uint64_t generation = 0;
    std::atomic<bool> cancel{false};
};

RunPanel::RunPanel(QWidget* parent, PathView* path)
    : QWidget(parent),
      m_path(path),
      m_partPage(new QWidget(parent)),
      m_part(new PartView(m_partPage)),
      m_measurements(new QListWidget(m_partPage)),
      m_section(new SectionView(parent)),
      m_variables(new VariablesTable(parent)),
      m_bar(new TimelineBar(this)),
      m_buttons(new QWidget(parent)),
      m_toLine(new QPushButton(tr("运行到此行"), m_buttons)),
      m_toError(new QPushButton(tr("运行到报错处"), m_buttons)),
      m_status(new QLabel(this)) {
    m_pool.setMaxThreadCount(1);
    auto* page = new QVBoxLayout(m_partPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_part, 1);
    page->addWidget(m_measurements);
    m_measurements->setObjectName(QStringLiteral("测量结果"));
    m_measurements->setWordWrap(true);
    m_measurements->setFixedHeight(m_measurements->fontMetrics().lineSpacing() * kMeasurementLines +
                                   2 * m_measurements->frameWidth());
    m_measurements->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_measurements, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runToFault(m_measurements->row(item)); });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(m_bar, 0, 0);
    grid->addWidget(m_status, 1, 0);
    // Beside the tabs, where they leave room: the views keep their height.
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 2);
    buttons->addWidget(m_toLine);
    buttons->addWidget(m_toError);
    m_toLine->setObjectName(QStringLiteral("按钮_运行到此行"));
    m_toError->setObjectName(QStringLiteral("按钮_运行到报错处"));
    m_status->setObjectName(QStringLiteral("运行状态"));
    m_status->hide();
    connect(m_bar, &TimelineBar::positionChanged, this, &RunPanel::showBlock);
    connect(m_toLine, &QPushButton::clicked, this, [this] { runToLine(chosenLine()); });
    connect(m_toError, &QPushButton::clicked, this, &RunPanel::runToError);
    connect(m_part, &PartView::blockPicked, this, [this](qint64 block) {
        if (m_check != nullptr && m_check->run && block >= 0) {
            emit lineShown(m_check->run->timeline.lineAt(block));
        }
    });
    showRun(nullptr);
}

RunPanel::~RunPanel() {
    for (const std::shared_ptr<PartJob>& job : {m_cut, m_job}) {
        if (job) {
            job->cancel = true;
        }
    }
    m_pool.waitForDone();
}

void RunPanel::setLineBoxes(QPlainTextEdit* program, QPlainTextEdit* subprogram) {
    m_programBox = program;
    m_subprogramBox = subprogram;
    for (QPlainTextEdit* box : {program, subprogram}) {
        if (box != nullptr) {
            connect(box, &QPlainTextEdit::cursorPositionChanged, this,
                    [this, box] { m_subprogramLast = box == m_subprogramBox; });
        }
    }
}

void RunPanel::showRun(const SlotCheck* check) {
    m_check = check;
    const bool played = check != nullptr && check->run != nullptr;
    m_toLine->setEnabled(played);
    m_toError->setEnabled(played && check->result.hasError());
    setStatus({});
    for (const std::shared_ptr<PartJob>& job : {m_cut, m_job}) {
        if (job) {
            job->cancel = true;
        }
    }
    m_cut.reset();
    m_job.reset();
    ++m_cutGeneration;
    ++m_generation;
    m_partPending = false;
    m_slotPart.reset();
    showMeasurements();
    m_part->setField({});
    m_part->setTool(std::nullopt);
    m_part->setMarks({});
    m_section->setField({});
    m_part->setHint(check == nullptr ? tr("按“生成程序”后，这里显示加工后的工件")
                    : played         ? tr("正在模拟工件……")
                                     : tr("没有可显示的工件"));
    if (!played) {
        m_variables->showAt(nullptr, 0, 0);
        m_path->setProgress(std::nullopt, std::nullopt, 0.0);
    }
    // A new run starts at its end without taking the program's selection.
    m_quiet = true;
    m_bar->setTimeline(
        played ? std::shared_ptr<const Timeline>(check->run, &check->run->timeline) : nullptr,
        played && cycleTimeKnown(check->result));
    m_quiet = false;
    if (played) {
        startCut();
    }
}

// The part is cut beside the window, after the check has been shown.
void RunPanel::startCut() {
    auto job = std::make_shared<PartJob>();
    job->generation = m_cutGeneration;
    m_cut = job;
    std::shared_ptr<const RunRecording> run = m_check->run;
    m_pool.start([this, job, run] {
        auto sketch = std::make_shared<const SlotPart>(sketchSlotPart(*run, job->cancel));
        if (job->cancel) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, job, sketch] { sketchDone(job->generation, sketch); },
            Qt::QueuedConnection);
        auto part = std::make_shared<const SlotPart>(cutSlotPart(*run, job->cancel));
        if (job->cancel) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, job, part] { cutDone(job->generation, part); }, Qt::QueuedConnection);
    });
}

// Shown until the part itself is cut, without measurements.
void RunPanel::sketchDone(std::uint64_t generation, std::shared_ptr<const SlotPart> sketch) {
    if (generation != m_cutGeneration || !m_cut || !sketch->history) {
        return;
    }
    m_slotPart = std::move(sketch);
    // At the run's end, where a new run is shown, the sketch is its finished
    // part: no job that would wait behind the cut.
    const std::shared_ptr<const Timeline>& timeline = m_bar->timeline();
    if (timeline && m_bar->position() == timeline->blocks() - 1) {
        m_section->setField(m_slotPart->history->finished());
        m_part->setField(m_slotPart->history->finished());
        return;
    }
    requestPart(m_bar->position());
}

void RunPanel::cutDone(std::uint64_t generation, std::shared_ptr<const SlotPart> part) {
    if (generation != m_cutGeneration) {
        return;
    }
    m_cut.reset();
    m_slotPart = std::move(part);
    showMeasurements();
    if (!m_slotPart->history) {
        m_part->setHint(tr("没有切到材料，没有可显示的工件"));
        return;
    }
    if (const auto last = m_slotPart->history->cutShort()) {
        setStatus(tr("模拟到第 %1 段为止").arg(*last + 1));
    }
    requestPart(m_bar->position());
}

// Shown only while there is something to say, so that it takes no room.
void RunPanel::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

// The faults first, numbered as the part marks them, each naming its line;
// then the measurements.
void RunPanel::showMeasurements() {
    m_measurements->clear();
    std::vector<check::Point3> marks;
    if (m_slotPart && m_slotPart->history && m_check != nullptr) {
        const render::PartField& part = m_slotPart->history->finished();
        for (const sim::Fault& f : m_slotPart->history->faults()) {
            marks.push_back({f.x, f.y, part.field->heightAt(f.x, f.y)});
            auto* item = new QListWidgetItem(
                tr("✖ %1. %2：%3")
                    .arg(marks.size())
                    .arg(lineName(f.line, m_check->slotLines),
                         QString::fromStdString(sim::faultWhereText(f, Language::Chinese))),
                m_measurements);
            item->setForeground(kFailColour);
            item->setToolTip(tr("单击：运行到这一段，并选中这一行"));
        }
    }
    m_part->setMarks(std::move(marks));
    if (m_slotPart && m_slotPart->history) {
        const PartHistory& history = *m_slotPart->history;
        for (const int tool : history.standInTools()) {
            new QListWidgetItem(tr("注：%1").arg(QString::fromStdString(sim::nominalToolText(
                                    tool, history.standInDiameter(), Language::Chinese))),
                                m_measurements);
        }
    }
    if (m_slotPart) {
        for (const MeasurementLine& m : m_slotPart->measurements) {
            auto* item = new QListWidgetItem((m.ok ? QStringLiteral("✔ ") : QStringLiteral("✖ ")) +
                                                 QString::fromStdString(m.text),
                                             m_measurements);
            item->setForeground(m.ok ? kPassColour : kFailColour);
            item->setToolTip(item->text());
        }
    }
    m_measurements->setVisible(m_measurements->count() > 0);
}

void RunPanel::runToFault(int row) {
    if (m_check == nullptr || !m_check->run || !m_slotPart || !m_slotPart->history || row < 0) {
        return;
    }
    const std::vector<sim::Fault>& faults = m_slotPart->history->faults();
    if (static_cast<std::size_t>(row) >= faults.size()) {
        return;
    }
    const sim::Fault& f = faults[static_cast<std::size_t>(row)];
    setStatus({});
    m_bar->setPosition(f.block);
    emit lineShown(f.line);
}

void RunPanel::showBlock(std::int64_t block) {
    if (m_check == nullptr || !m_check->run) {
        return;
    }
    const Timeline& t = m_check->run->timeline;
    const MoveTape& moves = *m_check->run->moves;
    const std::int64_t last = t.blocks() - 1;
    // At the end the path is drawn as it always is.
    const std::optional<check::Point3> tool = moves.toolAt(block);
    const int toolNumber = t.modesAt(block).tool;
    const double diameter = m_check->result.tools.diameter(toolNumber).value_or(0.0);
    m_path->setProgress(block < last ? std::optional(moves.movesUpTo(block)) : std::nullopt, tool,
                        diameter);
    if (tool && diameter > 0.0) {
        m_part->setTool(ToolPose{*tool, diameter, kFluteLength * diameter, kHolderWidth * diameter,
                                 kHolderLength * diameter});
    } else {
        m_part->setTool(std::nullopt);
    }
    m_variables->showAt(&t, block, m_check->slotLines);
    requestPart(block);
    if (const int line = t.lineAt(block); line > 0 && !m_quiet) {
        emit lineShown(line);
    }
}

// One part at a time is made; a newer block cancels the one being made.
void RunPanel::requestPart(std::int64_t block) {
    if (!m_slotPart || !m_slotPart->history) {
        return;
    }
    if (m_job) {
        m_job->cancel = true;
    }
    auto job = std::make_shared<PartJob>();
    job->generation = ++m_generation;
    m_job = job;
    m_partPending = true;
    std::shared_ptr<const PartHistory> history = m_slotPart->history;
    m_pool.start([this, job, history, block] {
        render::PartField field = history->fieldAt(block, job->cancel);
        if (job->cancel) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, job, field = std::move(field)] { partDone(job->generation, field); },
            Qt::QueuedConnection);
    });
}

void RunPanel::partDone(std::uint64_t generation, render::PartField field) {
    if (generation != m_generation) {
        return;
    }
    m_partPending = false;
    m_job.reset();
    m_section->setField(field);
    m_part->setField(std::move(field));
}

void RunPanel::waitForPart() {
    while (partPending()) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
    m_part->waitForFrames();
}

int RunPanel::chosenLine() const {
    QPlainTextEdit* box = m_subprogramLast ? m_subprogramBox : m_programBox;
    if (box == nullptr || m_check == nullptr) {
        return 0;
    }
    const QTextCursor cursor = box->textCursor();
    const int line = lineAtPosition(box, cursor.selectionStart());
    return box == m_subprogramBox ? line + m_check->slotLines : line;
}

void RunPanel::runToLine(int line) {
    if (m_check == nullptr || !m_check->run || line <= 0) {
        return;
    }
    const Timeline& t = m_check->run->timeline;
    const std::optional<std::int64_t> next = t.nextBlockOfLine(line, m_bar->position());
    if (next) {
        setStatus({});
        m_bar->setPosition(*next);
        return;
    }
    // Past its last run: from the start again, as the operator asked for it.
    const std::optional<std::int64_t> first = t.nextBlockOfLine(line, -1);
    if (first && *first != m_bar->position()) {
        setStatus(tr("从头再找到这一行"));
        m_bar->setPosition(*first);
    } else if (!first) {
        setStatus(tr("%1 没有执行过").arg(lineName(line, m_check->slotLines)));
    }
}

void RunPanel::runToError() {
    if (m_check == nullptr || !m_check->run) {
        return;
    }
    for (const check::Diagnostic& d : m_check->result.diagnostics) {
        if (d.severity == check::Severity::Error) {
            const std::optional<std::int64_t> at =
                m_check->run->timeline.nextBlockOfLine(d.line, -1);
            m_bar->setPosition(at.value_or(m_check->run->timeline.blocks() - 1));
            setStatus(tr("报错：%1").arg(lineName(d.line, m_check->slotLines)));
            return;
        }
    }
}

QTabWidget* addRunTabs(QWidget* parent, PathView* path, RunPanel* run) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("视图"));
    tabs->setDocumentMode(true);
    tabs->addTab(path, RunPanel::tr("路径"));
    tabs->addTab(run->partPage(), RunPanel::tr("工件"));
    tabs->addTab(run->sectionView(), RunPanel::tr("剖面"));
    tabs->addTab(run->variablesTable(), RunPanel::tr("变量"));
    tabs->setCornerWidget(run->runButtons(), Qt::TopRightCorner);
    return tabs;
}

}  // namespace tesmara::ui
