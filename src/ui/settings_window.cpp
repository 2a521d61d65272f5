#include "ui/settings_window.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.hpp"
#include "ui/form.hpp"

namespace tesmara::ui {

namespace {

using enum ControlKind;

constexpr Control kControls[] = {
    {"标签1", Label, "", "安全高度：", {24, 8, 56, 20}},
    {"编辑框1", EditBox, "", "", {88, 8, 60, 20}},
    {"标签2", Label, "", "坐标：", {24, 32, 64, 24}},
    {"编辑框2", EditBox, "", "", {88, 32, 60, 20}},
    {"按钮1", Button, "", "确定", {40, 72, 80, 32}},
};

}  // namespace

SettingsWindow::SettingsWindow(AppState& state, QWidget* owner)
    : QWidget(owner, Qt::Window), m_state(state) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("设置"));
    move(50, 50);
    resize(173, 151);
    resize(width() + buildForm(this, kControls), height());
    setMinimumSize(size());
    m_safeHeight = findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    m_workOffset = findChild<QLineEdit*>(QStringLiteral("编辑框2"));
    m_safeHeight->setText(QString::fromStdString(shownSafeHeight(state.settings.safeHeight)));
    m_workOffset->setText(QString::fromStdString(state.settings.workOffset));
    auto* apply = findChild<QPushButton*>(QStringLiteral("按钮1"));
    connect(apply, &QPushButton::clicked, this, &SettingsWindow::onApply);
    // Enter in a field stores the settings, as "确定" does; Esc leaves them as they were.
    for (QLineEdit* edit : {m_safeHeight, m_workOffset}) {
        connect(edit, &QLineEdit::returnPressed, apply, &QPushButton::click);
    }
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("坐标提示"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: rgb(190, 0, 0);"));
    m_problem->hide();
    useDesktopKeys(this);
    closeOnEscape(this);
}

// A work offset the control has no G code for is refused here, before it
// reaches every program; the window stays open with what was typed.
void SettingsWindow::onApply() {
    const QString typed = m_workOffset->text();
    const std::optional<std::string> offset = workOffsetNumber(typed.toStdString());
    if (!offset) {
        tellProblem(typed);
        return;
    }
    applySettings(m_state, m_safeHeight->text().toStdString(), *offset);
    close();
}

void SettingsWindow::tellProblem(const QString& typed) {
    const QString range = tr("请填写 54～59 之间的数字（54 即 G54）。");
    QString text;
    if (typed.trimmed().isEmpty()) {
        text = tr("坐标没有填写：%1").arg(range);
    } else if (typed.contains(QLatin1Char('.'))) {
        text = tr("不支持附加坐标系「%1」：%2").arg(typed.trimmed(), range);
    } else {
        text = tr("「%1」不是工件坐标系：%2").arg(typed.trimmed(), range);
    }
    constexpr int kTop = 110;
    constexpr int kMargin = 8;
    const int width = this->width() - 2 * kMargin;
    m_problem->setText(text);
    m_problem->setGeometry(kMargin, kTop, width, m_problem->heightForWidth(width));
    m_problem->show();
    setMinimumHeight(std::max(minimumHeight(), m_problem->geometry().bottom() + kMargin));
    resize(this->width(), std::max(height(), minimumHeight()));
    m_workOffset->setFocus(Qt::OtherFocusReason);
    m_workOffset->selectAll();
}

}  // namespace tesmara::ui
