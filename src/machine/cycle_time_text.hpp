#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/check.hpp"
#include "machine/cycle_time.hpp"
#include "program/language.hpp"

namespace tesmara {

// Whether the run has one cycle time to tell: not one that never ends, nor one
// that cuts at F0. Where it has none, every summary says "unknown".
bool cycleTimeKnown(const check::CheckResult& result);

// The run's time on the machine where it has one.
std::optional<CycleTime> knownCycleTime(const check::CheckResult& result, const CycleTime& time);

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
