#pragma once

#include <QWidget>

#include "app/app_state.hpp"

class QLabel;
class QLineEdit;

namespace tesmara::ui {

// "设置": shows the two settings when it opens; "确定" stores them and closes,
// unless the work offset is not one of 54 to 59: then it says so beneath.
// Closing it by its frame changes nothing.
class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    SettingsWindow(AppState& state, QWidget* owner);

private:
    void onApply();
    void tellProblem(const QString& typed);

    AppState& m_state;
    QLineEdit* m_safeHeight = nullptr;
    QLineEdit* m_workOffset = nullptr;
    QLabel* m_problem = nullptr;
};

}  // namespace tesmara::ui
