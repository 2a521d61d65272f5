#pragma once

#include <string>
#include <vector>

#include "program/language.hpp"

namespace tesmara::cli {

// What the commands tell about their input and output beyond the
// report; usage errors, which name the options, stay English.
enum class CliText {
    CannotRead,       // {0} the file, {1} the reason
    CannotWrite,      // {0} the file, {1} the reason
    StandardInput,    // the name of standard input in CannotRead
    StandardOutput,   // the name of standard output in CannotWrite
    WriteError,       // the reason when the system gives none
    ToolTableLine,    // {0} the file, {1} the line, {2} the reason
    ExpandHasErrors,  // nothing written
    ExpandNoRadius,   // {0} the tool table, {1} the register
    PlotHasErrors,    // drawn as far as it ran
    VariablesAt,      // {0} the block, {1} the blocks run
    VariableLine,     // {0} the number, {1} the value, {2} the line that set it
    VariableVacant,   // the value of a vacant variable
    NoVariables,      // none set yet
    OutOfMemory,      // the command stopped: its input is too large for this machine
    NotRegularInput,  // the reason in CannotRead for a device, socket or the like
    InputTooLarge,    // {0} the most MB read
    LineTooLong,      // {0} the line, {1} the most characters in a line
};

constexpr int kCliTextCount = static_cast<int>(CliText::LineTooLong) + 1;

std::string_view cliTemplate(CliText text, Language language);
std::string cliText(CliText text, Language language, const std::vector<std::string>& args = {});

}  // namespace tesmara::cli
