/*
 * Edits the tool table in a table widget and keeps it in the per-user settings as CSV text. The
 * window fills its rows from AppState::tools. On "确定", the rows are turned back into CSV and
 * passed through the same parser as the stored text, so both paths share one set of rules. A parse
 * error selects the offending row and keeps the window open. Success replaces AppState::tools,
 * stores the table, emits tableChanged and closes the window. loadToolTable and storeToolTable
 * read and write the same settings key.
 */
#include "ui/tool_table_window.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "check/text/format.hpp"
#include "ui/form.hpp"
#include "ui/prompts.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {

namespace {

const QString kSettingsKey = QStringLiteral("toolTable/csv");

// The simulation's shape columns follow the three the checker needs, then
// the hole-making tools' point angle, pitch and hand.
enum Column {
    kTool,
    kDiameter,
    kRegister,
    kCorner,
    kFlutes,
    kStickOut,
    kHolder,
    kPointAngle,
    kPitch,
    kHand,
    kColumns
};

// A cell never edited has no item and reads as empty, the same as a blank one.
QString cellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item != nullptr ? item->text().trimmed() : QString();
}

// One CSV line per row, so that a problem's line names its row.
std::string csvOf(const QTableWidget& table) {
    std::string csv =
        "tool,diameter,radius_register,corner_radius,flute_length,stick_out,holder_diameter,"
        "point_angle,pitch,hand\n";
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kColumns; ++column) {
            // Commas are stripped so a typed comma cannot split a cell into two CSV fields.
            cells << cellText(table, row, column).remove(QLatin1Char(','));
        }
        // An all-blank row still yields a line, so table row r (from 0) is always CSV line r + 2,
        // after the header.
        const bool blank = cells.join(QString()).isEmpty();
        csv += (blank ? QString() : cells.join(QLatin1Char(','))).toStdString() + "\n";
    }
    return csv;
}

}  // namespace

check::ToolTable loadToolTable(QString& problem) {
    problem.clear();
    UserSettings settings;
    // When the settings cannot be opened, the reason comes from UserSettings and the table is
    // empty.
    if (settings.settings() == nullptr) {
        problem = settings.problem();
        return {};
    }
    const QString stored = settings.settings()->value(kSettingsKey).toString();
    // With nothing stored yet, the table is empty and problem stays empty.
    if (stored.isEmpty()) {
        return {};
    }
    check::ToolTableRead read = check::parseToolTable(stored.toStdString());
    if (!read.ok()) {
        problem = QCoreApplication::translate("tesmara::ui::ToolTableWindow",
                                              "保存的刀具表无法读取，刀具表为空：") +
                  toolTableProblemText(read);
        return {};
    }
    return std::move(read.table);
}

std::optional<QString> storeToolTable(const check::ToolTable& table) {
    UserSettings settings;
    // save() is called even when no settings are open, and its answer is what the caller gets.
    if (settings.settings() != nullptr) {
        settings.settings()->setValue(kSettingsKey,
                                      QString::fromStdString(check::toolTableCsv(table)));
    }
    return settings.save();
}

QString toolTableProblemText(const check::ToolTableRead& read) {
    using enum check::ToolTableProblem;
    const QString reason = QString::fromStdString(read.reason(Language::Chinese));
    // The window's rows do not count the CSV header.
    return read.problem == MissingHeader || read.problem == BadHeader
               ? reason
               : QCoreApplication::translate("tesmara::ui::ToolTableWindow", "第 %1 行：")
                         .arg(read.line - 1) +
                     reason;
}

ToolTableWindow::ToolTableWindow(AppState& state, Prompts& prompts, QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_state(state),
      m_prompts(prompts),
      m_table(new QTableWidget(this)) {
    // The window deletes itself when closed; closed() tells the owner first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("刀具表"));
    m_table->setObjectName(QStringLiteral("刀具表格"));
    m_table->setColumnCount(kColumns);
    m_table->setHorizontalHeaderLabels(
        {tr("刀具号 T"), tr("直径 mm"), tr("半径寄存器 D"), tr("圆角半径 mm"), tr("刃长 mm"),
         tr("伸出长度 mm"), tr("刀柄直径 mm"), tr("刀尖角 °"), tr("螺距 mm"), tr("旋向 R/L")});
    m_table->horizontalHeaderItem(kCorner)->setToolTip(
        tr("0 为平底刀，直径的一半为球头刀；后四项只用于毛坯模拟，可空着"));
    m_table->horizontalHeaderItem(kPointAngle)
        ->setToolTip(
            tr("钻头、中心钻、倒角刀的刀尖全角，例如 118；表单里的刀尖角与它不同时会提醒"));
    m_table->horizontalHeaderItem(kHand)->setToolTip(
        tr("丝锥的旋向：R 右旋（G84），L 左旋（G74）；螺距、旋向与攻丝表单不同时会提醒"));
    m_table->horizontalHeaderItem(kRegister)->setToolTip(
        tr("空着时，半径存放在与刀具号相同的 D 中"));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows start from the table now in use, not from the stored copy.
    for (const check::ToolEntry& e : state.tools.tools) {
        addRow(e);
    }
    auto* add = new QPushButton(tr("添加"), this);
    auto* remove = new QPushButton(tr("删除"), this);
    auto* apply = new QPushButton(tr("确定"), this);
    add->setObjectName(QStringLiteral("按钮_添加"));
    remove->setObjectName(QStringLiteral("按钮_删除"));
    apply->setObjectName(QStringLiteral("按钮_确定"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &ToolTableWindow::onAdd);
    connect(remove, &QPushButton::clicked, this, &ToolTableWindow::onRemove);
    connect(apply, &QPushButton::clicked, this, &ToolTableWindow::onApply);
    resize(960, 300);
    useDesktopKeys(this);
}

void ToolTableWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void ToolTableWindow::addRow(const check::ToolEntry& e) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    const auto number = [](double v) { return QString::fromStdString(check::formatShort(v, 4)); };
    // A zero tool, diameter or register shows as an empty cell, and an empty optional does the
    // same.
    m_table->setItem(row, kTool,
                     new QTableWidgetItem(e.tool ? QString::number(e.tool) : QString()));
    m_table->setItem(row, kDiameter,
                     new QTableWidgetItem(e.diameter > 0 ? number(e.diameter) : QString()));
    m_table->setItem(
        row, kRegister,
        new QTableWidgetItem(e.radiusRegister ? QString::number(e.radiusRegister) : QString()));
    const std::optional<double> shape[] = {e.cornerRadius, e.fluteLength, e.stickOut,
                                           e.holderDiameter};
    // Fills the four optional shape columns through kCorner + i, which needs the enum's order.
    for (int i = 0; i < 4; ++i) {
        m_table->setItem(row, kCorner + i,
                         new QTableWidgetItem(shape[i] ? number(*shape[i]) : QString()));
    }
    m_table->setItem(row, kPointAngle,
                     new QTableWidgetItem(e.pointAngle ? number(*e.pointAngle) : QString()));
    m_table->setItem(row, kPitch, new QTableWidgetItem(e.pitch ? number(*e.pitch) : QString()));
    // An empty hand shows as an empty cell; otherwise R for right and L for left.
    const QString hand = !e.hand                               ? QString()
                         : *e.hand == check::ThreadHand::Right ? QStringLiteral("R")
                                                               : QStringLiteral("L");
    m_table->setItem(row, kHand, new QTableWidgetItem(hand));
}

void ToolTableWindow::onAdd() {
    // A default entry gives an all-blank row. Editing starts in its tool cell.
    addRow({});
    m_table->setCurrentCell(m_table->rowCount() - 1, kTool);
    m_table->editItem(m_table->item(m_table->rowCount() - 1, kTool));
}

void ToolTableWindow::onRemove() {
    // Does nothing when no row is current.
    if (m_table->currentRow() >= 0) {
        m_table->removeRow(m_table->currentRow());
    }
}

void ToolTableWindow::onApply() {
    check::ToolTableRead read = check::parseToolTable(csvOf(*m_table));
    if (!read.ok()) {
        m_prompts.tell(this, errorCaption(), tr("刀具表：") + toolTableProblemText(read));
        m_table->setCurrentCell(read.line - 2, 0);
        return;
    }
    // The parsed table is applied before it is stored, so a failed store still leaves it in use.
    m_state.tools = std::move(read.table);
    // The table serves this run even when it cannot be kept for the next.
    if (const auto problem = storeToolTable(m_state.tools)) {
        m_prompts.tell(this, errorCaption(), tr("刀具表已用于本次运行，但没有保存：") + *problem);
    }
    emit tableChanged();
    close();
}

}  // namespace tesmara::ui
