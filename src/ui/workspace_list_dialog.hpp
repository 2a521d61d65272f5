#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "app/app_state.hpp"
#include "workspace/workspace_list.hpp"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tesmara::ui {

class Prompts;

// "工作区…": the programs "多出" collected in this run, in export order, read
// from the workspace files each time it is shown and each time another
// window changes them. A program can be removed (after a question), moved,
// or replaced by the program its window holds now; each change rewrites the
// files at once, so "汇出" exports what the list shows, and "撤销" takes the
// last change back until another window changes the files.
class WorkspaceListWindow : public QWidget {
    Q_OBJECT

public:
    WorkspaceListWindow(AppState& state, Prompts& prompts, QWidget* owner);

    // Reads the files again, as another window changed them.
    void reload();
    QListWidget* list() const { return m_list; }
    // The chosen program becomes `op`'s current program.
    void replaceChosen(const Operation& op);
    void removeChosen();
    void moveChosen(int offset);
    void undo();
    // "发送到机床": the whole export to the machine.
    void sendToMachine();
    // "写到U盘/CF卡": the whole export as a file on the control's stick or card.
    void writeCard();
    bool canUndo() const { return m_before.has_value(); }

signals:
    // This window rewrote the workspace files.
    void changed();

private:
    void readFiles();
    void showList(int select);
    // `before`: the list as it was, for "撤销".
    void write(int select, WorkspaceList before);
    int chosen() const;
    std::optional<std::string> exportText();
    void fillReplacements();

    AppState& m_state;
    Prompts& m_prompts;
    WorkspaceList m_programs;
    QListWidget* m_list = nullptr;
    QLabel* m_ending = nullptr;
    QComboBox* m_replacements = nullptr;
    QPushButton* m_undo = nullptr;
    std::optional<WorkspaceList> m_before;  // what "撤销" writes back
};

// Said in the main window and the list before "汇出": the collected programs
// do not end with M30 or M02; empty when they do or when there are none.
QString endingNotice(const WorkspaceList& list);

}  // namespace tesmara::ui
