#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text read from the operator's tables (CSV files, settings lines, drawing
// pairs) and written to the reports read by other programs.
namespace tesmara {

// `text` without blanks, tabs and line ends at either side.
std::string_view trimmed(std::string_view text);

// The cells of one line of a table: split at each of `separators`, each
// trimmed and without the double quotes a spreadsheet puts around a cell.
std::vector<std::string_view> tableCells(std::string_view line, std::string_view separators);

// `text` as a JSON string with its quotes. Bytes that are no UTF-8 character
// (a comment in another code page) become U+FFFD, so that the output is
// always valid JSON.
std::string jsonString(std::string_view text);

}  // namespace tesmara
