#include "app/output.hpp"
#include "cli/cli.hpp"
#include "cli/simulate.hpp"
#include "operations/multi/multi_hole.hpp"

namespace tesmara::cli {

int simulateGenerated(const std::string& program, const FormIntent& intent,
                      std::span<const std::string_view> args, std::ostream& out,
                      std::ostream& err) {
    std::vector<std::string_view> rest{"-"};
    sim::SimOptions options;
    CheckArgs parsed;
    if (!takeSimOptions("generate --simulate", args, rest, options, err) ||
        !parseCheckArgs(Command::Simulate, rest, parsed, err)) {
        return kUsage;
    }
    if (!loadToolTable("generate --simulate", parsed, err)) {
        return kFailure;
    }
    return simulateProgram("generate --simulate", program, parsed, options, intent, out, err);
}

}  // namespace tesmara::cli
