#include "ui/main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/session.hpp"
#include "ui/form.hpp"
#include "ui/machine_profile_window.hpp"
#include "ui/operation_window.hpp"
#include "ui/prompts.hpp"
#include "ui/settings_window.hpp"
#include "ui/sheet_actions.hpp"
#include "ui/tool_table_window.hpp"
#include "ui/transfer_dialog.hpp"
#include "ui/window_place.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {

namespace {

using enum ControlKind;

constexpr std::string_view kExportButton = "按钮_汇出";
constexpr std::string_view kSettingsButton = "按钮_设置窗口";
constexpr std::string_view kToolTableButton = "按钮_刀具表";
constexpr std::string_view kMachineButton = "按钮_机床参数";
constexpr std::string_view kSheetButton = "按钮_工艺单";
constexpr std::string_view kReceiveButton = "按钮_从机床接收";

// The launchers come from the operations; these are the main window's own.
constexpr Control kControls[] = {
    {kExportButton, Button, "", "汇出", {88, 176, 80, 32}},
    {kSettingsButton, Button, "", "设置", {176, 176, 80, 32}},
    {kToolTableButton, Button, "", "刀具表", {264, 176, 80, 32}},
    {kMachineButton, Button, "", "机床参数…", {352, 176, 80, 32}},
    {kSheetButton, Button, "", "工艺单", {88, 212, 80, 32}},
    {"通用对话框1", SaveDialog, "", "", {328, 184, 26, 26}},
    {"按钮_工作区", Button, "", "工作区…", {176, 212, 80, 32}},
    {kReceiveButton, Button, "", "从机床接收", {264, 212, 80, 32}},
    {"分组框_孔加工", GroupBox, "", "孔加工", {8, 300, 364, 104}},
};

}  // namespace

MainWindow::MainWindow(AppState& state, Prompts& prompts)
    : QWidget(nullptr), m_state(state), m_prompts(prompts) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Tesmara"));
    move(50, 50);
    resize(380, 412);
    std::vector<Control> controls(std::begin(kControls), std::end(kControls));
    for (const Operation* op : catalog()) {
        controls.push_back(op->launcher);
    }
    buildForm(this, controls);
    // A launcher widened to its caption may need a wider window.
    resize(std::max(width(), childrenRect().right() + controls.front().rect.x), height());
    setMinimumSize(size());
    useDesktopKeys(this);
    for (const Operation* op : catalog()) {
        connect(findChild<QPushButton*>(qtText(op->launcher.name)), &QPushButton::clicked, this,
                [this, op] { launch(*op); });
    }
    connect(findChild<QPushButton*>(qtText(kExportButton)), &QPushButton::clicked, this,
            &MainWindow::exportWorkspace);
    connect(findChild<QPushButton*>(qtText(kSettingsButton)), &QPushButton::clicked, this,
            &MainWindow::showSettings);
    connect(findChild<QPushButton*>(qtText(kToolTableButton)), &QPushButton::clicked, this,
            &MainWindow::showToolTable);
    connect(findChild<QPushButton*>(QStringLiteral("按钮_工作区")), &QPushButton::clicked, this,
            &MainWindow::showWorkspaceList);
    m_ending = new QLabel(this);
    m_ending->setObjectName(QStringLiteral("工作区结尾"));
    m_ending->setWordWrap(true);
    m_ending->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    m_ending->setGeometry(8, 252, width() - 16, 44);
    connect(findChild<QPushButton*>(qtText(kMachineButton)), &QPushButton::clicked, this,
            &MainWindow::showMachineProfile);
    connect(findChild<QPushButton*>(qtText(kSheetButton)), &QPushButton::clicked, this,
            &MainWindow::workspaceSheet);
    connect(findChild<QPushButton*>(qtText(kReceiveButton)), &QPushButton::clicked, this,
            &MainWindow::receiveFromMachine);
    const RunStart start = startRun(m_state);
    tellErrors(m_prompts, this, start.errors);
    if (start.notice) {
        m_prompts.tell(this, infoCaption(), QString::fromStdString(*start.notice));
    }
    QString toolProblem;
    m_state.tools = loadToolTable(toolProblem);
    if (!toolProblem.isEmpty()) {
        m_prompts.tell(this, errorCaption(), toolProblem);
    }
    // A settings file that cannot be read is told once.
    QString problem;
    m_state.machine = loadMachineProfile(problem);
    if (!problem.isEmpty() && problem != toolProblem) {
        m_prompts.tell(this, errorCaption(), problem);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_exported && holdsUnexportedPrograms(m_state) &&
        !m_prompts.askYesNo(this, confirmCaption(),
                            tr("工作区里有尚未汇出的程序。\n"
                               "现在退出，下次启动时它们会保存为“%1”。\n"
                               "要退出吗？")
                                .arg(qtText(kBackupMainName)))) {
        event->ignore();
        return;
    }
    event->accept();
}

// Before "汇出" is pressed: the operator comes back to this window for it.
void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        showEnding();
    }
}

void MainWindow::showEnding() {
    QString notice;
    if (!m_state.workspaceProblem) {
        notice = endingNotice(splitWorkspace(m_state.workspace.read().texts));
    }
    m_ending->setText(notice);
}

WorkspaceListWindow* MainWindow::workspaceList() const {
    return m_workspaceList.data();
}

void MainWindow::showWorkspaceList() {
    if (m_workspaceList != nullptr) {
        m_workspaceList->reload();
        bringToFront(m_workspaceList);
        return;
    }
    m_workspaceList = new WorkspaceListWindow(m_state, m_prompts, this);
    connect(m_workspaceList, &WorkspaceListWindow::changed, this, &MainWindow::showEnding);
    placeBeside(m_workspaceList);
    m_workspaceList->show();
}

OperationWindow* MainWindow::openWindow(const Operation& op) const {
    const auto found = m_windows.find(&op);
    return found == m_windows.end() ? nullptr : found->second.data();
}

void MainWindow::launch(const Operation& op) {
    if (OperationWindow* open = openWindow(op)) {
        bringToFront(open);
        return;
    }
    auto* window = new OperationWindow(m_state, op, m_prompts, this);
    connect(window, &OperationWindow::toolTableRequested, this, &MainWindow::showToolTable);
    connect(window, &OperationWindow::workspaceChanged, this, &MainWindow::workspaceChanged);
    placeBeside(window);
    m_windows[&op] = window;
    window->show();
}

void MainWindow::showSettings() {
    if (m_settings != nullptr) {
        bringToFront(m_settings);
        return;
    }
    m_settings = new SettingsWindow(m_state, this);
    placeBeside(m_settings);
    m_settings->show();
}

// Beside the main window when there is room, else where it covers the
// launchers least (see windowPlace); one larger than the screen is made
// smaller: its form scrolls.
void MainWindow::placeBeside(QWidget* window) const {
    constexpr int kSteps = 8;
    const auto shown = [](const QWidget* w) { return w != nullptr && w->isVisible() ? 1 : 0; };
    int open = shown(m_settings) + shown(m_toolTable) + shown(m_machine);
    for (const auto& [op, w] : m_windows) {
        open += shown(w);
    }
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    // The title bar and the edges, as the main window has them.
    const QSize edges = windowFrame(this);
    const QRect room = screen->availableGeometry();
    // A window its layout sizes has not been given a size yet: it takes the one it asks for.
    const QSize wanted = window->testAttribute(Qt::WA_Resized)
                             ? window->size()
                             : window->sizeHint().expandedTo(window->minimumSizeHint());
    window->resize(wanted.boundedTo(room.size() - edges));
    window->move(windowPlace(room, frameGeometry(), window->size() + edges, open % kSteps));
}

ToolTableWindow* MainWindow::toolTableWindow() const {
    return m_toolTable.data();
}

// Over a modal window the table must be that window's own, or it would be
// blocked with the rest of the program.
void MainWindow::showToolTable() {
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = this;
    }
    if (m_toolTable != nullptr) {
        if (m_toolTable->parentWidget() != owner) {
            m_toolTable->setParent(owner, m_toolTable->windowFlags());
        }
        bringToFront(m_toolTable);
        return;
    }
    m_toolTable = new ToolTableWindow(m_state, m_prompts, owner);
    // Every open preview shows the new radii at once, and again when the
    // table closes.
    const auto refresh = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* operation = qobject_cast<OperationWindow*>(window)) {
                operation->refreshPreview();
            }
        }
    };
    connect(m_toolTable, &ToolTableWindow::tableChanged, this, refresh);
    connect(m_toolTable, &ToolTableWindow::closed, this, refresh);
    placeBeside(m_toolTable);
    m_toolTable->show();
}

void MainWindow::workspaceChanged() {
    if (m_workspaceList != nullptr) {
        m_workspaceList->reload();
    }
    showEnding();
}

void MainWindow::refreshPreviews() {
    for (const auto& [op, window] : m_windows) {
        if (window != nullptr) {
            window->refreshPreview();
        }
    }
}

MachineProfileWindow* MainWindow::machineProfileWindow() const {
    return m_machine.data();
}

void MainWindow::showMachineProfile() {
    if (m_machine != nullptr) {
        bringToFront(m_machine);
        return;
    }
    m_machine = new MachineProfileWindow(m_state, m_prompts, this);
    // The previews' cycle times follow the new profile.
    connect(m_machine, &MachineProfileWindow::profileChanged, this, &MainWindow::refreshPreviews);
    placeBeside(m_machine);
    m_machine->show();
}

// The file is chosen first, so that what arrives is saved as soon as it is whole.
void MainWindow::receiveFromMachine() {
    if (!TransferDialog::hasPort(this, m_prompts, m_state.machine.link)) {
        return;
    }
    const auto path = askOutputPath(m_prompts, this, m_receivedPath, m_state.saveFolder);
    if (!path) {
        return;
    }
    TransferDialog::receive(this, m_prompts, m_state.machine.link, previewOptions(m_state), *path);
}

void MainWindow::workspaceSheet() {
    writeWorkspaceSheet(m_state, m_prompts, this);
}

// Only a written file ends the run: a cancel, an unusable workspace or a
// failed write returns to the main window with everything collected.
void MainWindow::exportWorkspace() {
    if (const std::vector<std::string> errors = readForExport(m_state); !errors.empty()) {
        tellErrors(m_prompts, this, errors);
        return;
    }
    const auto path = askOutputPath(m_prompts, this, m_lastPath, m_state.saveFolder);
    if (!path) {
        return;
    }
    const auto error = writeExport(m_state, *path);
    workspaceChanged();
    if (error) {
        tellErrors(m_prompts, this, {*error});
        return;
    }
    m_exported = true;
    m_prompts.tell(nullptr, infoCaption(), tr("谢谢使用！！"));
    close();
}

}  // namespace tesmara::ui
