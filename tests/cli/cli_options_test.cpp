// The option table: what every command accepts, what --help prints, and
// usage errors in the language of --lang or the locale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/cli_run.hpp"
#include "cli/options.hpp"
#include "program/version.hpp"

namespace tesmara {
namespace {

TEST(CliOptions, HelpAndVersionGoToStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        const CliRun r = runCli({help});
        EXPECT_EQ(r.status, cli::kOk);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("usage: tesmara-cli list\n")) << r.out;
        for (const cli::CliOption& o : cli::cliOptions()) {
            EXPECT_NE(r.out.find(std::string(o.name)), std::string::npos) << o.name;
            EXPECT_NE(r.out.find(std::string(o.english)), std::string::npos) << o.name;
        }
    }
    const CliRun chinese = runCli({"--help", "--lang", "zh"});
    EXPECT_TRUE(chinese.out.starts_with("用法： tesmara-cli list\n")) << chinese.out;
    EXPECT_NE(chinese.out.find("--tool-table FILE"), std::string::npos) << "names stay as typed";
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, cli::kOk);
    EXPECT_EQ(version.out, "tesmara-cli " + std::string(programVersion()) + "\n");
}

// A value each option takes, so that only the command's own answer is seen.
const std::map<std::string_view, std::string_view> kSamples = {
    {"--safe-height", "5"},
    {"--work-offset", "G54"},
    {"--holes", "/no/such.csv"},
    {"--dxf", "/no/such.dxf"},
    {"--diameter", "6"},
    {"--bolt-circle", "0,0,50,4"},
    {"--grid", "0,0,10,10,2,2"},
    {"--thread", "M10"},
    {"-o", "/no/such/dir/a.svg"},
    {"--rapid-rate", "1000"},
    {"--block-limit", "10"},
    {"--reference-z", "50"},
    {"--start", "0,0,100"},
    {"--compare", "exact"},
    {"--tool-table", "/no/such"},
    {"--var", "500=1.5"},
    {"--lang", "en"},
    {"--machine", "/no/such"},
    {"--stock", "0,0,10,10,0,-5"},
    {"--cell", "0.5"},
    {"--to-block", "1"},
    {"--port", "/no/such/tty"},
    {"--preset", "pc-8n1"},
    {"--baud", "4800"},
    {"--data-bits", "8"},
    {"--parity", "odd"},
    {"--stop-bits", "1"},
    {"--flow", "rts"},
    {"--eob", "lf"},
    {"--feed", "0"},
    {"--timeout", "1"},
    {"--from-block", "2"},
    {"--family", "o4"},
    {"--memory", "64"},
};

// Every command accepts exactly the options the table gives it.
TEST(CliOptions, EachCommandTakesTheOptionsOfTheTable) {
    const std::pair<cli::Command, std::vector<std::string_view>> commands[] = {
        {cli::Command::Generate, {"generate", "multi-thread"}},
        {cli::Command::Check, {"check", "/no/such/file.nc"}},
        {cli::Command::Expand, {"expand", "/no/such/file.nc"}},
        {cli::Command::Plot, {"plot", "/no/such/file.nc"}},
        {cli::Command::Sheet, {"sheet", "/no/such/file.nc"}},
        {cli::Command::Simulate, {"simulate", "/no/such/file.nc"}},
        {cli::Command::Send, {"send", "/no/such/file.nc"}},
        {cli::Command::Receive, {"receive"}},
        {cli::Command::Dnc, {"dnc", "/no/such/file.nc"}},
        {cli::Command::Card, {"card", "/no/such/file.nc"}},
    };
    for (const auto& [command, start] : commands) {
        for (const cli::CliOption& o : cli::cliOptions()) {
            std::vector<std::string_view> args = start;
            args.push_back(o.name);
            if (!o.value.empty()) {
                args.push_back(kSamples.at(o.name));
            }
            const CliRun r = runCli(args);
            const bool takes = (o.commands & static_cast<std::uint16_t>(command)) != 0;
            EXPECT_EQ(r.err.find("unknown option") != std::string::npos, !takes)
                << start[0] << " " << o.name << ": " << r.err;
        }
    }
}

TEST(CliOptions, UsageErrorsSpeakTheChosenLanguage) {
    const UsageCase chinese[] = {
        {{"check", "a.nc", "--rapid-rate", "-5", "--lang", "zh"},
         {"--rapid-rate 需要大于 0", "“-5”"}},
        {{"check", "a.nc", "--verbose", "--lang", "zh"}, {"未知选项“--verbose”", "--json"}},
        {{"generate", "--lang", "zh"}, {"未知操作“--lang”"}},
        {{"generate", "circle-hole", "depth=3", "--lang", "zh"}, {"没有字段“depth”"}},
        {{"examine", "--lang", "zh"}, {"未知命令“examine”", "用法："}},
        {{"check", "a.nc", "--var", "499=1", "--lang", "zh"}, {"--var 需要 N=VALUE"}},
    };
    expectUsageErrors(chinese);
    // simulate's own options speak the catalog too, also after generate --simulate.
    const UsageCase simulation[] = {
        {{"simulate", "a.nc", "--cell", "0", "--lang", "zh"},
         {"--cell 需要 0.001 到 10 mm 的网格尺寸", "“0”"}},
        {{"simulate", "a.nc", "--stock", "1,2", "--lang", "zh"}, {"--stock 需要 X0,Y0,X1,Y1"}},
        {{"simulate", "a.nc", "--to-block", "0", "--lang", "zh"},
         {"--to-block 需要从 1 起的程序段号"}},
        {{"simulate", "a.nc", "--lang", "zh", "--cell"}, {"--cell 需要一个值"}},
        {{"generate", "circle-hole", "--simulate", "--stock", "x", "--lang", "zh"},
         {"tesmara-cli generate --simulate: --stock 需要"}},
        {{"simulate", "a.nc", "--to-block", "x", "--lang", "en"},
         {"--to-block takes a block number from 1, not 'x'"}},
        {{"simulate", "a.nc", "--cell", "\x1b[2J", "--lang", "en"},
         {"--cell takes a cell size from 0.001 to 10 mm, not '\\x1B[2J'"}},
    };
    expectUsageErrors(simulation);
    const LocaleVariables locale("", "", "zh_CN.UTF-8");
    const UsageCase fromLocale[] = {
        {{"expand", "a.nc", "--centre-line"}, {"--centre-line 需要 --tool-table FILE"}},
        {{"check", "a.nc", "--var", "500"}, {"500 到 999"}},
    };
    expectUsageErrors(fromLocale);
    const CliRun english = runCli({"check", "a.nc", "--lang", "en", "--bogus"});
    EXPECT_NE(english.err.find("unknown option '--bogus'"), std::string::npos) << english.err;
}

// --to-block and --vars are read where the table gives them: by simulate and
// by the simulation after generate.
TEST(CliOptions, TheVariablesAtABlockAreShownAfterEitherCommand) {
    const std::string program = testing::TempDir() + "tesmara-vars.nc";
    std::ofstream(program) << "#100=1\nG0 X0 Y0 Z5\n#100=2\nG1 Z-1 F100\nM30\n";
    const CliRun simulate =
        runCli({"simulate", program, "--to-block", "1", "--vars", "--lang", "en"});
    EXPECT_NE(simulate.out.find("variables after block 1 of"), std::string::npos) << simulate.err;
    EXPECT_NE(simulate.out.find("#100 = 1  (set on line 1)"), std::string::npos) << simulate.out;
    const CliRun generated =
        runCli({"generate", "circle-hole", "coordX=0", "coordY=0", "toolNumber=1", "startDepth=1",
                "finalDepth=2", "depthPerCut=1", "circleDiameter=20", "spindleSpeed=1000",
                "feedRate=200", "--simulate", "--vars", "--lang", "en"});
    EXPECT_NE(generated.out.find("variables after block"), std::string::npos)
        << generated.out << generated.err;
    std::filesystem::remove(program);
}

}  // namespace
}  // namespace tesmara
