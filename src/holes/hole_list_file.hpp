#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "operations/multi/hole.hpp"
#include "program/language.hpp"

namespace tesmara {

// A hole list kept as text: a first line naming the format and its version,
// a line of the hole field names, one line per hole with its texts, and an
// end line "\end N" with the count, which tells a file cut short. Columns are tab
// separated; a tab, a line break or a backslash in a text is escaped.
inline constexpr std::string_view kHoleListFormat = "tesmara-hole-list";
inline constexpr int kHoleListVersion = 1;

// Why a kept hole list was not read. The comment names the details.
enum class HoleListError {
    Empty,           // nothing in the file
    NotHoleList,     // the first line is not ours
    NewerVersion,    // the version, newer than this program reads
    NotUtf8,         // bytes that are no UTF-8 character
    BadEscape,       // the backslash sequence
    WrongTextCount,  // the texts on the line, the field names
    RepeatedName,    // the field named twice
    Truncated,       // the file ends before its end line
    CountMismatch,   // the count the end line gives, the holes read
    ExtraLines,      // lines after the end line
};
inline constexpr int kHoleListErrorCount = static_cast<int>(HoleListError::ExtraLines) + 1;

struct HoleListFault {
    int line = 0;  // 1-based
    HoleListError error = HoleListError::Empty;
    std::vector<std::string> details;
};

// The file's text for `holes` of a window of `multi`.
std::string holeListText(const MultiHole& multi, const std::vector<Hole>& holes);

// The holes `text` holds, read by field name: a field the text lacks is
// empty, a column `multi` has no field for is passed over. A damaged text
// gives its first fault and no hole.
std::variant<std::vector<Hole>, HoleListFault> readHoleList(const MultiHole& multi,
                                                            std::string_view text);

// "line N: reason" in `language`.
std::string holeListFaultText(const HoleListFault& fault, Language language);

// The catalog row of an error, for the catalog test.
std::string_view holeListErrorTemplate(HoleListError error, Language language);
int holeListErrorArgCount(HoleListError error);

}  // namespace tesmara
