/*
 * The bar under a form reads and writes the remembered-values store for one operation and hands
 * any values it finds to the form through the fill signal. Presets are saved from the form's
 * current values, taken through the read callback when saving. After each store call,
 * tellStoreProblem takes any problem the store recorded and shows it through Prompts. The thread
 * table exists only on forms with a threadPitch field; choosing a row and typing a name both end
 * in chooseThread.
 */
#include "ui/values_bar.hpp"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "holes/thread_table.hpp"
#include "ui/form.hpp"
#include "ui/prompts.hpp"

namespace tesmara::ui {

ValuesBar::ValuesBar(const Operation& op, Prompts& prompts, std::function<FormValues()> read,
                     QWidget* parent)
    : QWidget(parent), m_op(op), m_prompts(prompts), m_read(std::move(read)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    auto* last = new QPushButton(tr("上次的值"), this);
    last->setObjectName(QStringLiteral("按钮_上次的值"));
    last->setToolTip(tr("填入上次生成程序时的值"));
    connect(last, &QPushButton::clicked, this, &ValuesBar::fillLast);
    layout->addWidget(last);

    m_presets = new QToolButton(this);
    m_presets->setObjectName(QStringLiteral("按钮_预设"));
    m_presets->setText(tr("预设"));
    m_presets->setPopupMode(QToolButton::InstantPopup);
    m_presets->setMenu(new QMenu(m_presets));
    connect(m_presets->menu(), &QMenu::aboutToShow, this, &ValuesBar::rebuildPresetMenu);
    layout->addWidget(m_presets);

    // Forms without a threadPitch field get no thread table, and m_threads stays null for them.
    if (findField(op, "threadPitch") != nullptr) {
        buildThreadTable(layout);
    }
    layout->addStretch();
}

// Every size with its pitch, searched by typing ("24" lists the M24 threads);
// Enter takes a name as a drawing writes it ("M24x2"). The list shows a
// screenful at most.
void ValuesBar::buildThreadTable(QHBoxLayout* layout) {
    constexpr int kShownRows = 16;
    m_threads = new QComboBox(this);
    m_threads->setObjectName(QStringLiteral("螺纹表"));
    m_threads->setToolTip(tr("按 ISO 公制螺纹填入大径、螺距和小径"));
    m_threads->setEditable(true);
    // Typed text is never added as a row, so the combo's row indexes stay those of
    // metricThreads(), which chooseThread relies on.
    m_threads->setInsertPolicy(QComboBox::NoInsert);
    m_threads->setMaxVisibleItems(kShownRows);
    const QString hint = tr("螺纹表：输入搜索，如 M24");
    m_threads->lineEdit()->setPlaceholderText(hint);
    for (const MetricThread& thread : metricThreads()) {
        m_threads->addItem(qtText(threadLabel(thread)));
        m_threads->setItemData(m_threads->count() - 1, thread.coarse ? tr("粗牙") : tr("细牙"),
                               Qt::ToolTipRole);
    }
    // No row is chosen at first, so the placeholder shows and nothing is filled until the operator
    // picks a thread.
    m_threads->setCurrentIndex(-1);
    constexpr int kArrowRoom = 40;
    // Wide enough for the placeholder text plus 40 pixels for the drop arrow.
    m_threads->setMinimumWidth(m_threads->fontMetrics().horizontalAdvance(hint) + kArrowRoom);
    QCompleter* search = m_threads->completer();
    // Matching anywhere in the label lets "24" find every label containing it, not only those that
    // begin with it.
    search->setFilterMode(Qt::MatchContains);
    search->setCaseSensitivity(Qt::CaseInsensitive);
    search->setCompletionMode(QCompleter::PopupCompletion);
    search->setMaxVisibleItems(kShownRows);
    connect(m_threads, &QComboBox::activated, this, &ValuesBar::chooseThread);
    // Enter parses the typed name; a parsed thread is matched to the table by diameter and pitch,
    // and each matching row is selected and filled. Text that does not parse to a thread changes
    // nothing.
    connect(m_threads->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const std::optional<MetricThread> typed =
            findThread(m_threads->currentText().toStdString());
        const auto threads = metricThreads();
        for (std::size_t i = 0; typed && i < threads.size(); ++i) {
            if (threads[i].diameter == typed->diameter && threads[i].pitch == typed->pitch) {
                m_threads->setCurrentIndex(static_cast<int>(i));
                chooseThread(static_cast<int>(i));
            }
        }
    });
    layout->addWidget(m_threads);
}

void ValuesBar::fillLast() {
    const auto values = rememberedValues().last(m_op);
    // Told before the values are checked, so a store failure is shown even when there is nothing
    // to fill.
    tellStoreProblem();
    if (values) {
        emit fill(*values);
    }
}

void ValuesBar::savePreset(const QString& name) {
    rememberedValues().savePreset(m_op, name, m_read());
    tellStoreProblem();
}

void ValuesBar::fillPreset(const QString& name) {
    const auto values = rememberedValues().preset(m_op, name);
    // Shown even when the preset is not found, so a store failure is not hidden.
    tellStoreProblem();
    if (values) {
        emit fill(*values);
    }
}

void ValuesBar::deletePreset(const QString& name) {
    rememberedValues().removePreset(m_op, name);
    tellStoreProblem();
}

void ValuesBar::chooseThread(int row) {
    const auto threads = metricThreads();
    // A row outside the table, such as -1 for no selection, fills nothing.
    if (row < 0 || row >= static_cast<int>(threads.size())) {
        return;
    }
    const ThreadTexts texts = threadTexts(threads[static_cast<std::size_t>(row)]);
    // Only the three thread fields are named here, from the table's texts for the chosen size.
    emit fill({{{"threadMajorDiameter", texts.majorDiameter},
                {"threadPitch", texts.pitch},
                {"threadMinorDiameter", texts.minorDiameter}},
               std::nullopt,
               std::nullopt});
}

void ValuesBar::askPresetName() {
    bool ok = false;
    // Trimmed, so a name of only spaces becomes empty.
    const QString name = QInputDialog::getText(this, tr("存为预设"), tr("预设名称："),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    // Cancel or an empty name saves nothing.
    if (ok && !name.isEmpty()) {
        savePreset(name);
    }
}

// Built when it opens, so that presets saved in another window show up.
void ValuesBar::rebuildPresetMenu() {
    QMenu* menu = m_presets->menu();
    menu->clear();
    connect(menu->addAction(tr("存为预设…")), &QAction::triggered, this, &ValuesBar::askPresetName);
    const QStringList names = rememberedValues().presetNames(m_op);
    QMenu* remove = nullptr;
    if (!names.isEmpty()) {
        menu->addSeparator();
        // The delete submenu is made only when there are names, so remove is never null inside the
        // loop below.
        remove = new QMenu(tr("删除预设"), menu);
    }
    for (const QString& name : names) {
        connect(menu->addAction(tr("填入“%1”").arg(name)), &QAction::triggered, this,
                [this, name] { fillPreset(name); });
        connect(remove->addAction(name), &QAction::triggered, this,
                [this, name] { deletePreset(name); });
    }
    if (remove != nullptr) {
        menu->addSeparator();
        menu->addMenu(remove);
    }
    // Reading the preset names can also leave a store problem, shown here once the menu is built.
    tellStoreProblem();
}

void ValuesBar::tellStoreProblem() {
    if (const auto problem = rememberedValues().takeProblem()) {
        m_prompts.tell(window(), errorCaption(), *problem);
    }
}

}  // namespace tesmara::ui
