// Transfers over a port that behaves as told, on every system.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "link/restart.hpp"
#include "link/transfer.hpp"
#include "link/watched_port.hpp"

namespace tesmara::link {
namespace {

// A line that takes `room` bytes, then is held for good, as a control that
// said XOFF and stopped.
class HeldPort final : public SerialPort {
public:
    explicit HeldPort(std::size_t room) : room_(room) {}
    PortResult write(std::span<const char> bytes, int) override {
        const std::size_t n = std::min(room_, bytes.size());
        room_ -= n;
        queued_ += n;
        return {n, std::nullopt};
    }
    PortResult read(std::span<char>, int) override { return {}; }
    void discard() override { queued_ = 0; }

    std::size_t queued() const { return queued_; }

private:
    std::size_t room_;
    std::atomic<std::size_t> queued_ = 0;
};

// What was queued while the line was held goes nowhere after a cancel.
TEST(Transfer, ACancelDropsWhatWaitsForTheLine) {
    HeldPort port(3000);
    std::string program;
    for (int i = 0; i < 1000; ++i) {
        program += "G1 X" + std::to_string(i) + "\n";
    }
    std::istringstream in(program);
    std::atomic<bool> cancel{false};
    TransferResult r;
    std::thread sender([&] { r = sendProgram(port, in, LinkSettings{}, 1, nullptr, cancel); });
    while (port.queued() < 3000) {
        std::this_thread::yield();
    }
    cancel = true;
    sender.join();
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_EQ(port.queued(), 0u);
    EXPECT_GT(r.progress.block, 0u);
    EXPECT_LT(r.progress.block, 1000u);
}

// A line that takes all it is given.
class OpenPort final : public SerialPort {
public:
    PortResult write(std::span<const char> bytes, int) override {
        line.append(bytes.data(), bytes.size());
        return {bytes.size(), std::nullopt};
    }
    PortResult read(std::span<char>, int) override { return {}; }
    void discard() override {}

    std::string line;
};

// The operator's pause holds the program where it is; the window's whole is
// what goes over the line, and the watch sees it all, feed and CRs left out.
TEST(Transfer, APauseHoldsTheLineAndTheWatchSeesAllThatWent) {
    const std::string program = "%\nO12 (PLATE)\n\nG0 X0 Y0\nG1 X10. F200\nM30\n%\n";
    LinkSettings settings;
    settings.stripComments = true;
    std::istringstream sized(program);
    const TransferProgress whole = framedSize(sized, settings);
    EXPECT_EQ(whole.block, 4u);

    OpenPort line;
    TransferWatch watch;
    WatchedPort port(line, watch);
    watch.paused = true;
    std::istringstream in(program);
    TransferResult r;
    std::thread sender(
        [&] { r = sendProgram(port, in, settings, 1, watch.report(), watch.cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(line.line, "") << "nothing while paused";
    watch.paused = false;
    sender.join();
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(line.line, std::string(20, '\0') +
                             "%\r\nO12\r\nG0 X0 Y0\r\nG1 X10. F200\r\nM30\r\n%\r\n" +
                             std::string(20, '\0'));
    EXPECT_EQ(line.line.size(), whole.bytes);
    EXPECT_EQ(watch.bytes, whole.bytes);
    EXPECT_EQ(watch.block, whole.block);
    EXPECT_EQ(watch.take(), "%\nO12\nG0 X0 Y0\nG1 X10. F200\nM30\n%\n");
    EXPECT_EQ(watch.take(), "") << "taken once";
}

// The state the blocks before a restart leave, as the header that restores it.
TEST(Transfer, TheRestartHeaderRestoresTheModalState) {
    const std::string program =
        "%\nO1 (PLATE)\nG21 G17 G90 G54\nT3 M6\nG43 H3 Z50.\nS1200 M3\nM8\nG1 Z-1. F300\n"
        "G91 X10.\nT4\nG55 G90 X0\nM9\nM30\n%\n";
    struct Case {
        std::uint64_t block;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        {1, {}},
        {4, {"G21 G17 G90 G54", "T3 M6"}},
        {9, {"G21 G17 G91 G54", "T3 M6", "G43 H3", "S1200 M3", "M8", "F300"}},
        {13, {"G21 G17 G90 G55", "T3 M6", "G43 H3", "S1200 M3", "M9", "F300"}},
    };
    for (const Case& c : cases) {
        std::istringstream in(program);
        const RestartHeader header = restartHeader(in, LinkSettings{}, c.block);
        EXPECT_EQ(header.unknownAt, 0u);
        EXPECT_EQ(header.blocks, c.header) << "block " << c.block;
    }
    // A block that computes or jumps leaves the state unknown.
    for (const char* odd : {"#1=5\n", "GOTO 10\n", "M98 P100\n", "G54.1 P3\n", "/G0 X0\n"}) {
        std::istringstream in(std::string("O1\nT3 M6\n") + odd + "G0 X1.\nM30\n");
        EXPECT_EQ(restartHeader(in, LinkSettings{}, 5).unknownAt, 3u) << odd;
    }
}

}  // namespace
}  // namespace tesmara::link
