#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/app_state.hpp"

class QLineEdit;

namespace tesmara::ui {

class LinkSettingsBox;
class Prompts;

// The machine profile as the operator last stored it, kept per user like the
// tool table; a stored text that cannot be read gives the defaults and the
// reason in `problem`.
MachineProfile loadMachineProfile(QString& problem);
// Nothing, or why the profile could not be stored, naming the file.
std::optional<QString> storeMachineProfile(const MachineProfile& profile);

// "机床参数": one box per value of the profile, with its unit, and beside
// them the serial line's settings. "确定" checks every box, stores the
// profile for this and later runs and closes; a box in error is named and
// keeps the window open. "恢复默认" fills in the default values of motion.
class MachineProfileWindow : public QWidget {
    Q_OBJECT

public:
    MachineProfileWindow(AppState& state, Prompts& prompts, QWidget* owner);

signals:
    void profileChanged();

private:
    void fill(const MachineProfile& profile);
    void onApply();

    AppState& m_state;
    Prompts& m_prompts;
    std::vector<QLineEdit*> m_boxes;  // in the order of profileFields()
    LinkSettingsBox* m_link = nullptr;
};

}  // namespace tesmara::ui
