/*
 * Simulates a program that generate has just produced in memory. It parses generate's extra
 * options with simulate's own parser, loads the tool table and may show a run view. It then passes
 * the saved text on, together with how many lines come before the printed part.
 */
#include <algorithm>

#include "app/output.hpp"
#include "cli/cli.hpp"
#include "cli/simulate.hpp"
#include "operations/multi/multi_hole.hpp"

namespace tesmara::cli {

int simulateGenerated(const std::string& saved, const std::string& printed,
                      const FormIntent& intent, std::span<const std::string_view> args,
                      std::ostream& out, std::ostream& err) {
    // The "-" fills the file position that simulate's parser expects. The user's options follow
    // it, and the text simulated is always `saved`.
    std::vector<std::string_view> rest{"-"};
    rest.insert(rest.end(), args.begin(), args.end());
    CheckArgs parsed;
    sim::SimOptions options;
    RunView view;
    if (!parseCheckArgs(Command::Simulate, rest, parsed, err) ||
        !takeSimOptions("generate --simulate", parsed, options, view, err)) {
        return kUsage;
    }
    if (!loadToolTable("generate --simulate", parsed, err)) {
        return kFailure;
    }
    if (view.wanted()) {
        options.untilBlock =
            showRunView(view, check::compileText(saved), parsed.options, parsed.language, out);
    }
    // The printed program is the saved one without the lines that frame it.
    const std::size_t at = saved.find(printed);
    // The count of newlines before the printed text. For example, if three framing lines come
    // first, `at` lies past the third '\n' and this gives 3. It gives 0 when `printed` is not
    // found.
    const auto linesBefore = static_cast<std::int32_t>(
        at == std::string::npos ? 0 : std::count(saved.begin(), saved.begin() + at, '\n'));
    return simulateProgram("generate --simulate", saved, parsed, options, intent, out, err,
                           linesBefore);
}

}  // namespace tesmara::cli
