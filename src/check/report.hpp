#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check/check.hpp"

namespace tesmara::check {

// The summary and the diagnostics as an operator reads them; `timeLines`, the
// cycle time on a machine, go before the feed time at F.
std::string textReport(const CheckResult& result, const CheckOptions& options,
                       Language language = Language::English,
                       std::span<const std::string> timeLines = {});

// The same for other programs; code ids are stable, messages in `language`.
// `machineTime` is the value of the summary's "machineTime", left out when empty.
std::string jsonReport(const CheckResult& result, const CheckOptions& options,
                       Language language = Language::English, std::string_view machineTime = {});

// "1 min 23 s", "12 s", "2 h 0 min 5 s"; "1 分 9 秒" in Chinese.
std::string durationText(double seconds, Language language = Language::English);

// True for a time too long to be a cycle time: a huge number typed in a field.
bool durationTooLong(double seconds);

// "X -10. to 10., Y …, Z …", or "none" without feed moves.
std::string extentsText(const Extents& e, Language language = Language::English);

// "O100 line 12, column 5" (the program only when known, the column only when
// known); "O100 第 12 行第 5 列" in Chinese.
std::string placeText(int program, int line, int column, Language language);
std::string whereText(const Diagnostic& d, Language language = Language::English);

}  // namespace tesmara::check
