#pragma once

#include <string>
#include <string_view>

#include "check/check.hpp"
#include "machine/cycle_time.hpp"
#include "program/language.hpp"

namespace tesmara {

// Where a profile came from, named beside the time it gave: a file, or the
// defaults when `source` is empty.
// "cycle time: about 1 min 9 s on the default machine (cutting 50 s, rapid 8 s,
// tool change 8 s, other 3 s)".
std::string cycleTimeLine(const CycleTime& time, std::string_view source, Language language);

// Only the parts: "cutting 50 s, rapid 8 s, tool change 8 s, other 3 s".
std::string cycleTimeParts(const CycleTime& time, Language language);

// {"total":69.2,"cutting":…,"rapid":…,"toolChange":…,"other":…}
std::string cycleTimeJson(const CycleTime& time);

}  // namespace tesmara
