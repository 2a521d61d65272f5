/*
 * Wraps a SerialPort so that a TransferWatch sees the traffic. Every byte moved in either
 * direction goes into a bounded log, and a write while paused moves nothing. A write that moves
 * nothing without failing marks the line as held.
 */
#include "link/watched_port.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace tesmara::link {

ProgressReport TransferWatch::report() {
    return [this](const TransferProgress& p) {
        bytes = p.bytes;
        block = p.block;
    };
}

void TransferWatch::record(std::string_view moved) {
    const std::lock_guard lock(m_mutex);
    for (const char c : moved) {
        if (c != '\0' && c != '\r') {
            m_moved += c;
        }
    }
    if (m_moved.size() > kKept) {
        m_moved.erase(0, m_moved.size() - kKept);
    }
}

std::string TransferWatch::take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_moved, {});
}

PortResult WatchedPort::write(std::span<const char> bytes, int waitMs) {
    if (m_watch.paused) {
        constexpr int kStepMs = 20;
        // Sleeps in 20 ms steps up to `waitMs`, ending early on resume or cancel; the sender sees
        // the zero-byte result as a held line and retries.
        for (int waited = 0; waited < waitMs && m_watch.paused && !m_watch.cancel;
             waited += kStepMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kStepMs, waitMs)));
        }
        return {};
    }
    const PortResult r = m_port.write(bytes, waitMs);
    m_watch.held = r.count == 0 && !r.failure;
    m_watch.record({bytes.data(), r.count});
    return r;
}

PortResult WatchedPort::read(std::span<char> buffer, int waitMs) {
    const PortResult r = m_port.read(buffer, waitMs);
    m_watch.record({buffer.data(), r.count});
    return r;
}

}  // namespace tesmara::link
