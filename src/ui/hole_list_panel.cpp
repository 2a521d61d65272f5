#include "ui/hole_list_panel.hpp"

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "files/system_text.hpp"
#include "holes/coordinate_text.hpp"
#include "holes/hole_files.hpp"
#include "holes/patterns.hpp"
#include "operations/field_rules.hpp"
#include "ui/drawing_reading.hpp"
#include "ui/form.hpp"
#include "ui/hole_points_dialog.hpp"

namespace tesmara::ui {

namespace {

// The field a drawing's circle may fill: the hole's own diameter, or the
// mouth an angled hole has at the top, as a drawing's top view shows it.
// Thread and groove sizes are not what a circle of the drawing says.
std::string_view drawnDiameterField(const MultiHole& multi) {
    const std::vector<std::string_view> fields = holeFieldNames(multi);
    for (const std::string_view name : {"holeDiameter", "mouthDiameter"}) {
        if (std::find(fields.begin(), fields.end(), name) != fields.end()) {
            return name;
        }
    }
    return {};
}

// The column caption of a field: what the form's label calls it ("起始深度"
// for the box 第一刀), "坐标X" shortened to "X".
QString columnCaption(const Operation& op, std::string_view name) {
    if (name == kCoordX || name == kCoordY) {
        return name == kCoordX ? QStringLiteral("X") : QStringLiteral("Y");
    }
    const Field* f = findField(op, name);
    return qtText(f != nullptr ? fieldCaption(*f) : name);
}

// A pattern's texts, with a value that cannot be used named by its label.
HoleImport patternHoles(const std::optional<std::vector<HolePoint>>& points, std::size_t wrong,
                        const QStringList& labels, const std::vector<std::string>& texts) {
    HoleImport pattern;
    if (points) {
        pattern.points = *points;
        return pattern;
    }
    const bool typed = std::any_of(texts.begin(), texts.end(), [](auto& t) { return !t.empty(); });
    if (typed && wrong < static_cast<std::size_t>(labels.size())) {
        pattern.problems.push_back(
            {0, ImportError::BadPatternValue, labels[static_cast<int>(wrong)].toStdString()});
    }
    return pattern;
}

}  // namespace

// The hole list as table rows, read where the view asks.
class HoleTableModel : public QAbstractTableModel {
public:
    HoleTableModel(const MultiHoleState& state, const Operation& op,
                   std::vector<std::string_view> columns, QObject* parent)
        : QAbstractTableModel(parent), m_state(state), m_op(op), m_columns(std::move(columns)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_state.holes.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const Hole& hole = m_state.holes[static_cast<std::size_t>(index.row())];
        return qtText(hole.text(m_columns[static_cast<std::size_t>(index.column())]));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        if (orientation == Qt::Vertical) {
            return section + 1;
        }
        return columnCaption(m_op, m_columns[static_cast<std::size_t>(section)]);
    }
    // The list changed under the view.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const MultiHoleState& m_state;
    const Operation& m_op;
    std::vector<std::string_view> m_columns;
};

HoleListPanel::HoleListPanel(MultiHoleState& state, const Operation& op,
                             std::function<FieldValues()> readFields, QWidget* parent)
    : QWidget(parent), m_state(state), m_op(op), m_readFields(std::move(readFields)) {
    setObjectName(QStringLiteral("孔表"));
    m_columns = holeFieldNames(*op.multiHole);
    std::stable_partition(m_columns.begin(), m_columns.end(),
                          [](std::string_view n) { return n == kCoordX || n == kCoordY; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 4);
    m_model = new HoleTableModel(state, op, m_columns, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("孔列表"));
    m_table->setModel(m_model);
    // Rows of one height need no measuring, however many there are.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setDefaultSectionSize(56);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        emit holeChosen(chosenHole());
        enableButtons();
    });
    layout->addWidget(m_table, 1);
    m_buttons = new QGridLayout;
    layout->addLayout(m_buttons);
    buildButtons();
    refresh();
}

void HoleListPanel::buildButtons() {
    m_needChoice = {
        addButton(QStringLiteral("按钮_修改"), tr("修改"), 0, 0, [this] { replaceChosen(); }),
        addButton(QStringLiteral("按钮_删除"), tr("删除"), 0, 1, [this] { removeChosen(); }),
        addButton(QStringLiteral("按钮_上移"), tr("上移"), 1, 0, [this] { moveChosen(-1); }),
        addButton(QStringLiteral("按钮_下移"), tr("下移"), 1, 1, [this] { moveChosen(1); }),
    };
    m_undo = addButton(QStringLiteral("按钮_撤销"), tr("撤销"), 0, 2, [this] { undo(); });
    addButton(QStringLiteral("按钮_螺栓圆"), tr("圆周孔…"), 2, 0, [this] { offerBoltCircle(); });
    addButton(QStringLiteral("按钮_阵列"), tr("阵列孔…"), 2, 1, [this] { offerGrid(); });
    addButton(QStringLiteral("按钮_导入CSV"), tr("导入CSV…"), 3, 0, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("导入孔表"), {},
                                                          tr("孔表 (*.csv *.txt);;所有文件 (*)"));
        if (!path.isEmpty()) {
            importCsv(path);
        }
    });
    addButton(QStringLiteral("按钮_导入DXF"), tr("导入DXF…"), 3, 1, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("导入 DXF 图中的圆"), {},
                                                          tr("DXF 图 (*.dxf);;所有文件 (*)"));
        if (!path.isEmpty()) {
            importDxf(path);
        }
    });
}

QPushButton* HoleListPanel::addButton(const QString& name, const QString& caption, int row,
                                      int column, std::function<void()> action) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_buttons->addWidget(button, row, column);
    return button;
}

void HoleListPanel::refresh(int select) {
    {
        const QSignalBlocker quiet(m_table->selectionModel());
        m_model->reset();
        m_table->clearSelection();
        if (select >= 0 && select < m_model->rowCount()) {
            m_table->selectRow(select);
        }
    }
    m_table->viewport()->update();
    enableButtons();
}

QString HoleListPanel::cellText(int row, int column) const {
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

int HoleListPanel::chosenHole() const {
    const auto rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void HoleListPanel::chooseHole(int index) {
    if (index >= 0 && index < m_model->rowCount()) {
        m_table->selectRow(index);
        m_table->scrollTo(m_model->index(index, 0));
    }
}

void HoleListPanel::replaceChosen() {
    const int chosen = chosenHole();
    if (chosen >= 0 &&
        replaceHole(m_state, *m_op.multiHole, static_cast<std::size_t>(chosen), m_readFields())) {
        changed(chosen);
    }
}

void HoleListPanel::removeChosen() {
    const int chosen = chosenHole();
    if (chosen >= 0 && removeHole(m_state, static_cast<std::size_t>(chosen))) {
        changed(std::min(chosen, static_cast<int>(m_state.holes.size()) - 1));
    }
}

void HoleListPanel::moveChosen(int offset) {
    const int chosen = chosenHole();
    if (chosen >= 0 && moveHole(m_state, static_cast<std::size_t>(chosen), offset)) {
        changed(chosen + offset);
    }
}

void HoleListPanel::undo() {
    if (undoHoleChange(m_state)) {
        changed(-1);
    }
}

void HoleListPanel::changed(int select) {
    refresh(select);
    emit listChanged();
    emit holeChosen(chosenHole());
}

void HoleListPanel::enableButtons() {
    for (QPushButton* button : m_needChoice) {
        button->setEnabled(chosenHole() >= 0);
    }
    m_undo->setEnabled(!m_state.undoStack.empty());
}

void HoleListPanel::offer(HolePointsDialog& dialog) {
    if (dialog.exec() == QDialog::Accepted && !dialog.offered().points.empty()) {
        addHoles(m_state, *m_op.multiHole, m_readFields(), dialog.offered().points);
        changed(static_cast<int>(m_state.holes.size()) - 1);
    }
}

void HoleListPanel::offerBoltCircle() {
    const QStringList labels{tr("圆心X"), tr("圆心Y"), tr("圆直径"), tr("孔数"),
                             tr("起始角（度，可空）")};
    HolePointsDialog dialog(
        tr("圆周孔"), labels,
        [labels](const std::vector<std::string>& texts, bool) {
            std::vector<std::string> used = texts;
            if (used.back().empty()) {
                used.pop_back();
            }
            std::size_t wrong = 0;
            const auto pattern = readBoltCircle(used, wrong);
            return patternHoles(pattern ? std::optional(boltCirclePoints(*pattern)) : std::nullopt,
                                wrong, labels, texts);
        },
        this);
    offer(dialog);
}

void HoleListPanel::offerGrid() {
    const QStringList labels{tr("首孔X"), tr("首孔Y"),     tr("X间距"),
                             tr("Y间距"), tr("X方向孔数"), tr("Y方向孔数")};
    HolePointsDialog dialog(
        tr("阵列孔"), labels,
        [labels](const std::vector<std::string>& texts, bool) {
            std::size_t wrong = 0;
            const auto pattern = readGrid(texts, wrong);
            return patternHoles(pattern ? std::optional(gridPoints(*pattern)) : std::nullopt, wrong,
                                labels, texts);
        },
        this);
    offer(dialog);
}

void HoleListPanel::importCsv(const QString& path) {
    const HoleImport read = readHoleCsvFile(utf8Path(path.toStdString()), m_op);
    HolePointsDialog dialog(
        tr("导入孔表：%1").arg(path), {},
        [read](const std::vector<std::string>&, bool) { return read; }, this);
    offer(dialog);
}

void HoleListPanel::importDxf(const QString& path) {
    const auto read = readDrawingBeside(utf8Path(path.toStdString()), this);
    if (!read) {
        return;
    }
    const auto drawing = std::make_shared<const DxfCircles>(std::move(*read));
    const std::string_view diameterField = drawnDiameterField(*m_op.multiHole);
    HolePointsDialog dialog(
        tr("导入 DXF：%1").arg(path), {tr("只取直径（可空）")},
        [drawing, diameterField](const std::vector<std::string>& texts, bool takeDiameter) {
            const std::string_view field = takeDiameter ? diameterField : std::string_view();
            if (texts[0].empty()) {
                return dxfHoles(*drawing, std::nullopt, field);
            }
            const auto diameter = parseNumber(texts[0]);
            return diameter ? dxfHoles(*drawing, diameter, field)
                            : HoleImport{{}, {{0, ImportError::NotANumber, texts[0]}}, {}};
        },
        this,
        diameterField.empty() ? QString()
                              : tr("把圆的直径填入每个孔的「%1」")
                                    .arg(qtText(fieldCaption(*findField(m_op, diameterField)))));
    offer(dialog);
}

}  // namespace tesmara::ui
