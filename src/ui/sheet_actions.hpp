#pragma once

#include <QString>
#include <string>

#include "app/app_state.hpp"
#include "app/setup_sheet.hpp"

class QWidget;

namespace tesmara::ui {

class Prompts;

// "工艺单": asks where to write the sheet (offering its name in the run's
// folder), writes the PDF as programs are written and opens it in the
// system's PDF viewer. A failure is told with the file and the reason.
void writeSheet(Prompts& prompts, QWidget* parent, const SheetRequest& request,
                std::string& runFolder);

// "工艺单" of the whole workspace, every collected program in order, as
// "汇出" would write them; told when there is nothing yet or a file cannot be read.
void writeWorkspaceSheet(AppState& state, Prompts& prompts, QWidget* parent);

// Whether this build can print ("打印" is shown only then).
bool printingAvailable();

// "打印": the sheet to a printer the operator chooses.
void printSheet(QWidget* parent, const SheetRequest& request);

}  // namespace tesmara::ui
