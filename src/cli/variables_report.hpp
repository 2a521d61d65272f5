#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.hpp"
#include "playback/timeline.hpp"
#include "program/language.hpp"

namespace tesmara::cli {

// What the preview's "变量" table holds after block `block` (1-based, as the
// pane counts), one variable a line.
std::string variablesReport(const Timeline& timeline, std::int64_t block, Language language);

// simulate's --to-block K (the part as cut by blocks 1..K) and --vars (the
// variables after K, or after the last block), taken out of `args` like
// --stock; false (told on `err`) when K is not a block number.
struct RunView {
    std::optional<std::int64_t> toBlock;
    bool variables = false;
    bool wanted() const { return toBlock || variables; }
};
bool takeRunView(std::string_view command, std::span<const std::string_view> args,
                 std::vector<std::string_view>& rest, RunView& view, std::ostream& err);

// Runs the program with the timeline listening: the variables printed when
// asked, and K (at most the blocks the run executed): the simulation stops
// before the first move of block K + 1, as SimOptions::untilBlock counts.
std::optional<std::int64_t> showRunView(const RunView& view, const check::CompiledText& text,
                                        const check::CheckOptions& options, Language language,
                                        std::ostream& out);

}  // namespace tesmara::cli
