/*
 * Builds the preview pane: a drawing with its run panel above, and tabs below for the summary, the
 * problems and, if added, the subprogram. showCheck shares one SlotCheck with the drawing and the
 * run panel, then rebuilds the summary and the problem list. The list shows field problems first,
 * given at once or found in the background and guarded by a generation counter, then the check's
 * diagnostics. Each kind is capped at kMostListed. A chosen row or move becomes a line, which
 * chooseLine sends either to the main program or to the subprogram according to slotLines.
 * fitNotes caps the tabs' height on every resize and stale change.
 */
#include "ui/preview_pane.hpp"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "check/report.hpp"
#include "check/text/format.hpp"
#include "machine/cycle_time_text.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"
#include "ui/path_view.hpp"
#include "ui/program_box.hpp"
#include "ui/run_panel.hpp"
#include "ui/timeline_bar.hpp"

namespace tesmara::ui {

namespace {

// Indices in m_notes: the constructor adds the summary and then the problems, and
// addSubprogramPage inserts the subprogram at 2.
constexpr int kSummaryTab = 0;
constexpr int kProblemsTab = 1;
constexpr int kSubprogramTab = 2;
constexpr QColor kErrorColour{190, 0, 0};
constexpr QColor kWarningColour{150, 90, 0};
// Set only on field-problem rows; diagnostic rows and count rows leave them unset, so their
// control reads empty.
constexpr int kFieldRole = Qt::UserRole + 1;  // a field problem's control
constexpr int kHoleRole = Qt::UserRole + 2;   // and its hole

QString qtString(const std::string& text) {
    return QString::fromStdString(text);
}

QString toolsText(const std::vector<int>& tools) {
    QStringList names;
    for (const int t : tools) {
        names << QStringLiteral("T%1").arg(t);
    }
    // Tools are joined with the Chinese enumeration comma, for example {3, 12} gives "T3、T12"; an
    // empty list gives a single placeholder word.
    return names.isEmpty() ? QStringLiteral("无") : names.join(QStringLiteral("、"));
}

QString countsText(const std::vector<check::Diagnostic>& diagnostics) {
    int errors = 0;
    for (const check::Diagnostic& d : diagnostics) {
        errors += d.severity == check::Severity::Error ? 1 : 0;
    }
    // Every diagnostic that is not an Error counts as a warning.
    const int warnings = static_cast<int>(diagnostics.size()) - errors;
    if (errors == 0 && warnings == 0) {
        return QStringLiteral("没有错误或警告");
    }
    return QStringLiteral("%1 个错误，%2 个警告").arg(errors).arg(warnings);
}

QString diagnosticText(const check::Diagnostic& d, int slotLines) {
    QString where = d.program != 0 ? QStringLiteral("O%1 ").arg(d.program) : QString();
    if (d.line > slotLines) {
        where = QStringLiteral("子程序 ") + where;
    }
    where += QStringLiteral("第 %1 行").arg(d.line > slotLines ? d.line - slotLines : d.line);
    if (d.column > 0) {
        where += QStringLiteral("第 %1 列").arg(d.column);
    }
    const QString severity =
        d.severity == check::Severity::Error ? QStringLiteral("错误") : QStringLiteral("警告");
    return severity + QStringLiteral("  ") + where + QStringLiteral("：") +
           qtString(check::renderMessage(d, Language::Chinese));
}

QString mm(double v) {
    return qtString(check::formatShort(v, 3));
}

QString circleText(const check::CircleCut& c) {
    QString text =
        QStringLiteral("X%1 Y%2：刀具 Ø%3 扫过 Ø%4–Ø%5")
            .arg(mm(c.x), mm(c.y), mm(c.toolDiameter), mm(c.innerDiameter), mm(c.outerDiameter));
    // The finished diameter appears only when finishedDiameter gives one; toolInside picks between
    // the hole label and the outer-circle label.
    if (const std::optional<double> finished = c.finishedDiameter()) {
        text += (c.toolInside ? QStringLiteral("，成孔 Ø") : QStringLiteral("，外圆 Ø")) +
                mm(*finished);
    }
    return text;
}

// The summary as tall as its text up to a few lines, then scrolling: a
// long one (many tools, many circles) must not squeeze the drawing.
class SummaryArea final : public QScrollArea {
public:
    SummaryArea(QLabel* summary, QWidget* parent) : QScrollArea(parent), m_summary(summary) {
        setObjectName(QStringLiteral("预览摘要区"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(summary);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // Measured on Chinese lines, whose font may stand taller than the
        // label's own, so that the last line shown is a whole one.
        static const QString kLines = QStringLiteral("汉\n汉\n汉\n汉\n汉\n汉");
        // Height of six lines: the most that is shown before scrolling.
        const int most =
            m_summary->fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, kLines).height();
        const int text = m_summary->heightForWidth(std::max(1, viewport()->width()));
        // The text's height at the current width, capped at six lines; the clamp at 0 covers
        // heightForWidth returning -1.
        return {QScrollArea::sizeHint().width(), std::min(std::max(text, 0), most)};
    }
    // With the Fixed vertical policy, this keeps the area exactly as tall as its hint.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        updateGeometry();  // another width wraps the text to another height
    }

private:
    QLabel* m_summary;
};

// True when a register has no radius or a used tool has no diameter in the table; showSummary then
// shows the tool-table button.
bool lacksToolData(const check::CheckResult& r) {
    const auto unknown = [&r](int tool) { return !r.tools.diameter(tool); };
    return !r.summary.registersWithoutRadius.empty() ||
           std::any_of(r.summary.toolsUsed.begin(), r.summary.toolsUsed.end(), unknown);
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent)
    : QWidget(parent),
      m_view(new PathView(this)),
      m_summary(new QLabel(this)),
      m_stale(new QLabel(this)),
      m_toolTable(new QPushButton(tr("刀具表…"), this)),
      m_diagnostics(new QListWidget(this)),
      m_notes(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    // Kept for fitNotes, which reads its spacing.
    m_layout = layout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    m_stale->setObjectName(QStringLiteral("预览已过时"));
    m_stale->setWordWrap(true);
    m_stale->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    m_stale->setText(tr("这是上次“生成程序”的程序；之后孔表或输入框已改动。"));
    m_stale->hide();
    layout->addWidget(m_stale);
    m_run = new RunPanel(this, m_view);
    m_views = addRunTabs(this, m_view, m_run);
    layout->addWidget(m_views, 1);
    layout->addWidget(m_run);
    // Lines from the run panel go through chooseLine, so they split between program and subprogram
    // the same way.
    connect(m_run, &RunPanel::lineShown, this, &PreviewPane::chooseLine);
    m_summary->setObjectName(QStringLiteral("预览摘要"));
    m_summaryArea = new SummaryArea(m_summary, this);
    auto* summaryPage = new QWidget;
    auto* summary = new QVBoxLayout(summaryPage);
    summary->setContentsMargins(2, 2, 2, 2);
    summary->addWidget(m_summaryArea, 1);
    summary->addWidget(m_toolTable, 0, Qt::AlignLeft);
    m_notes->setObjectName(QStringLiteral("预览信息"));
    m_notes->setDocumentMode(true);
    m_notes->addTab(summaryPage, tr("摘要"));
    m_notes->addTab(m_diagnostics, tr("问题"));
    layout->addWidget(m_notes);
    m_toolTable->setObjectName(QStringLiteral("按钮_预览刀具表"));
    connect(m_toolTable, &QPushButton::clicked, this, &PreviewPane::toolTableRequested);
    m_summary->setWordWrap(true);
    m_diagnostics->setWordWrap(true);
    // A move past slotLines lies in the subprogram; its X/Y place is also sent, when the drawing
    // has one.
    connect(m_view, &PathView::moveChosen, this, [this](int line) {
        chooseLine(line);
        if (m_check && line > m_check->slotLines && m_view->chosenPlace()) {
            emit subprogramMovePlaced(*m_view->chosenPlace());
        }
    });
    connect(m_view, &PathView::holeChosen, this, &PreviewPane::holeChosen);
    // Keyboard moves change the current row; clicking the row that is already current does not, so
    // itemClicked calls chooseRow too.
    connect(m_diagnostics, &QListWidget::currentRowChanged, this, &PreviewPane::chooseRow);
    connect(m_diagnostics, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseRow(m_diagnostics->row(item)); });
    // Only field rows carry a control, so this does nothing for diagnostics and count rows; a row
    // without a hole gives -1.
    const auto chooseField = [this](QListWidgetItem* item) {
        const QString control = item->data(kFieldRole).toString();
        if (!control.isEmpty()) {
            emit fieldChosen(control, item->data(kHoleRole).toInt());
        }
    };
    connect(m_diagnostics, &QListWidget::itemClicked, this, chooseField);
    connect(m_diagnostics, &QListWidget::itemActivated, this, chooseField);
    // Starts empty: the drawing shows its first hint, the summary is blank and the problems tab is
    // hidden.
    showCheck(std::nullopt);
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitNotes();
}

// The tabs under the drawing take at most what leaves it half the pane.
void PreviewPane::fitNotes() {
    constexpr int kLeast = 60;
    // Four layout gaps plus the 12 pixels of top and bottom margin.
    const int spacing = 4 * m_layout->spacing() + 12;
    const int tabBar = m_views->tabBar()->sizeHint().height();
    // For example, a pane 800 tall with a 100-pixel run panel, a 30-pixel tab bar, spacing 4 (28
    // in all) and the stale line hidden gives 400−100−30−28 = 242; the floor below is 60.
    const int rest = height() / 2 - m_run->sizeHint().height() - tabBar - spacing -
                     (m_stale->isHidden() ? 0 : m_stale->sizeHint().height());
    m_notes->setMaximumHeight(std::max(kLeast, rest));
}

void PreviewPane::addSubprogramPage() {
    m_subprogram = new QPlainTextEdit(this);
    m_subprogram->setObjectName(QStringLiteral("子程序框"));
    m_subprogram->setReadOnly(true);
    m_subprogram->setTabChangesFocus(true);
    m_subprogram->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Goes between the problems tab and the end, at kSubprogramTab.
    m_notes->insertTab(kSubprogramTab, m_subprogram, tr("子程序"));
    connect(this, &PreviewPane::subprogramLineChosen, this, &PreviewPane::selectSubprogramLine);
    // Both this and setOutputBox pass the current pair, either of which may be null, so the two
    // calls can come in either order.
    m_run->setLineBoxes(m_outputBox, m_subprogram);
}

void PreviewPane::setOutputBox(QPlainTextEdit* box) {
    m_outputBox = box;
    m_run->setLineBoxes(m_outputBox, m_subprogram);
}

void PreviewPane::showSubprogram(const QString& text) {
    // Does nothing before addSubprogramPage.
    if (m_subprogram != nullptr) {
        m_subprogram->setPlainText(text);
        // The tab is named after the text's first line, cut at \r or \n; "O1234\r\nG0…" gives the
        // title "子程序 O1234".
        const QString number = text.section(QLatin1Char('\r'), 0, 0).section('\n', 0, 0);
        m_notes->setTabText(kSubprogramTab,
                            number.isEmpty() ? tr("子程序") : tr("子程序 %1").arg(number));
    }
}

void PreviewPane::selectSubprogramLine(int line) {
    // Brings the subprogram tab to the front before selecting.
    m_notes->setCurrentWidget(m_subprogram);
    selectLines(m_subprogram, line, line);
}

void PreviewPane::setHoleMarks(std::vector<std::optional<QPointF>> centres, int chosen) {
    m_view->setHoleMarks(std::move(centres), chosen);
}

void FieldProblemItems::add(FieldProblemItem item, std::size_t most) {
    // Keeps the first `most` items and only counts the rest.
    if (items.size() < most) {
        items.push_back(std::move(item));
    } else {
        ++unlisted;
    }
}

void FieldProblemItems::add(FieldProblemItems more, std::size_t most) {
    for (FieldProblemItem& item : more.items) {
        add(std::move(item), most);
    }
    // The other list's own uncounted rest is added as it is.
    unlisted += more.unlisted;
}

void PreviewPane::setFieldProblems(FieldProblemItems items) {
    ++m_fieldGeneration;  // what is still being looked for belongs to older texts
    // Any work still running finds the generation changed and drops its result.
    m_fieldPending = false;
    m_fieldProblems = {};
    // Goes through add, so the kMostListed cap holds here too.
    m_fieldProblems.add(std::move(items), kMostListed);
    listDiagnostics();
}

void PreviewPane::addFieldProblemsLater(FieldWork work) {
    using Items = std::shared_ptr<FieldProblemItems>;
    m_fieldPending = true;
    runInBackground<Items>(
        this, [work = std::move(work)] { return std::make_shared<FieldProblemItems>(work()); },
        [this, generation = m_fieldGeneration](Items items) {
            if (generation != m_fieldGeneration) {
                return;
            }
            m_fieldPending = false;
            if (items == nullptr) {
                // This row has no control, so choosing it asks for no field.
                m_fieldProblems.items.push_back({QString(), tr("内存不足，孔表没有逐孔检查完")});
            } else {
                m_fieldProblems.add(std::move(*items), kMostListed);
            }
            listDiagnostics();
        });
}

void PreviewPane::showCheck(std::optional<SlotCheck> check) {
    // A check too large to hold shows the empty state, then replaces the hint.
    if (check && check->tooLarge) {
        showCheck(std::nullopt);
        m_view->setHint(tr("程序太大，内存不足，无法检查"));
        return;
    }
    // Moved into a shared pointer so that the drawing and the pane hold the same object.
    m_check = check ? std::make_shared<const SlotCheck>(std::move(*check)) : nullptr;
    m_view->setHint(m_check ? tr("程序里没有刀具移动") : tr("按“生成程序”后，这里显示刀具路径"));
    m_view->showResult(
        m_check ? std::shared_ptr<const check::CheckResult>(m_check, &m_check->result) : nullptr);
    showSummary();
    listDiagnostics();
    // Null when there is no check.
    m_run->showRun(m_check.get());
}

void PreviewPane::setStale(bool stale) {
    m_stale->setVisible(stale);
    fitNotes();
}

bool PreviewPane::isStale() const {
    return !m_stale->isHidden();
}

void PreviewPane::showRunning() {
    showCheck(std::nullopt);
    // Set after showCheck(nullopt), which would otherwise put back its own hint.
    m_view->setHint(tr("正在检查程序……"));
}

// What the tool leaves, or which tool data the drawing lacks.
QString PreviewPane::toolText() const {
    // Called only from showSummary, after m_check has been found non-null.
    const check::CheckResult& r = m_check->result;
    constexpr std::size_t kShown = 4;
    QString text;
    // At most four circles are listed, then the total; seven circles give four lines and "……共 7
    // 处圆".
    for (std::size_t i = 0; i < r.summary.circles.size() && i < kShown; ++i) {
        text += QStringLiteral("\n") + circleText(r.summary.circles[i]);
    }
    if (r.summary.circles.size() > kShown) {
        text += QStringLiteral("\n……共 %1 处圆").arg(r.summary.circles.size());
    }
    QStringList registers;
    for (const int d : r.summary.registersWithoutRadius) {
        registers << QStringLiteral("D%1").arg(d);
    }
    QStringList tools;
    for (const int t : r.summary.toolsUsed) {
        // Only the used tools that the table gives no diameter for.
        if (!r.tools.diameter(t)) {
            tools << QStringLiteral("T%1").arg(t);
        }
    }
    if (!tools.isEmpty()) {
        text += QStringLiteral("\n刀具表中没有 %1 的直径：图中不画刀具扫过的范围")
                    .arg(tools.join(QStringLiteral("、")));
    }
    if (!registers.isEmpty()) {
        text += QStringLiteral("\n刀具表中没有 %1 的半径：图中是编程路径，不是刀具中心")
                    .arg(registers.join(QStringLiteral("、")));
    }
    return text;
}

void PreviewPane::showSummary() {
    // Shown only when there is a check and it lacks tool data.
    m_toolTable->setVisible(m_check && lacksToolData(m_check->result));
    if (!m_check) {
        m_summary->clear();
        m_summaryArea->updateGeometry();
        return;
    }
    const check::CheckResult& r = m_check->result;
    const check::Summary& s = r.summary;
    // Without a deepest Z, the value shown is a dash.
    const QString deepest =
        s.deepestZ ? QStringLiteral("Z%1 mm").arg(qtString(check::formatShort(*s.deepestZ))) : "—";
    // A program that never ends has no cycle time, only the time up to the
    // limit; one that cuts at F0 has none either, however the parts add up.
    const CycleTime& machine = m_check->machineTime;
    // Checked in order: a program that never ends, then a cycle time that is unknown, then both
    // times, with rapids at the default CheckOptions rate.
    QString text =
        s.endless ? QStringLiteral("加工时间未知（程序不会结束）\n")
        : !cycleTimeKnown(r)
            ? QStringLiteral("加工时间未知（有进给为 0 的切削移动）\n")
            : QStringLiteral(
                  "加工时间约 %1（%2）\n按 F 进给时间约 %3（快移按 %4 mm/min，不计加减速）\n")
                  .arg(qtString(check::durationText(machine.total(), Language::Chinese)),
                       qtString(cycleTimeParts(machine, Language::Chinese)),
                       qtString(check::durationText(s.cycleSeconds, Language::Chinese)),
                       qtString(check::formatShort(check::CheckOptions{}.rapidRate)));
    if (s.feedExtents.valid) {
        text += QStringLiteral("切削范围 %1\n")
                    .arg(qtString(check::extentsText(s.feedExtents, Language::Chinese)));
    }
    text += QStringLiteral("执行 %1 段 · 最深 %2 · 刀具 %3 · %4")
                .arg(s.blocksExecuted)
                .arg(deepest, toolsText(s.toolsUsed), countsText(r.diagnostics));
    // The first moves are drawn, each repeated one once (see dropRepeatedMoves).
    const auto drawn = std::min(s.moves, static_cast<std::int64_t>(check::kMaxDrawnSegments));
    // The count line appears only when moves were cut off; the note after it appears when repeats
    // left fewer segments than were drawn.
    if (drawn < s.moves) {
        text += QStringLiteral("\n共 %1 段移动，图中画出前 %2 段").arg(s.moves).arg(drawn);
        if (static_cast<std::int64_t>(r.segments.size()) < drawn) {
            text += QStringLiteral("（重复的移动只画一次）");
        }
    }
    text += toolText();
    // The drawing stops where the run failed.
    if (!s.ended) {
        text += QStringLiteral("\n程序没有正常结束，图中只画到出错为止");
    }
    m_summary->setText(text);
    m_summaryArea->updateGeometry();
}

void PreviewPane::listDiagnostics() {
    // Clearing and refilling would emit currentRowChanged, and so chooseRow would ask for lines no
    // one chose.
    const QSignalBlocker blocker(m_diagnostics);
    m_diagnostics->clear();
    // Field rows come first; chooseRow subtracts fieldRows to find a diagnostic.
    listFieldProblems();
    if (!m_check) {
        showProblemsTab();
        return;
    }
    const std::vector<check::Diagnostic>& diagnostics = m_check->result.diagnostics;
    // At most kMostListed diagnostics, then one line counting the rest.
    for (std::size_t i = 0; i < std::min(diagnostics.size(), kMostListed); ++i) {
        const check::Diagnostic& d = diagnostics[i];
        auto* item = new QListWidgetItem(diagnosticText(d, m_check->slotLines), m_diagnostics);
        item->setForeground(d.severity == check::Severity::Error ? kErrorColour : kWarningColour);
        item->setToolTip(item->text());
    }
    if (diagnostics.size() > kMostListed) {
        listUnlisted(diagnostics.size() - kMostListed);
    }
    showProblemsTab();
}

// An empty list would only be a blank page; the summary says there is
// nothing. Problems found are shown at once.
void PreviewPane::showProblemsTab() {
    // The count includes field rows and count lines.
    const int rows = m_diagnostics->count();
    m_notes->setTabVisible(kProblemsTab, rows > 0);
    m_notes->setTabText(kProblemsTab, rows > 0 ? tr("问题（%1）").arg(rows) : tr("问题"));
    // Any row brings the problems tab to the front; an empty list shows the summary.
    m_notes->setCurrentIndex(rows > 0 ? kProblemsTab : kSummaryTab);
}

void PreviewPane::listUnlisted(std::size_t unlisted) {
    auto* item = new QListWidgetItem(tr("……另有 %1 条没有列出").arg(unlisted), m_diagnostics);
    // Choosing this row does nothing: chooseRow puts it outside the listed range.
    item->setForeground(kErrorColour);
}

void PreviewPane::listFieldProblems() {
    for (const FieldProblemItem& field : m_fieldProblems.items) {
        auto* item = new QListWidgetItem(field.text, m_diagnostics);
        item->setForeground(field.warning ? kWarningColour : kErrorColour);
        item->setToolTip(field.text);
        item->setData(kFieldRole, field.control);
        item->setData(kHoleRole, field.hole);
    }
    if (m_fieldProblems.unlisted > 0) {
        listUnlisted(m_fieldProblems.unlisted);
    }
}

int PreviewPane::fieldRows() const {
    // Items plus one count line; 1000 items with 5 unlisted give 1001.
    return static_cast<int>(m_fieldProblems.items.size() + (m_fieldProblems.unlisted > 0 ? 1 : 0));
}

// The field problems come first.
void PreviewPane::chooseRow(int row) {
    // With 3 field rows, row 5 is diagnostic 2.
    row -= fieldRows();
    const std::size_t listed =
        m_check ? std::min(m_check->result.diagnostics.size(), kMostListed) : 0;
    // Rejects field rows, count rows and every row when there is no check.
    if (row < 0 || row >= static_cast<int>(listed)) {
        return;
    }
    const int line = m_check->result.diagnostics[static_cast<std::size_t>(row)].line;
    // The drawing highlights the line, then the line is asked for.
    m_view->highlightLine(line);
    chooseLine(line);
}

// The checked text is the program slot followed by the subprogram it calls.
void PreviewPane::chooseLine(int line) {
    // Nothing is asked for without a check or when the line is not positive.
    if (!m_check || line <= 0) {
        return;
    }
    if (line <= m_check->slotLines) {
        emit lineChosen(line);
    } else {
        emit subprogramLineChosen(line - m_check->slotLines);
    }
}

}  // namespace tesmara::ui
