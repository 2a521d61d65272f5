// Transfers over a port that behaves as told, on every system.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "link/transfer.hpp"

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

}  // namespace
}  // namespace tesmara::link
