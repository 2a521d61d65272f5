#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "link/serial_port.hpp"
#include "link/transfer.hpp"

namespace tesmara::link {

// What a transfer on one thread shares with the window that watches it on
// another: the operator's pause and cancel, how far it is, and the bytes
// that went over the line, for the window to show.
class TransferWatch {
public:
    std::atomic<bool> cancel{false};
    std::atomic<bool> paused{false};
    // The port is open: what the control sends from now on is not flushed away.
    std::atomic<bool> opened{false};
    // The control holds the line (XOFF or CTS): the last write took nothing.
    std::atomic<bool> held{false};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> block{0};

    // The progress as sendProgram and receiveProgram report it.
    ProgressReport report();

    // The bytes moved since the last take, as text to show: the feed's NULs
    // and the CRs left out. At most kKept bytes wait; older ones are dropped,
    // since a window shows only the end of a long program.
    void record(std::string_view moved);
    std::string take();

    static constexpr std::size_t kKept = 256 * 1024;

private:
    std::mutex m_mutex;
    std::string m_moved;
};

// A port that goes through `watch`: what it moves is recorded, and while the
// operator pauses, nothing is written, as if the control held the line, so
// that the transfer waits where it is and its cancel is still looked at.
class WatchedPort final : public SerialPort {
public:
    WatchedPort(SerialPort& port, TransferWatch& watch) : m_port(port), m_watch(watch) {}

    PortResult write(std::span<const char> bytes, int waitMs) override;
    PortResult read(std::span<char> buffer, int waitMs) override;
    void discard() override { m_port.discard(); }

private:
    SerialPort& m_port;
    TransferWatch& m_watch;
};

}  // namespace tesmara::link
