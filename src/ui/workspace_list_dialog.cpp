#include "ui/workspace_list_dialog.hpp"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/session.hpp"
#include "files/system_text.hpp"
#include "program/layout.hpp"
#include "ui/card_dialog.hpp"
#include "ui/form.hpp"
#include "ui/prompts.hpp"
#include "ui/sheet_actions.hpp"
#include "ui/transfer_dialog.hpp"

namespace tesmara::ui {

namespace {

// Which window added it and when, as far as this run knows.
QString originText(const std::optional<ProgramOrigin>& origin) {
    if (!origin) {
        return QObject::tr("（来源不明）");
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(origin->added.time_since_epoch());
    const QDateTime added = QDateTime::fromSecsSinceEpoch(seconds.count());
    return QObject::tr("%1，%2 加入")
        .arg(QString::fromStdString(origin->operation), added.toString(QStringLiteral("HH:mm:ss")));
}

QString programText(std::size_t index, const ProgramFacts& facts,
                    const std::optional<ProgramOrigin>& origin) {
    QStringList lines;
    for (const std::string& line : facts.firstLines) {
        lines << QString::fromStdString(line);
    }
    QString text = QObject::tr("%1. %2：%3")
                       .arg(index + 1)
                       .arg(originText(origin), lines.join(QStringLiteral(" / ")));
    if (facts.holes > 0) {
        text += QObject::tr("（%1 个孔，子程序 O%2）")
                    .arg(facts.holes)
                    .arg(QString::fromStdString(facts.subprogram));
    }
    if (facts.ends) {
        text += QObject::tr("，有 M30/M02 结束");
    }
    return text;
}

}  // namespace

QString endingNotice(const WorkspaceList& list) {
    if (list.programs.empty() || listEnds(list)) {
        return {};
    }
    return QObject::tr(
        "注意：工作区最后一个程序没有 M30 或 M02 结束（“多出”时没有勾选“尾部”），"
        "汇出的程序会没有结尾。");
}

WorkspaceListWindow::WorkspaceListWindow(AppState& state, Prompts& prompts, QWidget* owner)
    : QWidget(owner, Qt::Window), m_state(state), m_prompts(prompts) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("工作区"));
    resize(560, 360);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("工作区列表"));
    m_ending = new QLabel(this);
    m_ending->setObjectName(QStringLiteral("工作区结尾"));
    m_ending->setWordWrap(true);
    m_ending->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    m_replacements = new QComboBox(this);
    m_replacements->setObjectName(QStringLiteral("替换来源"));
    const auto button = [this](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("按钮_工作区删除", tr("删除"), [this] { removeChosen(); }));
    buttons->addWidget(button("按钮_工作区上移", tr("上移"), [this] { moveChosen(-1); }));
    buttons->addWidget(button("按钮_工作区下移", tr("下移"), [this] { moveChosen(1); }));
    m_undo = button("按钮_工作区撤销", tr("撤销"), [this] { undo(); });
    buttons->addWidget(m_undo);
    buttons->addWidget(m_replacements, 1);
    buttons->addWidget(button("按钮_工作区替换", tr("替换为该窗口的程序"), [this] {
        const auto* op =
            static_cast<const Operation*>(m_replacements->currentData().value<void*>());
        if (op != nullptr) {
            replaceChosen(*op);
        }
    }));
    buttons->addWidget(button("按钮_工作区工艺单", tr("工艺单"),
                              [this] { writeWorkspaceSheet(m_state, m_prompts, this); }));
    buttons->addWidget(button("按钮_工作区发送", tr("发送到机床"), [this] { sendToMachine(); }));
    buttons->addWidget(button("按钮_写到U盘", tr("写到U盘/CF卡"), [this] { writeCard(); }));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("按汇出顺序列出本次“多出”加入工作区的主程序："), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_ending);
    layout->addLayout(buttons);
    useDesktopKeys(this);
    closeOnEscape(this);
    reload();
}

// What "汇出" would write, or nothing (told); the workspace keeps its
// programs, as sending or writing a card is no export.
std::optional<std::string> WorkspaceListWindow::exportText() {
    if (const std::vector<std::string> errors = readForExport(m_state); !errors.empty()) {
        tellErrors(m_prompts, this, errors);
        return std::nullopt;
    }
    if (!holdsPrograms(m_state.exported)) {
        m_prompts.tell(this, infoCaption(), tr("工作区里还没有程序：先在操作窗口按“多出”。"));
        return std::nullopt;
    }
    return consolidatedFile(m_state.exported.main, m_state.exported.subprograms);
}

// The export goes over the serial line, checked first.
void WorkspaceListWindow::sendToMachine() {
    std::optional<std::string> exported = exportText();
    if (!exported) {
        return;
    }
    std::string program = std::move(*exported);
    const check::CheckOptions options = optionsForText(previewOptions(m_state), program);
    TransferDialog::send(this, m_prompts, m_state.machine.link, options, tr("工作区的程序"),
                         std::move(program));
}

// The export as the file a control family reads, named by its first O number.
void WorkspaceListWindow::writeCard() {
    if (std::optional<std::string> program = exportText()) {
        (new CardDialog(this, m_prompts, tr("工作区的程序"), std::move(*program)))->show();
    }
}

void WorkspaceListWindow::reload() {
    m_before.reset();  // taking it back now would drop what the other window added
    readFiles();
}

void WorkspaceListWindow::readFiles() {
    m_undo->setEnabled(m_before.has_value());
    const WorkspaceRead read = m_state.workspace.read();
    m_programs = splitWorkspace(read.texts);
    showList(-1);
    tellErrors(m_prompts, this, read.errors);
}

void WorkspaceListWindow::showList(int select) {
    m_list->clear();
    const auto origins = m_state.collected.originsOf(m_programs.programs);
    for (std::size_t i = 0; i < m_programs.programs.size(); ++i) {
        m_list->addItem(programText(i, programFacts(m_programs.programs[i]), origins[i]));
    }
    if (select >= 0 && select < m_list->count()) {
        m_list->setCurrentRow(select);
    }
    const QString notice = endingNotice(m_programs);
    m_ending->setText(notice);
    m_ending->setVisible(!notice.isEmpty());
    fillReplacements();
}

// The windows that hold a generated program now.
void WorkspaceListWindow::fillReplacements() {
    m_replacements->clear();
    for (const Operation* op : catalog()) {
        if (!m_state.window(*op).programSlot.empty()) {
            m_replacements->addItem(
                qtText(op->title),
                QVariant::fromValue(static_cast<void*>(const_cast<Operation*>(op))));
        }
    }
}

int WorkspaceListWindow::chosen() const {
    return m_list->currentRow();
}

void WorkspaceListWindow::write(int select, WorkspaceList before) {
    if (m_state.workspaceProblem) {
        tellErrors(m_prompts, this, {*m_state.workspaceProblem});
        reload();
        return;
    }
    const std::vector<std::string> errors = writeWorkspaceList(m_state.workspace, m_programs);
    m_before = errors.empty() ? std::optional(std::move(before)) : std::nullopt;
    // What the files hold is what the list shows, written or not.
    readFiles();
    m_list->setCurrentRow(select);
    tellErrors(m_prompts, this, errors);
    emit changed();
}

void WorkspaceListWindow::removeChosen() {
    const int row = chosen();
    if (row < 0 || static_cast<std::size_t>(row) >= m_programs.programs.size() ||
        !m_prompts.askYesNo(
            this, confirmCaption(),
            tr("要从工作区删除第 %1 个程序吗？\n删除后可以按“撤销”找回。").arg(row + 1))) {
        return;
    }
    WorkspaceList before = m_programs;
    if (removeProgram(m_programs, static_cast<std::size_t>(row))) {
        write(std::min(row, static_cast<int>(m_programs.programs.size()) - 1), std::move(before));
    }
}

void WorkspaceListWindow::moveChosen(int offset) {
    const int row = chosen();
    WorkspaceList before = m_programs;
    if (row >= 0 && moveProgram(m_programs, static_cast<std::size_t>(row), offset)) {
        write(row + offset, std::move(before));
    }
}

void WorkspaceListWindow::undo() {
    if (!m_before) {
        return;
    }
    WorkspaceList now = std::exchange(m_programs, std::move(*m_before));
    write(chosen(), std::move(now));
    m_before.reset();  // one step back; pressing again does not redo
    m_undo->setEnabled(false);
}

void WorkspaceListWindow::replaceChosen(const Operation& op) {
    const int row = chosen();
    const WindowState& window = m_state.window(op);
    if (row < 0 || window.programSlot.empty()) {
        return;
    }
    const std::string subprogram =
        window.calledSubprogram.empty() ? std::string() : fileBytes(window.calledSubprogram);
    const std::string bytes = fileBytes(window.programSlot);
    WorkspaceList before = m_programs;
    const Replacement done =
        replaceProgram(m_programs, static_cast<std::size_t>(row), bytes, subprogram);
    if (!done.replaced) {
        m_prompts.tell(this, errorCaption(),
                       tr("工作区里已有另一个 O%1 子程序，没有替换。")
                           .arg(QString::fromStdString(done.takenNumber)));
        return;
    }
    m_state.collected.record(bytes, std::string(op.title));
    write(row, std::move(before));
}

}  // namespace tesmara::ui
