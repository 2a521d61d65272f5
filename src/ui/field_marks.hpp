#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "app/form_check.hpp"
#include "check/read/tool_table.hpp"

class QWidget;

namespace tesmara::ui {

class PreviewPane;

// The dynamic property a marked field carries, for its style and for tests.
inline constexpr char kFieldProblemProperty[] = "formProblem";
// A field whose value is only unusual (a warning): marked in amber.
inline constexpr char kFieldWarningProperty[] = "formWarning";

// After "生成程序": the form check of the texts that went into the program.
// Every faulty field gets a red border and the reasons as its tooltip, a
// field with only warnings an amber one, every other field loses its mark, and the pane lists the
// problems, then those of the holes in a multi-hole window's list (of a long
// list when they are found beside the window). No text is changed.
// The list is shared with the check beside the window, not copied.
void showFormCheck(QWidget* window, const Operation& op, const FieldValues& texts,
                   const std::shared_ptr<const std::vector<Hole>>& holes,
                   const check::ToolTable& tools, PreviewPane& pane);

// A problem chosen in the pane: its field takes the focus, its text selected.
void focusField(QWidget* window, const QString& control);

}  // namespace tesmara::ui
