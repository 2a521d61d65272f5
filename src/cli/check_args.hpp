#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_read.hpp"
#include "check/check.hpp"
#include "cli/options.hpp"
#include "machine/machine_profile.hpp"
#include "program/language.hpp"

namespace tesmara::cli {

// What check, expand and plot share: the input, where output goes, and the
// options of the run.
struct CheckArgs {
    std::string input;      // a path, or "-" for standard input
    std::string output;     // -o PATH
    std::string toolTable;  // --tool-table PATH
    std::string machine;    // --machine PATH; empty: the default machine
    MachineProfile profile;
    bool json = false;
    Language language = Language::English;  // the locale's, or --lang en|zh
    check::CheckOptions options;            // options.centreLine for --centre-line
    // The command's own options beyond the run's (simulate's --stock, …), in order.
    std::vector<CliArgument> own;
};

// The options `command` takes by the option table; prints the problem, in
// the language of --lang or the locale, and the choices on failure.
bool parseCheckArgs(Command command, std::span<const std::string_view> args, CheckArgs& parsed,
                    std::ostream& err);

// The tool table named by --tool-table into the options; false (with the
// file, the line and the reason told) when it cannot be read.
bool loadToolTable(std::string_view command, CheckArgs& parsed, std::ostream& err);

// The machine profile named by --machine into `parsed.profile`; false (with
// the file, the line, the field and the reason told) when it cannot be used.
bool loadMachineProfile(std::string_view command, CheckArgs& parsed, std::ostream& err);

// What a program to check may be: a plain file, a pipe or standard input,
// within sizes no program for a machine comes near.
inline constexpr FileReadLimits kProgramLimits = {false, 256u << 20, 1u << 20};
// A tool table or a machine profile: a plain file of short lines.
inline constexpr FileReadLimits kTableLimits = {true, 1u << 20, 4096};

// The whole input as bytes; false (with the file, and the reason or the
// limit it passes, told) when it cannot be read.
bool readInput(std::string_view command, const std::string& input, std::string& text,
               std::ostream& err, Language language, const FileReadLimits& limits = kProgramLimits);

}  // namespace tesmara::cli
