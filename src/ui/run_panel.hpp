#pragma once

#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/session.hpp"
#include "render/part_field.hpp"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tesmara {
struct SlotPart;
}

namespace tesmara::ui {

class PartView;
class PathView;
class SectionView;
class TimelineBar;
class VariablesTable;

// The timeline of the previewed run and what follows it: the part as cut up
// to the block, the path so far, the variables, the line in the program, and
// "运行到此行" / "运行到报错处". The pages (part, section, variables) are put
// in the pane's tabs; the bar itself goes under them.
class RunPanel : public QWidget {
    Q_OBJECT

public:
    RunPanel(QWidget* parent, PathView* path);
    ~RunPanel() override;

    QWidget* partPage() const { return m_partPage; }
    PartView* partView() const { return m_part; }
    SectionView* sectionView() const { return m_section; }
    VariablesTable* variablesTable() const { return m_variables; }
    TimelineBar* timelineBar() const { return m_bar; }
    // "运行到此行" and "运行到报错处", put beside the pane's tabs.
    QWidget* runButtons() const { return m_buttons; }
    QListWidget* measurements() const { return m_measurements; }
    // The part of the shown run once cut; null before.
    const SlotPart* slotPart() const { return m_slotPart.get(); }

    // nullptr: nothing to play. Shows the run at its end.
    void showRun(const SlotCheck* check);
    // The boxes whose cursor names the line "运行到此行" runs to: the
    // program's and the subprogram's (either may be null).
    void setLineBoxes(QPlainTextEdit* program, QPlainTextEdit* subprogram);
    // The next block after the shown one that runs `line` of the checked text.
    void runToLine(int line);
    void runToError();
    // Until the part asked for last is shown (for tests and pictures).
    void waitForPart();
    // The part is being cut, or the part at a block made.
    bool partPending() const { return m_cut != nullptr || m_partPending; }

signals:
    // The line of the checked text the shown block comes from.
    void lineShown(int line);

private:
    void showBlock(std::int64_t block);
    void startCut();
    void cutDone(std::uint64_t generation, std::shared_ptr<const SlotPart> part);
    void sketchDone(std::uint64_t generation, std::shared_ptr<const SlotPart> sketch);
    void requestPart(std::int64_t block);
    void partDone(std::uint64_t generation, render::PartField field);
    int chosenLine() const;
    void showMeasurements();
    // Runs the timeline to the fault the list's row `row` names.
    void runToFault(int row);
    void setStatus(const QString& text);

    struct PartJob;

    const SlotCheck* m_check = nullptr;
    PathView* m_path = nullptr;
    QWidget* m_partPage = nullptr;
    PartView* m_part = nullptr;
    QListWidget* m_measurements = nullptr;
    SectionView* m_section = nullptr;
    VariablesTable* m_variables = nullptr;
    TimelineBar* m_bar = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_toLine = nullptr;
    QPushButton* m_toError = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_programBox = nullptr;
    QPlainTextEdit* m_subprogramBox = nullptr;
    bool m_subprogramLast = false;   // the subprogram's cursor moved last
    std::shared_ptr<PartJob> m_cut;  // the run being simulated
    std::uint64_t m_cutGeneration = 0;
    std::shared_ptr<const SlotPart> m_slotPart;
    std::shared_ptr<PartJob> m_job;  // the part at a block being made
    std::uint64_t m_generation = 0;
    bool m_partPending = false;
    bool m_quiet = false;
    // Last, so that the part being made is finished before anything else goes.
    QThreadPool m_pool;
};

// The pane's views in tabs: the path, then the run panel's pages.
QTabWidget* addRunTabs(QWidget* parent, PathView* path, RunPanel* run);

}  // namespace tesmara::ui
