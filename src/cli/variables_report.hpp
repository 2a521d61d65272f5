#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.hpp"
#include "cli/options.hpp"
#include "playback/timeline.hpp"
#include "program/language.hpp"

namespace tesmara::cli {

// What the preview's "变量" table holds after block `block` (1-based, as the
// pane counts), one variable a line.
std::string variablesReport(const Timeline& timeline, std::int64_t block, Language language);

// simulate's --to-block K (the part as cut by blocks 1..K) and --vars (the
// variables after K, or after the last block).
struct RunView {
    std::optional<std::int64_t> toBlock;
    bool variables = false;
    bool wanted() const { return toBlock || variables; }
};
// --to-block or --vars into `view`; false when K is not a block number.
bool takeRunView(const CliArgument& argument, RunView& view);

// Runs the program with the timeline listening: the variables printed when
// asked, and K (at most the blocks the run executed): the simulation stops
// before the first move of block K + 1, as SimOptions::untilBlock counts.
std::optional<std::int64_t> showRunView(const RunView& view, const check::CompiledText& text,
                                        const check::CheckOptions& options, Language language,
                                        std::ostream& out);

}  // namespace tesmara::cli
