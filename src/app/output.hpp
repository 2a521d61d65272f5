#pragma once

#include <string>
#include <string_view>

#include "operations/catalog.hpp"

namespace tesmara {

// The bytes "出程序" writes to the chosen file: the program slot framed as a
// program file, and for a multi-hole window its subprogram with the file ending.
std::string savedFileBytes(const Operation& op, std::string_view programSlot,
                           const FieldValues& fields, const GlobalSettings& settings);

// The subprogram a multi-hole window adds to the workspace subprogram file,
// markers replaced. Always the workspace ending, also on "出程序": a "%" in the
// middle of a consolidated file would end it there.
std::string workspaceSubprogram(const Operation& op, const FieldValues& fields,
                                const GlobalSettings& settings);

// Whether `text` ends in `suffix`, ignoring the letter case of ASCII letters.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);

// The file "出程序" and "汇出" write for the name confirmed in the save dialog:
// the name with ".NC" added unless it already ends so, in any letter case.
std::string outputPathFor(std::string_view confirmedName);

}  // namespace tesmara
