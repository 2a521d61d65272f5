// Hostile inputs to tesmara-cli: devices, FIFOs without a writer, files and
// lines beyond what any table or program has are refused at once, naming
// the file and the limit; names are printed escaped; no holes is an error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/cli_run.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class CliLimits : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tesmara-cli-limits-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string file(const char* name, const std::string& bytes) const {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> mentions;  // each in the message
};

void expectRefusals(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        args.push_back("--lang");
        args.push_back("en");
        const auto start = std::chrono::steady_clock::now();
        const CliRun r = runCli(args);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        for (const std::string& m : c.mentions) {
            EXPECT_NE(r.err.find(m), std::string::npos) << "missing '" << m << "' in: " << r.err;
        }
        EXPECT_LT(r.err.size(), 400u) << "a short message, never the input";
    }
}

TEST_F(CliLimits, ReadersRefuseWhatIsNoFileOrTooLarge) {
    const std::string program = file("p.nc", "G0 X0 Y0 Z5\nM30\n");
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string nuls = file("nuls.csv", std::string((1u << 20) + 1, '\0'));
    const std::string longLine =
        file("long.csv", "tool,diameter\n" + std::string(5000, '7') + "\n");
    const std::string longProgram =
        file("long.nc", "G0 X0\n(" + std::string(2u << 20, 'x') + ")\n");
    const std::string wideCell = file("wide.csv", "X,Y\n1," + std::string(10000, '2') + "\n");
    const std::vector<Case> cases = {
        {"tool table from a device",
         {"check", program, "--tool-table", "/dev/zero"},
         cli::kFailure,
         {"/dev/zero", "not a regular file"}},
        {"machine from a device",
         {"check", program, "--machine", "/dev/urandom"},
         cli::kFailure,
         {"/dev/urandom", "not a regular file"}},
        {"tool table from a FIFO nobody writes",
         {"check", program, "--tool-table", fifo},
         cli::kFailure,
         {fifo, "not a regular file"}},
        {"program from a device", {"check", "/dev/zero"}, cli::kFailure, {"not a regular file"}},
        {"tool table of a megabyte of NULs",
         {"check", program, "--tool-table", nuls},
         cli::kFailure,
         {nuls, "larger than 1 MB"}},
        {"tool table with a long line",
         {"expand", program, "--tool-table", longLine},
         cli::kFailure,
         {longLine, "line 2 is longer than 4096 characters"}},
        {"program with a line of megabytes",
         {"plot", longProgram, "-o", (m_dir / "p.svg").string()},
         cli::kFailure,
         {longProgram, "line 2 is longer than 1048576 characters"}},
        {"hole list with a wide cell",
         {"generate", "multi-hole", "--holes", wideCell},
         cli::kUsage,
         {wideCell + ":2:", "longer than 4096 characters"}},
    };
    expectRefusals(cases);
    EXPECT_FALSE(fs::exists(m_dir / "p.svg"));
}

TEST_F(CliLimits, NoHolesIsAnErrorAndNumbersOutOfRangeAreSaidSo) {
    const std::string header = file("header.csv", "X,Y\n\n");
    const std::string huge = file("huge.csv", "X,Y\n1e999,2\n");
    const std::vector<Case> cases = {
        {"a list with only its header",
         {"generate", "multi-hole", "--holes", header, "--file"},
         cli::kUsage,
         {header, "no holes"}},
        {"a coordinate beyond a double",
         {"generate", "multi-hole", "--holes", huge},
         cli::kUsage,
         {"'1e999' is beyond"}},
        {"a diameter beyond any hole",
         {"generate", "multi-hole", "--dxf", header, "--diameter", "1e308"},
         cli::kUsage,
         {"--diameter '1e308' is out of range"}},
        {"a diameter beyond a double",
         {"generate", "multi-hole", "--dxf", header, "--diameter", "1e999"},
         cli::kUsage,
         {"--diameter '1e999' is out of range"}},
    };
    expectRefusals(cases);
}

// A name another user chose reaches the terminal escaped: no control
// sequence, no line that looks like another message.
TEST_F(CliLimits, NamesArePrintedEscaped) {
    const std::string program = file("p.nc", "M30\n");
    const std::string name =
        (m_dir / "none" / "\x1b]0;x\x07\x1b[2Jp\n:2: all holes OK\xc2\x9b.nc").string();
    for (const std::vector<std::string_view>& args :
         std::vector<std::vector<std::string_view>>{{"generate", "face", "-o", name},
                                                    {"check", name},
                                                    {"check", program, "--tool-table", name},
                                                    {"generate", "multi-hole", "--holes", name}}) {
        const CliRun r = runCli(args);
        EXPECT_NE(r.status, cli::kOk);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find("\\x1B]0;x\\x07\\x1B[2Jp\\x0A:2: all holes OK\\u009B.nc"),
                  std::string::npos)
            << r.err;
    }
}

}  // namespace
}  // namespace tesmara
