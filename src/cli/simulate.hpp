#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/form_measure.hpp"
#include "cli/check_args.hpp"
#include "cli/variables_report.hpp"
#include "operations/multi/multi_hole.hpp"
#include "sim/measure.hpp"
#include "sim/simulation.hpp"

namespace tesmara::cli {

// The options simulate adds to the run options (--stock, --cell, --to-block,
// --vars), from `parsed.own`; false (told on `err`) when a value is refused.
bool takeSimOptions(std::string_view command, const CheckArgs& parsed, sim::SimOptions& options,
                    RunView& view, std::ostream& err);

// Simulates the program, prints the report (text, or JSON with --json) and
// writes -o part.png or part.stl; the exit status is kOk only for a part as asked.
// The lines told count from line `linesBefore` + 1 of `text`, the first line
// the operator reads.
int simulateProgram(std::string_view command, const std::string& text, CheckArgs& parsed,
                    sim::SimOptions options, const FormIntent& form, std::ostream& out,
                    std::ostream& err, std::int32_t linesBefore = 0);

// generate ... --simulate: the program simulated as saved (`saved`, with a
// multi-hole operation's subprogram) with the options after --simulate, and
// measured against the form; its lines told as in `printed`, the text that
// generate prints with the same words (the saved file with --file).
int simulateGenerated(const std::string& saved, const std::string& printed,
                      const FormIntent& intent, std::span<const std::string_view> args,
                      std::ostream& out, std::ostream& err);

}  // namespace tesmara::cli
