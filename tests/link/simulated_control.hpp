#pragma once

// A control at the other end of a pseudo-terminal pair: the port under test
// opens the terminal's name, the control reads and writes its master side.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace tesmara {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// FNV-1a over a stream, so that a long transfer is compared without keeping it.
struct StreamHash {
    std::uint64_t value = 14695981039346656037ull;
    std::uint64_t size = 0;
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        size += bytes.size();
    }
};

class SimulatedControl {
public:
    SimulatedControl() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            name_ = name;
        }
    }
    ~SimulatedControl() {
        hangUp();
        if (slave_ >= 0) {
            ::close(slave_);
        }
    }
    SimulatedControl(const SimulatedControl&) = delete;
    SimulatedControl& operator=(const SimulatedControl&) = delete;

    bool ready() const { return master_ >= 0 && !name_.empty(); }
    // The name the program opens, /dev/pts/N.
    const std::string& port() const { return name_; }
    // The terminal's own side, for reading back its settings.
    int terminal() const { return slave_; }

    // Lets go of the terminal side once the port under test holds it, so
    // that the port's close is the last one.
    void releaseTerminal() {
        ::close(slave_);
        slave_ = -1;
    }

    // The cable pulled: the control's side is gone.
    void hangUp() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    void send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // What arrives within `waitMs`, read `chunk` bytes at a time as a
    // control's small buffer would; empty when nothing did or the port closed.
    std::string read(std::size_t chunk, int waitMs) const {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN)) {
            return {};
        }
        std::string out(chunk, '\0');
        const ssize_t n = ::read(master_, out.data(), chunk);
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }

    // Reads until nothing more arrives for `quietMs`.
    std::string drain(std::size_t chunk, int quietMs) const {
        std::string all;
        for (std::string got = read(chunk, quietMs); !got.empty(); got = read(chunk, quietMs)) {
            all += got;
        }
        return all;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

}  // namespace tesmara
