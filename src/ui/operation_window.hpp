#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "app/app_state.hpp"
#include "app/session.hpp"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace tesmara::ui {

class CheckRunner;
class HoleListPanel;
class LastHoles;
class PreviewPane;
class Prompts;
class ValuesBar;
struct FormValues;

// One operation's window, built from its form table. Modeless windows are
// owned by `owner`; modal ones have no owner and block the whole program.
// The toolpath preview sits to the right of the form, a strip under both
// holds the button that hides or shows it, and a line over the strip, from
// the output box rightwards, says what "多出" did. A larger window gives its
// room to the output box and the preview; the form keeps its places. A
// shorter one (a 1366×768 screen) takes it from the output box, the hole list
// and the preview, down to leastSize(); only a window smaller than that
// scrolls, so that every control stays within reach.
class OperationWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPreviewWidth = 440;
    static constexpr int kStripHeight = 30;
    static constexpr int kStatusHeight = 34;

    OperationWindow(AppState& state, const Operation& op, Prompts& prompts, QWidget* owner);
    ~OperationWindow() override;

    const Operation& operation() const { return m_op; }
    PreviewPane* preview() const { return m_preview; }
    const CheckRunner& previewCheck() const { return *m_check; }
    HoleListPanel* holeList() const { return m_holes; }
    ValuesBar* valuesBar() const { return m_values; }
    // The preview runs the program slot again, e.g. with a new tool table.
    void refreshPreview() { showProgramSlot(); }
    // The size that shows the whole form, the buttons and the preview if shown.
    QSize formSize() const;
    // The least size that shows every control without scrolling: the output
    // box, the hole list and the preview as short as they may be.
    QSize leastSize() const;
    static constexpr int kLeastOutputHeight = 160;
    // What holds the form, the hole list and the preview, scrolled when the
    // window is smaller than formSize().
    QWidget* canvas() const { return m_canvas; }
    // The form's width: its table's, more where text boxes widened to show
    // numbers whole.
    int tableWidth() const { return m_tableWidth; }
    static constexpr QSize kLeastSize{360, 280};

    // The fields or the hole list changed since the last "生成程序": the output
    // box and the preview show an older program.
    bool programIsStale() const;
    // Holes that neither "出程序" nor "多出" has taken since they last changed.
    bool holdsUnsavedHoles() const;

signals:
    void toolTableRequested();
    // "多出" wrote to the workspace files.
    void workspaceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectButton(std::string_view name, void (OperationWindow::*handler)());
    FieldValues readFields() const;
    void writeFields(const FieldValues& fields);
    bool ticked(std::string_view box) const;
    FormValues formValues() const;
    void fillForm(const FormValues& values);
    int formWidth() const;
    void buildHoleList();
    void onHoleChosen(int index);
    void showHoleCount();

    void onGenerate();
    void onSave();
    void onAppend();
    void onNextHole();
    void onTogglePreview();
    void onSheet();
    void onPrint();
    void onSendToMachine();

    void buildCanvas();
    void buildPreview();
    void placePreview();
    void arrange();
    void showProgramSlot();
    void selectOutputLine(int line);
    void selectHoleAt(QPointF place);
    void tellAppend(const AppendReport& report);
    void markStale();
    void restoreGeneratedHoles();
    void showProblem(const QString& text);
    QString staleNotice() const;
    void tellWrittenCheck(const QString& before);

    AppState& m_state;
    const Operation& m_op;
    Prompts& m_prompts;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QRect m_outputPlace;  // the output box's place in the form
    // Below the form's other controls: those left of the output box, and
    // those that would lie under the status line.
    int m_leftBottom = 0;
    int m_besideBottom = 0;
    int m_tableWidth = 0;
    QLabel* m_status = nullptr;
    bool m_generated = false;  // the output box shows a program of this opening
    PreviewPane* m_preview = nullptr;
    CheckRunner* m_check = nullptr;
    QPushButton* m_previewToggle = nullptr;
    QPushButton* m_sheet = nullptr;  // "工艺单"
    QPushButton* m_print = nullptr;  // "打印", where the build can print
    QPushButton* m_send = nullptr;   // "发送到机床"
    HoleListPanel* m_holes = nullptr;
    ValuesBar* m_values = nullptr;
    LastHoles* m_lastHoles = nullptr;  // multi-hole windows: the list kept across runs
    QString m_lastPath;                // the save dialog's last confirmed path, for this opening
    // What the last "生成程序" was made from, to tell a stale program.
    FieldValues m_generatedFields;
    std::uint64_t m_generatedHoles = 0;
    std::uint64_t m_savedHoles = 0;  // the list's revision when last output
};

}  // namespace tesmara::ui
