#include "ui/variables_table.hpp"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "check/text/format.hpp"

namespace tesmara::ui {

namespace {

constexpr QColor kChanged{255, 236, 160};

// The locals first, each in its place, then the others the run has set.
std::vector<VariableAt> listedVariables(const Timeline* timeline, std::int64_t block) {
    std::vector<VariableAt> listed;
    for (int n = 1; n <= VariablesTable::kLocalCount; ++n) {
        listed.push_back({n, std::numeric_limits<double>::quiet_NaN(), -1, 0});
    }
    if (timeline == nullptr) {
        return listed;
    }
    for (const VariableAt& v : timeline->variablesAt(block)) {
        if (v.number >= 1 && v.number <= VariablesTable::kLocalCount) {
            listed[static_cast<std::size_t>(v.number - 1)] = v;
        } else {
            listed.push_back(v);
        }
    }
    return listed;
}

}  // namespace

QString lineName(int line, int slotLines) {
    if (line > slotLines && slotLines > 0) {
        return QObject::tr("子程序第 %1 行").arg(line - slotLines);
    }
    return QObject::tr("第 %1 行").arg(line);
}

VariablesTable::VariablesTable(QWidget* parent)
    : QWidget(parent), m_filter(new QLineEdit(this)), m_table(new QTableWidget(0, 3, this)) {
    setObjectName(QStringLiteral("变量"));
    m_filter->setObjectName(QStringLiteral("变量筛选"));
    m_filter->setPlaceholderText(tr("筛选：输入变量号，如 5 或 #105"));
    m_filter->setClearButtonEnabled(true);
    m_table->setObjectName(QStringLiteral("变量表"));
    m_table->setHorizontalHeaderLabels({tr("变量"), tr("值"), tr("最后设定")});
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_filter);
    layout->addWidget(m_table, 1);
    connect(m_filter, &QLineEdit::textChanged, this, &VariablesTable::applyFilter);
    showAt(nullptr, 0, 0);
}

void VariablesTable::showAt(const Timeline* timeline, std::int64_t block, int slotLines) {
    // Marked: set after the block shown before and up to this one.
    const std::int64_t since =
        timeline == m_shownTimeline && m_shownBlock >= 0 && m_shownBlock < block ? m_shownBlock
                                                                                 : block - 1;
    m_shownTimeline = timeline;
    m_shownBlock = block;
    const std::vector<VariableAt> variables = listedVariables(timeline, block);
    m_table->setRowCount(static_cast<int>(variables.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const VariableAt& v = variables[static_cast<std::size_t>(row)];
        const bool set = v.block >= 0;
        const bool changed = set && v.block > since && v.block <= block;
        const QString value =
            std::isnan(v.value) ? tr("空") : QString::fromStdString(check::formatShort(v.value, 4));
        const QStringList cells{QStringLiteral("#%1").arg(v.number), value,
                                set ? lineName(v.line, slotLines) : tr("—")};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem* cell = m_table->item(row, column);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                m_table->setItem(row, column, cell);
            }
            cell->setText(cells[column]);
            cell->setData(Qt::UserRole, changed);
            cell->setBackground(changed ? QBrush(kChanged) : QBrush());
        }
    }
    m_table->resizeColumnsToContents();
    applyFilter();
}

void VariablesTable::applyFilter() {
    QString wanted = m_filter->text().trimmed();
    if (wanted.startsWith(QLatin1Char('#'))) {
        wanted.remove(0, 1);
    }
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString name = m_table->item(row, 0)->text().mid(1);
        m_table->setRowHidden(row, !wanted.isEmpty() && !name.contains(wanted));
    }
}

int VariablesTable::rowOf(int number) const {
    const QString name = QStringLiteral("#%1").arg(number);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 0)->text() == name) {
            return row;
        }
    }
    return -1;
}

QString VariablesTable::valueText(int number) const {
    const int row = rowOf(number);
    return row >= 0 ? m_table->item(row, 1)->text() : QString();
}

bool VariablesTable::marked(int number) const {
    const int row = rowOf(number);
    return row >= 0 && m_table->item(row, 0)->data(Qt::UserRole).toBool();
}

}  // namespace tesmara::ui
