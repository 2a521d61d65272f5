/*
 * Loads, stores and edits the operator's machine profile. Loading and storing go through
 * UserSettings under one key, as the text that machineProfileText writes and parseMachineProfile
 * reads. The window shows one line edit per entry of profileFields(), in that order, beside a
 * LinkSettingsBox for the serial line. "确定" turns the boxes back into profile text and parses it,
 * so the parser's checks and messages apply to what the operator typed. Only a text that parses
 * replaces the profile in AppState, gets stored and makes the window emit profileChanged.
 */
#include "ui/machine_profile_window.hpp"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "check/text/format.hpp"
#include "ui/form.hpp"
#include "ui/link_settings_box.hpp"
#include "ui/prompts.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {

namespace {

const QString kSettingsKey = QStringLiteral("machine/profile");

QString windowText(const char* text) {
    return QCoreApplication::translate("tesmara::ui::MachineProfileWindow", text);
}

}  // namespace

// Every failure returns a default-constructed profile, with the reason left in `problem`; success
// leaves `problem` empty.
MachineProfile loadMachineProfile(QString& problem) {
    problem.clear();
    UserSettings settings;
    if (settings.settings() == nullptr) {
        problem = settings.problem();
        return {};
    }
    // A missing key gives an empty string, which goes to the parser like any stored text.
    const QString stored = settings.settings()->value(kSettingsKey).toString();
    const MachineProfileRead read = parseMachineProfile(stored.toStdString());
    if (!read.ok()) {
        problem = windowText("保存的机床参数无法读取，改用默认值：") +
                  QString::fromStdString(profileValueProblem(read, Language::Chinese));
        return {};
    }
    return read.profile;
}

std::optional<QString> storeMachineProfile(const MachineProfile& profile) {
    UserSettings settings;
    // When no settings object exists, nothing is set, but save() is still asked, and its answer is
    // returned.
    if (settings.settings() != nullptr) {
        settings.settings()->setValue(kSettingsKey,
                                      QString::fromStdString(machineProfileText(profile)));
    }
    return settings.save();
}

MachineProfileWindow::MachineProfileWindow(AppState& state, Prompts& prompts, QWidget* owner)
    : QWidget(owner, Qt::Window), m_state(state), m_prompts(prompts) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("机床参数"));
    auto* form = new QFormLayout;
    // Each box gets the field's key as its object name and goes into m_boxes in the same order, so
    // fill and onApply can both index boxes and fields by one counter.
    for (const ProfileField& field : profileFields()) {
        auto* box = new QLineEdit(this);
        fitNumbers(box);
        box->setObjectName(QString::fromUtf8(field.key.data(), field.key.size()));
        const QString name = QString::fromStdString(profileFieldName(field, Language::Chinese));
        form->addRow(name, box);
        if (field.kind == ProfileFieldKind::Factor) {
            box->setToolTip(tr("0：每段之间准停；1：前瞻，转角允许时不减速"));
        }
        m_boxes.push_back(box);
    }
    auto* note = new QLabel(tr("加工时间按这些参数计算：加减速、换刀和主轴启动都计入。"), this);
    note->setWordWrap(true);
    auto* defaults = new QPushButton(tr("恢复默认"), this);
    auto* apply = new QPushButton(tr("确定"), this);
    defaults->setObjectName(QStringLiteral("按钮_恢复默认"));
    apply->setObjectName(QStringLiteral("按钮_确定"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(apply);
    m_link = new LinkSettingsBox(this);
    m_link->setSettings(state.machine.link);
    auto* motion = new QVBoxLayout;
    motion->addLayout(form);
    motion->addStretch();
    auto* sides = new QHBoxLayout;
    sides->addLayout(motion);
    sides->addWidget(m_link);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(sides);
    layout->addLayout(buttons);
    // fill touches only the motion boxes, so the serial settings in m_link keep what the operator
    // set.
    connect(defaults, &QPushButton::clicked, this, [this] { fill(MachineProfile{}); });
    connect(apply, &QPushButton::clicked, this, &MachineProfileWindow::onApply);
    fill(state.machine);
    useDesktopKeys(this);
    closeOnEscape(this);
}

void MachineProfileWindow::fill(const MachineProfile& profile) {
    const auto fields = profileFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_boxes[i]->setText(
            QString::fromStdString(check::formatShort(profile.*fields[i].member, 3)));
    }
}

// The boxes as a profile file, one line a box, so that a problem's line names its box.
void MachineProfileWindow::onApply() {
    const auto fields = profileFields();
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += std::string(fields[i].key) + " = " +
                m_boxes[i]->text().trimmed().remove(QLatin1Char('\n')).toStdString() + "\n";
    }
    const MachineProfileRead read = parseMachineProfile(text);
    if (!read.ok()) {
        QLineEdit* box = m_boxes[static_cast<std::size_t>(read.line - 1)];
        m_prompts.tell(this, errorCaption(),
                       tr("机床参数：") +
                           QString::fromStdString(profileValueProblem(read, Language::Chinese)));
        box->setFocus();
        box->selectAll();
        return;
    }
    // This assignment replaces the link settings too, so they must be copied from the box after
    // it, and before storing.
    m_state.machine = read.profile;
    m_state.machine.link = m_link->settings();
    // A failed store still leaves the new profile in use, emits profileChanged and closes the
    // window.
    if (const auto problem = storeMachineProfile(m_state.machine)) {
        m_prompts.tell(this, errorCaption(), tr("机床参数已用于本次运行，但没有保存：") + *problem);
    }
    emit profileChanged();
    close();
}

}  // namespace tesmara::ui
