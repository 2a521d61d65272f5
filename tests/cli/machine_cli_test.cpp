// tesmara-cli --machine: the profile a cycle time is worked out for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/cli.hpp"
#include "cli/cli_run.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class MachineCli : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                (std::string("tesmara-machine-cli-") +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        // 100 mm at F1000 after a tool change: 6.017 s of cutting at 1000 mm/s².
        write("line.nc", "T1 M6\nG1 X100. F1000.\nM30\n");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return (m_dir / name).string();
    }

    fs::path m_dir;
};

TEST_F(MachineCli, TheTimeIsWorkedOutOnTheNamedMachine) {
    const std::string machine =
        write("slow.ini", "accel_x = 1000\naccel_y = 1000\naccel_z = 1000\ntool_change = 7\n");
    const std::string program = (m_dir / "line.nc").string();
    const CliRun r = runCli({"check", program, "--start", "0,0,0", "--machine", machine, "--json"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_NE(r.out.find("\"machineTime\":{\"total\":13.02,\"cutting\":6.02,\"rapid\":0,"
                         "\"toolChange\":7,\"other\":0}"),
              std::string::npos)
        << r.out;
    const CliRun text =
        runCli({"check", program, "--start", "0,0,0", "--machine", machine, "--lang", "en"});
    EXPECT_NE(text.out.find("cycle time: about 13 s on the machine of " + machine +
                            " (cutting 6 s, rapid 0 s, tool change 7 s, other 0 s)\n"
                            "feed time at F: 6 s"),
              std::string::npos)
        << text.out;
    const CliRun defaults = runCli({"check", program, "--start", "0,0,0", "--lang", "zh"});
    EXPECT_NE(defaults.out.find("加工时间：约 10 秒（默认机床参数；"), std::string::npos)
        << defaults.out;
    // The plot's caption: the machine's time, the time at F only named as such.
    const std::string svg = (m_dir / "line.svg").string();
    for (const auto& [lang, says] : {std::pair{"zh", "加工时间约 13 秒（按 F 进给时间约 6 秒）"},
                                     std::pair{"en", "cycle 13 s (feed time at F 6 s)"}}) {
        const CliRun plot = runCli(
            {"plot", program, "--start", "0,0,0", "--machine", machine, "--lang", lang, "-o", svg});
        ASSERT_EQ(plot.status, cli::kOk) << plot.err;
        std::ifstream in(svg);
        const std::string picture{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(picture.find(says), std::string::npos) << picture;
    }
}

// A cut at F0 never ends on the machine: no cycle time is told anywhere,
// whatever the other moves add up to.
TEST_F(MachineCli, ACutAtFeedZeroHasNoCycleTime) {
    const std::string program = write("feedless.nc", "T1 M6\nG1 X100. F0\nG0 Z10.\nM30\n");
    const CliRun json = runCli({"check", program, "--start", "0,0,0", "--json"});
    EXPECT_NE(json.out.find("feed-rate-zero"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"machineTime\":null"), std::string::npos) << json.out;
    const CliRun text = runCli({"check", program, "--start", "0,0,0", "--lang", "en"});
    EXPECT_EQ(text.out.find("cycle time: about"), std::string::npos) << text.out;
    const std::string svg = (m_dir / "feedless.svg").string();
    runCli({"plot", program, "--start", "0,0,0", "--lang", "en", "-o", svg});
    std::ifstream in(svg);
    const std::string picture{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(picture.find("cycle "), std::string::npos) << picture;
}

TEST_F(MachineCli, AZeroOrNegativeAccelerationIsRefusedNamingFileLineAndField) {
    const std::string program = (m_dir / "line.nc").string();
    for (const char* value : {"0", "-2000"}) {
        const std::string machine = write("bad.ini", std::string("# ours\naccel_y = ") + value);
        const CliRun r = runCli({"check", program, "--machine", machine, "--lang", "en"});
        EXPECT_EQ(r.status, cli::kFailure);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tesmara-cli check: " + machine +
                             ", line 2: accel_y (Y acceleration): must be above 0 mm/s², not '" +
                             value + "'\n");
    }
    const CliRun missing =
        runCli({"check", program, "--machine", (m_dir / "none.ini").string(), "--lang", "en"});
    EXPECT_EQ(missing.status, cli::kFailure);
    EXPECT_NE(missing.err.find("none.ini"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tesmara
