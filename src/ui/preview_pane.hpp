#pragma once

#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/session.hpp"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QVBoxLayout;
class QPushButton;
class QTabWidget;

namespace tesmara::ui {

class PathView;
class RunPanel;

// A problem the form check found in a field: the field's control, the line
// shown and, for a multi-hole window's list, the hole whose text it is. A
// warning only tells of an unusual value.
struct FieldProblemItem {
    QString control;
    QString text;
    int hole = -1;
    bool warning = false;
};

// Problems to list, and how many more were found than are listed.
struct FieldProblemItems {
    std::vector<FieldProblemItem> items;
    std::size_t unlisted = 0;
    void add(FieldProblemItem item, std::size_t most);
    void add(FieldProblemItems more, std::size_t most);
};

// Beside an operation's form: the toolpath of its program slot, a summary
// and the diagnostics. Choosing a diagnostic, or clicking a move in the
// drawing, asks for its line in the main program or in the subprogram. The
// summary, the problems and the subprogram fold into tabs under the drawing,
// which keeps at least half the pane's height.
class PreviewPane : public QWidget {
    Q_OBJECT

public:
    explicit PreviewPane(QWidget* parent);

    // nullopt: no program yet.
    void showCheck(std::optional<SlotCheck> check);
    // Until the next showCheck: the program is being checked.
    void showRunning();
    // The window's fields or holes changed since the program shown was generated.
    void setStale(bool stale);
    bool isStale() const;

    // Null while there is none.
    const SlotCheck* shownCheck() const { return m_check.get(); }
    const PathView& pathView() const { return *m_view; }
    // A multi-hole window's pane also shows the subprogram the program calls.
    void addSubprogramPage();
    void showSubprogram(const QString& text);
    QPlainTextEdit* subprogramPage() const { return m_subprogram; }
    // Forwarded to the drawing: the hole list's centres and the chosen one.
    void setHoleMarks(std::vector<std::optional<QPointF>> centres, int chosen);
    // Listed before the diagnostics until the next call; choosing one asks for
    // its field (and hole). Of either kind the first kMostListed are listed,
    // then a line that counts the rest: a list of a hundred thousand holes
    // with an empty field has as many problems, too many to be read and to
    // be put in the list while the window waits.
    static constexpr std::size_t kMostListed = 1000;
    void setFieldProblems(FieldProblemItems items);
    // Found beside the window (a long hole list): listed after the others
    // when they arrive, unless setFieldProblems was called since.
    using FieldWork = std::function<FieldProblemItems()>;
    void addFieldProblemsLater(FieldWork work);
    // Nothing is still being looked for beside the window.
    bool fieldProblemsComplete() const { return !m_fieldPending; }
    int fieldRows() const;
    // The timeline, the part and the variables of the checked run.
    RunPanel* runPanel() const { return m_run; }
    QTabWidget* views() const { return m_views; }
    // The summary, the problems and the subprogram.
    QTabWidget* notes() const { return m_notes; }
    // The window's output box, whose cursor "运行到此行" reads.
    void setOutputBox(QPlainTextEdit* box);

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void lineChosen(int line);
    // A line of the called subprogram, counted from its "O" line.
    void subprogramLineChosen(int line);
    // A move of the subprogram was clicked: where it lies in X and Y.
    void subprogramMovePlaced(QPointF place);
    void holeChosen(int index);
    // The run lacks a tool's diameter or a register's radius.
    void toolTableRequested();
    void fieldChosen(const QString& control, int hole);

private:
    void showSummary();
    QString toolText() const;
    void listDiagnostics();
    void chooseRow(int row);
    void listFieldProblems();
    void listUnlisted(std::size_t unlisted);
    void chooseLine(int line);
    void selectSubprogramLine(int line);
    void showProblemsTab();
    void fitNotes();

    std::shared_ptr<const SlotCheck> m_check;  // shared with the drawing being built
    FieldProblemItems m_fieldProblems;
    PathView* m_view = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_summaryArea = nullptr;
    QLabel* m_stale = nullptr;
    QPushButton* m_toolTable = nullptr;
    QListWidget* m_diagnostics = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPlainTextEdit* m_subprogram = nullptr;
    QTabWidget* m_views = nullptr;
    QTabWidget* m_notes = nullptr;
    RunPanel* m_run = nullptr;
    QPlainTextEdit* m_outputBox = nullptr;
    std::uint64_t m_fieldGeneration = 0;
    bool m_fieldPending = false;
};

}  // namespace tesmara::ui
