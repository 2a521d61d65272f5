#include "app/timed_check.hpp"

#include <optional>

#include "sim/simulation.hpp"

namespace tesmara {

check::CheckResult checkTimedOnCentre(std::string_view text, const check::CheckOptions& options,
                                      const MachineProfile& profile, const sim::ToolShape& standIn,
                                      CycleTime& time) {
    const check::CheckResult result = checkTimed(text, options, profile, time);
    const std::optional<check::ToolTable> completed =
        sim::withStandIns(options.tools, result.summary.toolsUsed, standIn);
    if (!result.cancelled && completed) {
        check::CheckOptions stoodIn = options;
        stoodIn.tools = *completed;
        checkTimed(text, stoodIn, profile, time);
    }
    return result;
}

}  // namespace tesmara
