#pragma once

#include <QWidget>
#include <cstdint>

#include "playback/timeline.hpp"

class QLineEdit;
class QTableWidget;

namespace tesmara::ui {

// "变量": the local variables #1–#33 always, vacant ones as "空", and every
// other tracked variable (#100–#199, #500–#999) once the run has set it by
// the timeline's block, each with its value and the line that last set it;
// those set since the block shown before are marked. A filter box above the
// table keeps the rows whose name holds what is typed.
class VariablesTable : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLocalCount = 33;

    explicit VariablesTable(QWidget* parent);

    // `slotLines`: lines of the main program; later ones are the subprogram's.
    void showAt(const Timeline* timeline, std::int64_t block, int slotLines);
    // The shown value of #number ("空" when vacant), empty when not listed.
    QString valueText(int number) const;
    bool marked(int number) const;
    QTableWidget* table() const { return m_table; }
    QLineEdit* filter() const { return m_filter; }

private:
    int rowOf(int number) const;
    void applyFilter();

    QLineEdit* m_filter = nullptr;
    QTableWidget* m_table = nullptr;
    std::int64_t m_shownBlock = -1;
    const Timeline* m_shownTimeline = nullptr;
};

// A line of the checked text as the operator reads it: in the main program
// or in its subprogram.
QString lineName(int line, int slotLines);

}  // namespace tesmara::ui
