#include "ui/hole_points_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/import_problem_text.hpp"
#include "holes/coordinate_text.hpp"
#include "ui/form.hpp"
#include "ui/points_view.hpp"

namespace tesmara::ui {

HolePointsDialog::HolePointsDialog(const QString& title, const QStringList& inputs, Compute compute,
                                   QWidget* parent, const QString& option)
    : QDialog(parent), m_compute(std::move(compute)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const QString& label : inputs) {
        auto* edit = new QLineEdit(this);
        fitNumbers(edit);
        connect(edit, &QLineEdit::textChanged, this, &HolePointsDialog::recompute);
        form->addRow(label, edit);
        m_inputs.push_back(edit);
    }
    layout->addLayout(form);
    if (!option.isEmpty()) {
        m_option = new QCheckBox(option, this);
        m_option->setObjectName(QStringLiteral("导入选项"));
        connect(m_option, &QCheckBox::toggled, this, &HolePointsDialog::recompute);
        layout->addWidget(m_option);
    }
    m_view = new PointsView(this);
    layout->addWidget(m_view, 1);
    m_count = new QLabel(this);
    layout->addWidget(m_count);
    m_problems = new QListWidget(this);
    m_problems->setMaximumHeight(100);
    // A problem names the field and why; it is read whole, not scrolled sideways.
    m_problems->setWordWrap(true);
    m_problems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_problems->setResizeMode(QListView::Adjust);
    layout->addWidget(m_problems);
    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(tr("添加"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 460);
    recompute();
}

void HolePointsDialog::recompute() {
    std::vector<std::string> texts;
    for (const QLineEdit* edit : m_inputs) {
        texts.push_back(edit->text().toStdString());
    }
    m_offered = m_compute(texts, m_option != nullptr && m_option->isChecked());
    std::vector<std::optional<QPointF>> points;
    std::vector<double> diameters;
    for (const HolePoint& p : m_offered.points) {
        const auto x = parseNumber(p.x);
        const auto y = parseNumber(p.y);
        points.push_back(x && y ? std::optional(QPointF(*x, *y)) : std::nullopt);
        diameters.push_back(p.drawn);
    }
    m_view->setPoints(std::move(points), std::move(diameters));
    m_count->setText(tr("将添加 %1 个孔（红色为第一个）").arg(m_offered.points.size()));
    m_problems->clear();
    for (const auto* list : {&m_offered.notes, &m_offered.problems}) {
        for (const ImportProblem& problem : *list) {
            m_problems->addItem(problemText(problem));
        }
    }
    m_problems->setVisible(m_problems->count() > 0);
    m_add->setEnabled(!m_offered.points.empty());
}

QString problemText(const ImportProblem& problem) {
    const QString reason = qtText(importProblemReason(problem, Language::Chinese));
    return problem.line > 0 ? HolePointsDialog::tr("第 %1 行：%2").arg(problem.line).arg(reason)
                            : reason;
}

}  // namespace tesmara::ui
