#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/language.hpp"

namespace tesmara::cli {

// The commands that take options, one bit each.
enum class Command : std::uint16_t {
    Generate = 1,
    Check = 2,
    Expand = 4,
    Plot = 8,
    Sheet = 16,
    Simulate = 32,
    Send = 64,
    Receive = 128,
    Dnc = 256,
    Card = 512,
};

// The commands that run a program through the checker: the options all of
// them take are the run's.
inline constexpr std::uint16_t kRunCommands =
    static_cast<std::uint16_t>(Command::Check) | static_cast<std::uint16_t>(Command::Expand) |
    static_cast<std::uint16_t>(Command::Plot) | static_cast<std::uint16_t>(Command::Sheet) |
    static_cast<std::uint16_t>(Command::Simulate);

// The sentences of the usage errors and the help, in both languages; the
// option names in them stay as they are typed.
enum class UsageText {
    NeedsValue,      // {0} the option
    UnknownOption,   // {0} the argument, {1} the command's options
    UnknownCommand,  // {0} the argument
    LangValue,       // {0} the value
    ValueRefused,    // {0} the option, {1} what it takes, {2} the value
    NameFile,
    OneFile,  // {0} the second file
    CentreLineNeedsTable,
    ToolTableNotStdin,
    NameOperation,     // {0} the operations
    UnknownOperation,  // {0} the argument, {1} the operations
    DiameterAfterDxf,
    NextHoleSingle,      // {0} the operation
    NotFieldText,        // {0} the word, {1} the operation, {2} its fields
    NotFieldTextOrNext,  // the same in a multi-hole operation
    NoSuchField,         // {0} the operation, {1} the word, {2} its fields
    NoArguments,
    PlotOutput,
    PlotSvgOnly,
    PlotPngFailed,
    TakesRapidRate,
    TakesBlockLimit,
    TakesReferenceZ,
    TakesStart,
    TakesCompare,
    TakesVar,
    HelpUsage,    // the heading of the usage lines
    HelpWords,    // what WORD is
    HelpOptions,  // the heading of the option list
    SheetOutput,
    SheetNoPdf,
    PatternValueCount,  // {0} the option's form, {1} the value, {2} how many values
    PatternValueWrong,  // {0} the option's form, {1} the value, {2} what it must be
    PatternNumber,      // what a pattern's value must be
    PatternDiameter,    // the same for the bolt circle's diameter
    PatternCount,       // and its count
    PatternGridCount,   // and a grid's counts
    ThreadNotHere,      // {0} the operation
    ThreadUnknown,      // {0} the value
    HolesSingle,        // {0} the operation
    DiameterNotNumber,  // {0} the value
    DiameterRange,      // {0} the value
    TakesCell,
    TakesStock,
    TakesToBlock,
};

constexpr int kUsageTextCount = static_cast<int>(UsageText::TakesToBlock) + 1;

std::string usageText(UsageText text, Language language,
                      std::initializer_list<std::string> args = {});

// One option of tesmara-cli: what it is called, the value it takes (empty:
// none), the commands that take it and what it does.
struct CliOption {
    std::string_view name;
    std::string_view value;
    std::uint16_t commands;
    std::string_view english;
    std::string_view chinese;
};

std::span<const CliOption> cliOptions();

// "generate", "check", …
std::string_view commandName(Command command);

// The option `name` of `command`, nullptr when it has none of that name.
const CliOption* findOption(Command command, std::string_view name);

// One argument of a command line as the option table reads it: an option of
// the command with its value (empty when it takes none), or with `option`
// null an operand (a file, "-", a word).
struct CliArgument {
    const CliOption* option = nullptr;
    std::string_view text;
};

// The one parser of every command: `args` read by the option table of
// `command`. An option without its value, or a "-word" that is none of the
// command's options, is told on `err` after `prefix` in `language`, and gives
// nothing.
std::optional<std::vector<CliArgument>> readArguments(Command command,
                                                      std::span<const std::string_view> args,
                                                      Language language, std::string_view prefix,
                                                      std::ostream& err);

// "--json, --rapid-rate MM_PER_MIN, …": the options of `command`.
std::string optionList(Command command);

// The usage lines and every option with what it does: --help, and what a
// command line without a command is told.
std::string helpText(Language language);

// "tesmara-cli 0.1".
std::string versionText();

}  // namespace tesmara::cli
