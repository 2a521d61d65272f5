// tesmara-cli send, receive, dnc and card against a simulated control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/cli_run.hpp"
#include "file_bytes.hpp"
#include "link/simulated_control.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class LinkCli : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tesmara-link-cli-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string file(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

const char kProgram[] = "%\nO0012 (FACE)\nG90 G54 G0 X0 Y0\nM30\n%\n";

TEST_F(LinkCli, SendChecksFirstAndFramesAsThePresetSays) {
    SimulatedControl control;
    const std::string bad = file("bad.nc", "%\nO0012\nGOTO 99\nM30\n%\n");
    const CliRun refused = runCli({"send", bad, "--port", control.port(), "--lang", "zh"});
    EXPECT_EQ(refused.status, cli::kFailure);
    EXPECT_NE(refused.err.find("有错误，没有发送（用 --force 仍然发送）"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.out.find("missing-label"), std::string::npos) << refused.out;
    EXPECT_EQ(control.drain(64, 50), "");

    const std::string good = file("good.nc", kProgram);
    const CliRun sent = runCli({"send", good, "--port", control.port(), "--preset", "pc-8n1",
                                "--eob", "crlf", "--strip-comments", "--lang", "en"});
    EXPECT_EQ(sent.status, cli::kOk) << sent.err;
    EXPECT_EQ(sent.err, "tesmara-cli send: sent 3 blocks (36 bytes) to " + control.port() + "\n");
    EXPECT_EQ(control.drain(64, 100), "%\r\nO0012\r\nG90 G54 G0 X0 Y0\r\nM30\r\n%\r\n");

    const CliRun forced = runCli({"send", bad, "--port", control.port(), "--force"});
    EXPECT_EQ(forced.status, cli::kOk) << forced.err;
}

TEST_F(LinkCli, DncResumesAtTheBlockAsked) {
    SimulatedControl control;
    const std::string program = file("long.nc", "%\nO1\nG0 X1.\nG0 X2.\nG0 X3.\nM30\n%\n");
    const CliRun r = runCli({"dnc", program, "--port", control.port(), "--from-block", "3", "--eob",
                             "lf", "--feed", "2"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(control.drain(64, 100),
              std::string(2, '\0') + "%\nG0 X2.\nG0 X3.\nM30\n%\n" + std::string(2, '\0'));
    const std::string modal = file("modal.nc", "%\nO1\nG90 G54\nT3 M6\nS900 M3\nG0 X1.\nM30\n%\n");
    const CliRun restart = runCli({"dnc", modal, "--port", control.port(), "--from-block", "5",
                                   "--restart-header", "--eob", "lf", "--feed", "0"});
    EXPECT_EQ(restart.status, cli::kOk) << restart.err;
    EXPECT_NE(restart.err.find("G90 G54 / T3 M6 / S900 M3"), std::string::npos) << restart.err;
    EXPECT_EQ(control.drain(64, 100), "%\nG90 G54\nT3 M6\nS900 M3\nG0 X1.\nM30\n%\n");
    const std::string macro = file("macro.nc", "%\nO1\n#1=3\nG0 X#1\nM30\n%\n");
    const CliRun unknown = runCli({"dnc", macro, "--port", control.port(), "--from-block", "4",
                                   "--restart-header", "--lang", "zh"});
    EXPECT_EQ(unknown.status, cli::kFailure);
    EXPECT_NE(unknown.err.find("第 2 段含有运算或跳转"), std::string::npos) << unknown.err;
    EXPECT_EQ(control.drain(64, 100), "");
    const CliRun beyond =
        runCli({"dnc", program, "--port", control.port(), "--from-block", "9", "--lang", "zh"});
    EXPECT_EQ(beyond.status, cli::kFailure);
    EXPECT_NE(beyond.err.find("只有 5 段，没有可以从其继续的第 9 段"), std::string::npos)
        << "[" << beyond.err << "]";
}

// A program that arrives whole is saved and checked; one cut off leaves the
// file there as it was.
TEST_F(LinkCli, ReceiveSavesOnlyAWholeProgram) {
    const std::string saved = file("in.nc", "old\n");
    {
        SimulatedControl control;
        std::thread punch([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            control.send(std::string(10, '\0') + "%\r\nO0012\r\nGOTO 99\r\nM30\r\n%\r\n");
        });
        const CliRun r = runCli({"receive", "--port", control.port(), "-o", saved, "--lang", "en"});
        punch.join();
        EXPECT_EQ(r.status, cli::kFailure) << "the checker's error: " << r.err;
        EXPECT_NE(r.err.find("received 3 blocks"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("missing-label"), std::string::npos) << r.out;
        EXPECT_EQ(readBytes(saved), "%\nO0012\nGOTO 99\nM30\n%\n");
    }
    {
        SimulatedControl control;
        control.releaseTerminal();
        std::thread punch([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            control.send("%\r\nO0013\r\nG0 X1.\r\n");
            control.hangUp();
        });
        const CliRun r = runCli({"receive", "--port", control.port(), "-o", saved, "--lang", "zh"});
        punch.join();
        EXPECT_EQ(r.status, cli::kFailure);
        EXPECT_NE(r.err.find("已断开"), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(saved), "%\nO0012\nGOTO 99\nM30\n%\n") << "nothing half-saved";
    }
    SimulatedControl silent;
    const CliRun r =
        runCli({"receive", "--port", silent.port(), "-o", saved, "--timeout", "1", "--lang", "en"});
    EXPECT_EQ(r.status, cli::kFailure);
    EXPECT_NE(r.err.find("nothing arrived from " + silent.port() + " in 1 s"), std::string::npos)
        << r.err;
}

TEST_F(LinkCli, CardWritesTheFileTheFamilyNames) {
    const std::string program = file("p.nc", kProgram);
    const CliRun r = runCli({"card", program, "--family", "o4-nc", "-o", folder_.string()});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(readBytes(path("O0012.NC")), "%\r\nO0012 (FACE)\r\nG90 G54 G0 X0 Y0\r\nM30\r\n%\r\n");
    const std::string chinese = file("c.nc", "%\nO0013 (粗铣)\nM30\n%\n");
    const CliRun refused =
        runCli({"card", chinese, "--family", "o4", "-o", folder_.string(), "--lang", "zh"});
    EXPECT_EQ(refused.status, cli::kFailure);
    EXPECT_NE(refused.err.find("第 2 行含有非 ASCII 字符"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(folder_ / "O0013"));
}

TEST_F(LinkCli, UsageErrorsNameWhatIsMissing) {
    const UsageCase cases[] = {
        {{"send", "a.nc"}, {"--port DEVICE"}},
        {{"receive", "--port", "/dev/null"}, {"-o FILE"}},
        {{"dnc", "a.nc", "--port", "x", "--parity", "mark"}, {"--parity", "none, even, odd"}},
        {{"card", "a.nc", "-o", "dir"}, {"--family", "o4, o4-nc, o8-nc, pc-utf8"}},
        {{"send", "a.nc", "--port", "x", "--preset", "fast", "--lang", "zh"},
         {"只能是以下之一", "tape-7e2"}},
        {{"receive", "extra"}, {"unknown option 'extra'"}},
    };
    expectUsageErrors(cases);
}

}  // namespace
}  // namespace tesmara
