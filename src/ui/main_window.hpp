#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

class QLabel;

#include "app/app_state.hpp"

namespace tesmara::ui {

class OperationWindow;
class Prompts;
class MachineProfileWindow;
class SettingsWindow;
class ToolTableWindow;
class WorkspaceListWindow;

// The launcher: one button per operation, "汇出", "设置" and "刀具表". Creating it
// starts the run (empty workspace, default settings); destroying it ends it
// and takes the modeless windows with it.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(AppState& state, Prompts& prompts);

    // The open window of an operation, or null.
    OperationWindow* openWindow(const Operation& op) const;
    // "刀具表", also asked for by a preview that lacks a radius.
    void showToolTable();
    ToolTableWindow* toolTableWindow() const;
    // "工作区…": the collected programs, to remove, move or replace.
    void showWorkspaceList();
    WorkspaceListWindow* workspaceList() const;
    // Whether the collected programs end; said under the buttons.
    void showEnding();
    // "机床参数…".
    void showMachineProfile();
    MachineProfileWindow* machineProfileWindow() const;

protected:
    // Programs collected and not exported are not given up without asking.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void launch(const Operation& op);
    void placeBeside(QWidget* window) const;
    void showSettings();
    void exportWorkspace();
    void refreshPreviews();
    // Another window changed the workspace files: the list and the notice follow.
    void workspaceChanged();
    // "工艺单" of every program collected in the workspace.
    void workspaceSheet();
    // "从机床接收": the program the control punches, into a file the operator names.
    void receiveFromMachine();

    AppState& m_state;
    Prompts& m_prompts;
    std::map<const Operation*, QPointer<OperationWindow>> m_windows;
    QPointer<SettingsWindow> m_settings;
    QPointer<ToolTableWindow> m_toolTable;
    QPointer<WorkspaceListWindow> m_workspaceList;
    QLabel* m_ending = nullptr;
    QPointer<MachineProfileWindow> m_machine;
    QString m_lastPath;       // the export dialog's last confirmed path
    QString m_receivedPath;   // the last file a received program was saved as
    bool m_exported = false;  // "汇出" wrote its file; closing now loses nothing
};

}  // namespace tesmara::ui
