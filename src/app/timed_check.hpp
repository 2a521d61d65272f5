#pragma once

#include <string_view>

#include "check/check.hpp"
#include "machine/cycle_time.hpp"
#include "sim/tool_shape.hpp"

namespace tesmara {

// The check of `text` with its cycle time taken on the tool centre's path as
// the part is cut: a tool the table lacks is `standIn` for its offsets (D, H)
// as for the cut, the time then taken on a second run with the table so
// completed (sim::withStandIns). The check takes the table as given, so it
// still tells what the table lacks.
check::CheckResult checkTimedOnCentre(std::string_view text, const check::CheckOptions& options,
                                      const MachineProfile& profile, const sim::ToolShape& standIn,
                                      CycleTime& time);

}  // namespace tesmara
