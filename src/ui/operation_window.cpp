/*
 * Runs one operation's window. The form is built from the operation's controls on a canvas inside
 * a scroll area, and the window adds a status line, a strip with the values bar and buttons, a
 * preview pane and, for multi-hole operations, a hole list. "生成程序" reads the fields, generates the
 * program, shows it, and records the fields and the hole-list revision; programIsStale later
 * compares against those to warn before saving, appending or sending. The preview's check of the
 * program slot runs in a CheckRunner, and arrange lays everything out again whenever the canvas
 * resizes. openWindow and closeWindow in AppState bracket the window's life.
 */
#include "ui/operation_window.hpp"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/output.hpp"
#include "app/session.hpp"
#include "app/sheet_requests.hpp"
#include "app/written_check.hpp"
#include "check/plot.hpp"
#include "holes/coordinate_text.hpp"
#include "playback/run_recording.hpp"
#include "ui/caption_notes.hpp"
#include "ui/check_runner.hpp"
#include "ui/field_marks.hpp"
#include "ui/form.hpp"
#include "ui/hole_blocks.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/last_holes.hpp"
#include "ui/preview_pane.hpp"
#include "ui/program_box.hpp"
#include "ui/prompts.hpp"
#include "ui/repeated_moves.hpp"
#include "ui/sheet_actions.hpp"
#include "ui/transfer_dialog.hpp"
#include "ui/values_bar.hpp"

namespace tesmara::ui {

// A modeless window is a child window of `owner`; a modal one has no parent and blocks every other
// window of the application.
OperationWindow::OperationWindow(AppState& state, const Operation& op, Prompts& prompts,
                                 QWidget* owner)
    : QWidget(op.mode == WindowMode::Modeless ? owner : nullptr, Qt::Window),
      m_state(state),
      m_op(op),
      m_prompts(prompts) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (op.mode == WindowMode::Modal) {
        setWindowModality(Qt::ApplicationModal);
    }
    setWindowTitle(qtText(op.title));
    move(op.window.x, op.window.y);
    resize(op.window.width, op.window.height);
    buildCanvas();
    m_tableWidth = op.window.width + buildForm(m_canvas, op.controls);
    addCaptionNotes(m_canvas, op);
    m_output = findChild<QPlainTextEdit*>(qtText(kOutputBox));
    // The output box's place as the form designs it: arrange grows it from here, and leastSize
    // measures from it.
    m_outputPlace = m_output->geometry();
    // The preview, status and strip do not exist yet, so only form controls and caption notes are
    // measured. A child ending left of the output box raises m_leftBottom, any other raises
    // m_besideBottom; bottom() is inclusive, so a child 20 high at top 40 ends at 60.
    for (const QWidget* child : m_canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == m_output) {
            continue;
        }
        int& bottom =
            child->geometry().right() < m_outputPlace.left() ? m_leftBottom : m_besideBottom;
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    // Enter in a field generates, as the button under it would.
    for (const Field& f : op.fields) {
        connect(findChild<QLineEdit*>(qtText(f.control)), &QLineEdit::returnPressed,
                findChild<QPushButton*>(qtText(op.generateButton)), &QPushButton::click);
    }
    // Any typed change can make the shown program stale.
    for (const Field& f : op.fields) {
        connect(findChild<QLineEdit*>(qtText(f.control)), &QLineEdit::textChanged, this,
                &OperationWindow::markStale);
    }
    connectButton(op.generateButton, &OperationWindow::onGenerate);
    connectButton(op.saveButton, &OperationWindow::onSave);
    connectButton(op.appendButton, &OperationWindow::onAppend);
    if (op.multiHole != nullptr) {
        connectButton(kNextHoleButton, &OperationWindow::onNextHole);
        // A form may keep another label under the count; the count must hide it.
        auto* count = findChild<QLabel*>(qtText(op.multiHole->countLabel));
        // Filled background and topmost stacking keep the other label from showing through.
        count->setAutoFillBackground(true);
        count->raise();
    }
    // Paired with closeWindow in the destructor.
    openWindow(m_state, m_op);
    buildHoleList();
    // The bar reads the form through this lambda and asks for a fill through its signal.
    m_values = new ValuesBar(
        op, prompts, [this] { return formValues(); }, m_canvas);
    connect(m_values, &ValuesBar::fill, this, &OperationWindow::fillForm);
    // m_holes is set only by buildHoleList, which must therefore run before this.
    if (m_holes != nullptr) {
        m_lastHoles = new LastHoles(op, this);
        connect(m_lastHoles, &LastHoles::writeFailed, this, &OperationWindow::showProblem);
        // After the bar has filled the form with the same Generate's texts.
        connect(m_values->findChild<QPushButton*>(QStringLiteral("按钮_上次的值")),
                &QPushButton::clicked, this, &OperationWindow::restoreGeneratedHoles);
    }
    // arrange sets the geometry of m_status and m_values, so both must exist before buildPreview
    // calls placePreview.
    m_status = new QLabel(m_canvas);
    m_status->setObjectName(QStringLiteral("多出结果"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buildPreview();
    useDesktopKeys(this);
    closeOnEscape(this);
}

OperationWindow::~OperationWindow() {
    closeWindow(m_state, m_op);
}

void OperationWindow::buildCanvas() {
    // setWidgetResizable lets the canvas fill the viewport; below the canvas's minimum size, which
    // placePreview sets, the scroll area scrolls instead.
    setMinimumSize(kLeastSize);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("窗口内容"));
    m_scroll->setWidget(m_canvas);
    // The filter makes arrange follow every resize of the canvas.
    m_canvas->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

// After the form is built, so that no label of the form grows into the pane.
void OperationWindow::buildPreview() {
    m_preview = new PreviewPane(m_canvas);
    m_preview->setObjectName(QStringLiteral("预览"));
    m_preview->setOutputBox(m_output);
    if (m_holes != nullptr) {
        m_preview->addSubprogramPage();
        connect(m_preview, &PreviewPane::subprogramMovePlaced, this,
                &OperationWindow::selectHoleAt);
    }
    // The runner hands each finished check to the preview through this callback.
    m_check =
        new CheckRunner(this, [this](SlotCheck check) { m_preview->showCheck(std::move(check)); });
    m_previewToggle = new QPushButton(m_canvas);
    m_previewToggle->setObjectName(QStringLiteral("按钮_预览"));
    connect(m_preview, &PreviewPane::lineChosen, this, &OperationWindow::selectOutputLine);
    connect(m_preview, &PreviewPane::toolTableRequested, this,
            &OperationWindow::toolTableRequested);
    // Choosing the hole first fills the form with its texts before the field gets focus; a hole
    // below zero only focuses the field.
    connect(m_preview, &PreviewPane::fieldChosen, this, [this](const QString& control, int hole) {
        if (m_holes != nullptr && hole >= 0) {
            m_holes->chooseHole(hole);
        }
        focusField(this, control);
    });
    if (m_holes != nullptr) {
        connect(m_preview, &PreviewPane::holeChosen, m_holes, &HoleListPanel::chooseHole);
    }
    connect(m_previewToggle, &QPushButton::clicked, this, &OperationWindow::onTogglePreview);
    m_send = new QPushButton(tr("发送到机床"), m_canvas);
    m_send->setObjectName(QStringLiteral("按钮_发送到机床"));
    connect(m_send, &QPushButton::clicked, this, &OperationWindow::onSendToMachine);
    m_sheet = new QPushButton(tr("工艺单"), m_canvas);
    m_sheet->setObjectName(QStringLiteral("按钮_工艺单"));
    connect(m_sheet, &QPushButton::clicked, this, &OperationWindow::onSheet);
    // Without printing there is no print button; arrange skips null buttons.
    if (printingAvailable()) {
        m_print = new QPushButton(tr("打印"), m_canvas);
        m_print->setObjectName(QStringLiteral("按钮_打印"));
        connect(m_print, &QPushButton::clicked, this, &OperationWindow::onPrint);
    }
    placePreview();
    // Right after construction m_generated is false, so this returns at once.
    showProgramSlot();
}

QSize OperationWindow::formSize() const {
    // The height is the form's plus the status line and the strip; a form 400 high needs 400 +
    // kStatusHeight + kStripHeight.
    const int preview = m_state.previewHidden ? 0 : kPreviewWidth;
    return {formWidth() + preview, m_op.window.height + kStripHeight + kStatusHeight};
}

// The controls left of the output box reach down to the strip; the output
// box, the hole list and the preview end over the status line.
QSize OperationWindow::leastSize() const {
    // The left column needs its bottom plus the margin. The right side needs the output box's top
    // plus its height, or kLeastOutputHeight if smaller, or the controls beside it if lower, plus
    // the status line; with the box at top 100 and 300 high and kLeastOutputHeight of 120, that is
    // 220 plus the status line. The larger one, plus the strip, is capped at formSize's height.
    constexpr int kMargin = 8;
    const int output = m_outputPlace.top() + std::min(m_outputPlace.height(), kLeastOutputHeight);
    const int height =
        std::max(m_leftBottom + kMargin, std::max(output, m_besideBottom) + kStatusHeight) +
        kStripHeight;
    return {formSize().width(), std::min(height, formSize().height())};
}

// Showing or hiding the pane keeps the height the operator gave the window.
void OperationWindow::placePreview() {
    // The flag lives in the shared AppState, so every window built later starts with the pane as
    // this one left it.
    const bool shown = !m_state.previewHidden;
    m_preview->setVisible(shown);
    m_previewToggle->setText(shown ? tr("隐藏预览") : tr("显示预览"));
    m_canvas->setMinimumSize(leastSize());
    // The width snaps to the form's, the height never drops below formSize, and both are bounded
    // by the screen's room.
    const QSize wanted(formSize().width(), std::max(height(), formSize().height()));
    resize(wanted.boundedTo(roomOnScreen(this)));
    // Called directly so the layout follows the shown or hidden pane even when the canvas keeps
    // its size.
    arrange();
}

bool OperationWindow::eventFilter(QObject* watched, QEvent* event) {
    // The canvas can be resized before buildPreview has made the pane, the bar and the status line
    // that arrange uses.
    if (watched == m_canvas && event->type() == QEvent::Resize && m_preview != nullptr) {
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}

// The room beyond formSize goes to the output box and the preview, half each
// across; everything right of the output box moves along. Less height than
// formSize is taken from the output box, the hole list and the preview.
void OperationWindow::arrange() {
    constexpr QSize kButton{80, 24};
    // Width never goes below the form's, but the height may fall short: extra.height() is then
    // negative and shrinks the output box, list and preview.
    const QSize extra(std::max(0, m_canvas->width() - formSize().width()),
                      m_canvas->height() - formSize().height());
    // Canvas 200 wider than formSize: with the pane shown the output box grows by 100 and the pane
    // by 100; hidden, the output box takes all 200.
    const int toOutput = m_state.previewHidden ? extra.width() : extra.width() / 2;
    const int formHeight = m_op.window.height + extra.height();
    const int stripTop = formHeight + kStatusHeight;
    m_output->setGeometry(m_outputPlace.adjusted(0, 0, toOutput, extra.height()));
    if (m_holes != nullptr) {
        m_holes->setGeometry(m_tableWidth + toOutput, 0, HoleListPanel::kWidth, formHeight);
    }
    m_preview->setGeometry(formWidth() + toOutput, 0, kPreviewWidth + extra.width() - toOutput,
                           formHeight);
    const int width = m_canvas->width();
    m_previewToggle->setGeometry(width - kButton.width() - 8,
                                 stripTop + (kStripHeight - kButton.height()) / 2, kButton.width(),
                                 kButton.height());
    // The sheet's buttons left of the preview's, the values bar left of them.
    int right = width - kButton.width() - 8;
    // Placed right to left from the toggle, each 88 further left: the sheet's button nearest, then
    // print, then send; `right` ends at the leftmost one's left edge.
    for (QPushButton* b : {m_sheet, m_print, m_send}) {
        if (b != nullptr) {
            right -= kButton.width() + 8;
            b->setGeometry(right, stripTop + (kStripHeight - kButton.height()) / 2, kButton.width(),
                           kButton.height());
        }
    }
    m_values->setGeometry(0, stripTop, right - 8, kStripHeight);
    const int statusLeft = m_outputPlace.left();
    // The status line starts under the output box and spans to the right edge, between the form
    // and the strip.
    m_status->setGeometry(statusLeft, formHeight + 2, width - statusLeft - 8, kStatusHeight - 4);
}

// A hidden pane is not kept up to date; it catches up when it is shown. The
// check runs beside the window, which answers the operator meanwhile.
void OperationWindow::showProgramSlot() {
    if (!m_generated) {
        return;  // a window opens with an empty output box and an empty preview
    }
    // Hiding cancels a running check; showing the pane calls this again.
    if (m_state.previewHidden) {
        m_check->cancel();
        return;
    }
    // Without a slot text any running check stops and the preview is emptied.
    std::optional<SlotText> slot = slotText(m_state, m_op);
    if (!slot) {
        m_check->cancel();
        m_preview->showCheck(std::nullopt);
        return;
    }
    m_preview->showRunning();
    check::CheckOptions options = previewOptions(m_state);
    // Moves beyond those drawn would only fill the memory.
    options.segmentLimit = std::min(options.segmentLimit, check::kMaxDrawnSegments);
    // The slot is moved and the options copied into the task, which reads nothing of the window;
    // the cancel flag the runner passes is hooked into the options inside it.
    m_check->start([slot = std::move(*slot), options](const std::atomic<bool>& cancel) mutable {
        options.cancel = &cancel;
        SlotCheck check = playSlotText(slot, options);
        dropRepeatedMoves(check.result);
        return check;
    });
}

void OperationWindow::selectOutputLine(int line) {
    selectLines(m_output, line, line);
}

// A move of the subprogram belongs to the hole whose centre lies nearest.
void OperationWindow::selectHoleAt(QPointF place) {
    settleProgramText(m_output);
    // The boxes' hole blocks are taken from the text shown; nearestHoleBlock's negative answer
    // leaves the selection as it was.
    const std::vector<HoleBlock> blocks = holeBlocks(m_output->toPlainText().toStdString());
    const int hole = nearestHoleBlock(blocks, place.x(), place.y());
    if (hole >= 0) {
        const HoleBlock& block = blocks[static_cast<std::size_t>(hole)];
        selectLines(m_output, block.firstLine, block.lastLine);
    }
}

// `name` must be a push button's object name in the form.
void OperationWindow::connectButton(std::string_view name, void (OperationWindow::*handler)()) {
    connect(findChild<QPushButton*>(qtText(name)), &QPushButton::clicked, this, handler);
}

// Keyed by field name, not by control name, with each control's text as typed.
FieldValues OperationWindow::readFields() const {
    FieldValues fields;
    for (const Field& f : m_op.fields) {
        fields[std::string(f.name)] =
            findChild<QLineEdit*>(qtText(f.control))->text().toStdString();
    }
    return fields;
}

void OperationWindow::writeFields(const FieldValues& fields) {
    for (const Field& f : m_op.fields) {
        auto* edit = findChild<QLineEdit*>(qtText(f.control));
        const QString text = QString::fromStdString(std::string(fieldText(fields, f.name)));
        // Unchanged fields are left alone, so they raise no textChanged and no staleness check.
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
}

// A partly checked box counts as not ticked.
bool OperationWindow::ticked(std::string_view box) const {
    return findChild<QCheckBox*>(qtText(box))->checkState() == Qt::Checked;
}

void OperationWindow::onGenerate() {
    m_output->clear();
    m_status->clear();
    m_status->setToolTip({});
    FieldValues fields = readFields();
    // generate gets the fields as a changeable value; whatever it leaves there is written back
    // into the form.
    const std::string& program =
        generate(m_state, m_op, fields, ticked(kHeaderBox), ticked(kTrailerBox));
    writeFields(fields);
    showProgramText(m_output, program);
    m_generated = true;
    // Read after writeFields, so staleness compares against the texts now shown and not those
    // typed before.
    m_generatedFields = readFields();
    if (m_holes != nullptr) {
        // The hole list's revision as generated, for programIsStale.
        m_generatedHoles = m_state.window(m_op).holes.revision;
        m_lastHoles->keep(m_state.window(m_op).generatedHoles);
    }
    m_preview->setStale(false);
    m_preview->showSubprogram(qtText(m_state.window(m_op).calledSubprogram));
    // Remembered for the values bar's "上次的值".
    rememberedValues().saveLast(m_op, formValues());
    showFormCheck(this, m_op, fields, m_state.window(m_op).generatedHoles, m_state.tools,
                  *m_preview);
    showProgramSlot();
}

void OperationWindow::onSave() {
    // A stale program is still saved; the notice only warns in red.
    const QString stale = staleNotice();
    if (!stale.isEmpty()) {
        m_status->setText(stale);
        m_status->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    }
    const auto path = askOutputPath(m_prompts, this, m_lastPath, m_state.saveFolder);
    if (!path) {
        return;
    }
    const std::vector<std::string> errors = saveProgram(m_state, m_op, *path, readFields());
    // The hole list counts as saved only when the write succeeded from a program that was not
    // stale, so closing still asks about holes changed since generating.
    if (errors.empty() && m_holes != nullptr && stale.isEmpty()) {
        m_savedHoles = m_state.window(m_op).holes.revision;
    }
    tellErrors(m_prompts, this, errors);
    tellWrittenCheck(stale);
}

void OperationWindow::onAppend() {
    settleProgramText(m_output);
    // What is appended is the box's text as shown, not a program generated anew.
    const std::string shown = m_output->toPlainText().toStdString();
    const QString stale = staleNotice();
    const AppendReport report = appendToWorkspace(m_state, m_op, shown, readFields());
    // Emitted whether or not anything was added, so the main window rereads the workspace.
    emit workspaceChanged();
    if (report.main == AppendReport::Main::Added && m_holes != nullptr && stale.isEmpty()) {
        m_savedHoles = m_state.window(m_op).holes.revision;
    }
    tellAppend(report);
    if (!stale.isEmpty()) {
        // tellAppend has just replaced the status, so the notice goes before its text.
        m_status->setText(stale + QLatin1Char(' ') + m_status->text());
        m_status->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    }
    // The status text is passed so the subprogram note is added after it instead of replacing it.
    tellWrittenCheck(m_status->text());
}

bool OperationWindow::programIsStale() const {
    // Nothing is stale before the first "生成程序".
    if (!m_generated) {
        return false;
    }
    const bool holesChanged =
        m_holes != nullptr && m_state.window(m_op).holes.revision != m_generatedHoles;
    // Only the hole list and the field texts count; the header and trailer boxes do not.
    return holesChanged || readFields() != m_generatedFields;
}

QString OperationWindow::staleNotice() const {
    if (!programIsStale()) {
        return {};
    }
    return m_holes != nullptr
               ? tr("注意：上次“生成程序”后孔表或输入框已改动，输出框里还是改动前的程序，"
                    "请先按“生成程序”。")
               : tr("注意：上次“生成程序”后输入框已改动，输出框里还是改动前的程序，"
                    "请先按“生成程序”。");
}

void OperationWindow::markStale() {
    if (m_preview != nullptr) {
        m_preview->setStale(programIsStale());
    }
}

bool OperationWindow::holdsUnsavedHoles() const {
    const MultiHoleState& holes = m_state.window(m_op).holes;
    // Only a non-empty list whose revision differs from the last saved or added one counts.
    return m_holes != nullptr && !holes.holes.empty() && holes.revision != m_savedHoles;
}

// A hole list is the operator's work: Esc or the title bar's close button
// must not throw it away unasked.
void OperationWindow::closeEvent(QCloseEvent* event) {
    if (holdsUnsavedHoles() &&
        !m_prompts.askYesNo(this, confirmCaption(),
                            tr("孔表里的 %1 个孔还没有用“出程序”或“多出”输出，"
                               "关闭窗口后孔表会清空。\n要关闭窗口吗？")
                                .arg(m_state.window(m_op).holes.holes.size()))) {
        event->ignore();
        return;
    }
    event->accept();
}

// "上次的值" also brings back the hole list of the last "生成程序": this run's,
// else the one an earlier run kept.
void OperationWindow::restoreGeneratedHoles() {
    WindowState& window = m_state.window(m_op);
    QString problem;
    // This run's list wins when it has holes; otherwise LastHoles::read supplies one, and may
    // report a problem.
    std::vector<Hole> holes = window.generatedHoles && !window.generatedHoles->empty()
                                  ? *window.generatedHoles
                                  : m_lastHoles->read(problem);
    if (!problem.isEmpty()) {
        showProblem(problem);
    }
    // With no holes from either, the list stays as it is.
    if (holes.empty()) {
        return;
    }
    // The list is restored, then shown, counted and checked for staleness, as after "下一孔".
    restoreHoles(window.holes, std::move(holes));
    m_holes->refresh();
    showHoleCount();
    markStale();
}

void OperationWindow::showProblem(const QString& text) {
    m_status->setText(text);
    // The tooltip keeps the whole text where the label cuts it off.
    m_status->setToolTip(text);
    m_status->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
}

// The subprogram written is built from the fields as they are now: when it is
// not the one the preview checked, the operator hears what its check found.
void OperationWindow::tellWrittenCheck(const QString& before) {
    const std::optional<std::string> note = writtenSubprogramNote(m_state, m_op, readFields());
    // No note means the subprogram written is the one already checked.
    if (!note) {
        return;
    }
    showProblem((before.isEmpty() ? QString() : before + QLatin1Char(' ')) +
                QString::fromStdString(*note));
}

// Said in the window, not in a box the operator must close.
void OperationWindow::tellAppend(const AppendReport& report) {
    using Main = AppendReport::Main;
    using Sub = AppendReport::Subprogram;
    // Errors alone, with nothing added, give a single sentence; with main AddedBefore and the
    // subprogram AlreadyThere, two sentences, in black.
    const bool added = report.main == Main::Added || report.subprogram == Sub::Added;
    QStringList parts;
    if (!report.errors.empty() && !added) {
        parts << tr("没有加入任何程序。");
    } else {
        switch (report.main) {
            case Main::Added:
                parts << tr("已把主程序加入工作区。");
                break;
            case Main::AddedBefore:
                parts << tr("主程序在本次打开窗口后已加入过，这次没有再加入。");
                break;
            case Main::EmptyBox:
                parts << tr("输出框是空的，没有加入主程序（请先按“生成程序”）。");
                break;
            case Main::NotAdded:
                break;
        }
        // The number comes from the field as it is now.
        const QString number = qtText(fieldText(readFields(), kSubprogramNumber));
        if (report.subprogram == Sub::Added) {
            parts << tr("已把子程序 O%1 加入工作区。").arg(number);
        } else if (report.subprogram == Sub::AlreadyThere) {
            parts << tr("子程序 O%1 已在工作区中，没有重复加入。").arg(number);
        }
    }
    for (const std::string& error : report.errors) {
        parts << QString::fromStdString(error);
    }
    const QString text = tr("多出：%1").arg(parts.join(QLatin1Char(' ')));
    m_status->setText(text);
    m_status->setToolTip(text);
    // Red only when there are errors; otherwise any earlier colour is cleared.
    m_status->setStyleSheet(report.errors.empty() ? QString()
                                                  : QStringLiteral("color: rgb(190, 0, 0);"));
}

// The sheet of the program "生成程序" last made, as the preview shows it.
void OperationWindow::onSheet() {
    if (const std::optional<SheetRequest> request = windowSheetRequest(m_state, m_op)) {
        writeSheet(m_prompts, this, *request, m_state.saveFolder);
    } else {
        m_prompts.tell(this, infoCaption(), tr("还没有程序：先按“生成程序”。"));
    }
}

void OperationWindow::onPrint() {
    if (const std::optional<SheetRequest> request = windowSheetRequest(m_state, m_op)) {
        printSheet(this, *request);
    } else {
        m_prompts.tell(this, infoCaption(), tr("还没有程序：先按“生成程序”。"));
    }
}

// What "出程序" would write goes over the serial line, checked first.
void OperationWindow::onSendToMachine() {
    // An empty program slot means nothing has been generated to send.
    if (m_state.window(m_op).programSlot.empty()) {
        m_prompts.tell(this, infoCaption(), tr("还没有程序：先按“生成程序”。"));
        return;
    }
    const QString stale = staleNotice();
    if (!stale.isEmpty()) {
        m_status->setText(stale);
        m_status->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    }
    // The same bytes that "出程序" would write, built from the fields as they are now; a stale
    // program is still sent, after the notice.
    std::string program =
        savedFileBytes(m_op, m_state.window(m_op).programSlot, readFields(), m_state.settings);
    const check::CheckOptions options = optionsForText(previewOptions(m_state), program);
    TransferDialog::send(this, m_prompts, m_state.machine.link, options, qtText(m_op.title),
                         std::move(program));
}

void OperationWindow::onTogglePreview() {
    m_state.previewHidden = !m_state.previewHidden;
    placePreview();
    showProgramSlot();
}

void OperationWindow::onNextHole() {
    // The hole is built from the current fields; the list, count and staleness follow.
    nextHole(m_state, m_op, readFields());
    m_holes->refresh();
    showHoleCount();
    markStale();
}

void OperationWindow::showHoleCount() {
    // The count shown is holeCounter, not the list's size.
    const auto count = std::to_string(m_state.window(m_op).holes.holeCounter);
    findChild<QLabel*>(qtText(m_op.multiHole->countLabel))->setText(QString::fromStdString(count));
}

// The hole list sits between the form and the preview.
int OperationWindow::formWidth() const {
    // The hole list's width counts only when the operation has one.
    return m_tableWidth + (m_holes != nullptr ? HoleListPanel::kWidth : 0);
}

void OperationWindow::buildHoleList() {
    if (m_op.multiHole == nullptr) {
        return;
    }
    m_holes = new HoleListPanel(
        m_state.window(m_op).holes, m_op, [this] { return readFields(); }, m_canvas);
    // The list starts at the form's height; arrange sets it to the actual height later.
    m_holes->setGeometry(m_tableWidth, 0, HoleListPanel::kWidth, m_op.window.height);
    connect(m_holes, &HoleListPanel::listChanged, this, &OperationWindow::showHoleCount);
    connect(m_holes, &HoleListPanel::listChanged, this, &OperationWindow::markStale);
    connect(m_holes, &HoleListPanel::holeChosen, this, &OperationWindow::onHoleChosen);
}

// The chosen hole's texts go into the form, and the preview marks it.
void OperationWindow::onHoleChosen(int index) {
    const MultiHoleState& holes = m_state.window(m_op).holes;
    std::vector<std::optional<QPointF>> centres;
    for (const Hole& hole : holes.holes) {
        const auto x = parseNumber(hole.text(kCoordX));
        const auto y = parseNumber(hole.text(kCoordY));
        // A hole whose X or Y does not parse gets no centre, so indexes into `centres` still match
        // the list.
        centres.push_back(x && y ? std::optional(QPointF(*x, *y)) : std::nullopt);
    }
    m_preview->setHoleMarks(std::move(centres), index);
    // An index outside the list, such as -1, only updates the marks and leaves the form alone.
    if (index >= 0 && static_cast<std::size_t>(index) < holes.holes.size()) {
        fillForm(
            {holes.holes[static_cast<std::size_t>(index)].texts(), std::nullopt, std::nullopt});
    }
}

FormValues OperationWindow::formValues() const {
    return {readFields(), ticked(kHeaderBox), ticked(kTrailerBox)};
}

// Only what `values` holds; every other field and box stays as it is.
void OperationWindow::fillForm(const FormValues& values) {
    for (const auto& [name, text] : values.fields) {
        // Names that are not fields of this operation are skipped; each set text raises
        // textChanged and so markStale.
        if (const Field* f = findField(m_op, name)) {
            findChild<QLineEdit*>(qtText(f->control))->setText(QString::fromStdString(text));
        }
    }
    const std::pair<std::string_view, std::optional<bool>> boxes[] = {
        {kHeaderBox, values.header}, {kTrailerBox, values.trailer}};
    for (const auto& [box, ticked] : boxes) {
        // An empty optional leaves the box as it is, as onHoleChosen passes for both.
        if (ticked) {
            findChild<QCheckBox*>(qtText(box))->setChecked(*ticked);
        }
    }
}

}  // namespace tesmara::ui
