#pragma once

#include "app/setup_sheet.hpp"
#include "sheet/sheet_page.hpp"

// The sheet's parts, top to bottom, each adding itself below the cursor.
namespace tesmara::sheet {

void titleSection(Page& page, const SetupSheet& sheet);
void summarySection(Page& page, const SetupSheet& sheet);
void programSection(Page& page, const SetupSheet& sheet);
void toolSection(Page& page, const SetupSheet& sheet);
// The pictures' usual height in mm; a sheet may draw them shorter.
double pictureHeight();
void pictureSection(Page& page, const SetupSheet& sheet, double height);
void holeSection(Page& page, const SetupSheet& sheet);
void measurementSection(Page& page, const SetupSheet& sheet);
void diagnosticSection(Page& page, const SetupSheet& sheet);
// Returns how much room in mm the page lacked for even the smallest notes,
// which then went to a page of their own; 0 when they fitted.
double notesSection(Page& page);

// A length as the sheet writes it: "12.5", "-50.5", "30".
QString mmText(double value);

}  // namespace tesmara::sheet
