/*
 * Backs simulate's --to-block and --vars. takeRunView reads the two options, and showRunView runs
 * the compiled program once with a Timeline listening. It prints the variables through
 * variablesReport and returns the block at which the simulation stops.
 */
#include "cli/variables_report.hpp"

#include <array>
#include <cmath>

#include "base/number_read.hpp"
#include "check/sink.hpp"
#include "check/text/format.hpp"
#include "cli/cli_text.hpp"

namespace tesmara::cli {

std::string variablesReport(const Timeline& timeline, std::int64_t block, Language language) {
    std::string out = cliText(CliText::VariablesAt, language,
                              {std::to_string(block), std::to_string(timeline.blocks())}) +
                      "\n";
    // Blocks count from 1 but the timeline counts from 0, so block K reads entry K - 1.
    const std::vector<VariableAt> variables = timeline.variablesAt(block - 1);
    if (variables.empty()) {
        return out + cliText(CliText::NoVariables, language) + "\n";
    }
    for (const VariableAt& v : variables) {
        // NaN marks a variable with no value, which is printed as vacant.
        const std::string value = std::isnan(v.value) ? cliText(CliText::VariableVacant, language)
                                                      : check::formatShort(v.value, 4);
        out += cliText(CliText::VariableLine, language,
                       {std::to_string(v.number), value, std::to_string(v.line)}) +
               "\n";
    }
    return out;
}

bool takeRunView(const CliArgument& argument, RunView& view) {
    if (argument.option->name == "--vars") {
        view.variables = true;
        return true;
    }
    // toBlock is set even when refused, to 0 for text that is not a number, but the false return
    // makes the caller refuse it. Both "0" and "-3" are refused.
    const std::optional<std::int64_t> block = wholeNumber<std::int64_t>(argument.text);
    view.toBlock = block.value_or(0);
    return block && *block >= 1;
}

std::optional<std::int64_t> showRunView(const RunView& view, const check::CompiledText& text,
                                        const check::CheckOptions& options, Language language,
                                        std::ostream& out) {
    Timeline timeline;
    check::CheckResult result;
    const std::array<check::MoveSink*, 1> listeners{&timeline};
    check::run(text, options, result, listeners);
    // Past the end of the run is its end.
    const std::int64_t block =
        std::min(view.toBlock.value_or(timeline.blocks()), timeline.blocks());
    if (view.variables) {
        out << variablesReport(timeline, block, language);
    }
    // With only --vars no block is returned, so the simulation runs to the end.
    if (!view.toBlock) {
        return std::nullopt;
    }
    return block;
}

}  // namespace tesmara::cli
