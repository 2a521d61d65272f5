#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "link/serial_port.hpp"

namespace tesmara::link {

namespace {

speed_t speedOf(int baud) {
    switch (baud) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B9600;
    }
}

PortFailure failure(PortProblem problem, int error = 0) {
    return {problem, std::error_code(error, std::generic_category())};
}

// The errors a port gives once its device or its other end is gone.
bool vanishedError(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

PortResult ioFailure(int error) {
    return {0, failure(vanishedError(error) ? PortProblem::Vanished : PortProblem::Io, error)};
}

class PosixPort final : public SerialPort {
public:
    explicit PosixPort(int fd) : fd_(fd) {}
    ~PosixPort() override { ::close(fd_); }
    PosixPort(const PosixPort&) = delete;
    PosixPort& operator=(const PosixPort&) = delete;

    PortResult write(std::span<const char> bytes, int waitMs) override {
        const std::optional<PortResult> ready = await(POLLOUT, waitMs);
        if (ready) {
            return *ready;
        }
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            return errno == EAGAIN || errno == EINTR ? PortResult{} : ioFailure(errno);
        }
        return {static_cast<std::size_t>(n), std::nullopt};
    }

    PortResult read(std::span<char> buffer, int waitMs) override {
        const std::optional<PortResult> ready = await(POLLIN, waitMs);
        if (ready) {
            return *ready;
        }
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n < 0) {
            return errno == EAGAIN || errno == EINTR ? PortResult{} : ioFailure(errno);
        }
        if (n == 0) {  // readable yet empty: hung up
            return {0, failure(PortProblem::Vanished)};
        }
        return {static_cast<std::size_t>(n), std::nullopt};
    }

    void discard() override { ::tcflush(fd_, TCOFLUSH); }

private:
    // Nothing when the port is ready for `events`; else the empty result of
    // a wait that timed out, or the failure of a port that hung up.
    std::optional<PortResult> await(short events, int waitMs) {
        pollfd p{fd_, events, 0};
        const int n = ::poll(&p, 1, waitMs);
        if (n < 0) {
            return errno == EINTR ? PortResult{} : ioFailure(errno);
        }
        if (n == 0) {
            return PortResult{};
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Bytes that arrived before the hang-up are still read.
            if ((events & POLLIN) && (p.revents & POLLIN)) {
                return std::nullopt;
            }
            return PortResult{0, failure(PortProblem::Vanished)};
        }
        return std::nullopt;
    }

    int fd_;
};

void applySettings(termios& t, const LinkSettings& s) {
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, speedOf(s.baud));
    ::cfsetospeed(&t, speedOf(s.baud));
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= (s.dataBits == 7 ? CS7 : CS8) | CREAD | CLOCAL;
    if (s.parity != Parity::None) {
        t.c_cflag |= PARENB | (s.parity == Parity::Odd ? PARODD : 0);
        t.c_iflag |= INPCK;
    }
    if (s.stopBits == 2) {
        t.c_cflag |= CSTOPB;
    }
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.flow == FlowControl::XonXoff) {
        t.c_iflag |= IXON | IXOFF;
    } else if (s.flow == FlowControl::RtsCts) {
        t.c_cflag |= CRTSCTS;
    }
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// A pseudo-terminal (a virtual port, a simulated control) has no bits on a
// wire: it carries every byte whole and takes 8 bits without parity only.
bool pseudoTerminal(int fd) {
#ifdef __linux__
    struct stat st {};
    constexpr unsigned kFirstMajor = 136;  // the Unix98 pseudo-terminals' devices
    constexpr unsigned kLastMajor = 143;
    return ::fstat(fd, &st) == 0 && major(st.st_rdev) >= kFirstMajor &&
           major(st.st_rdev) <= kLastMajor;
#else
    (void)fd;
    return false;
#endif
}

// Whether the port kept what was asked: a driver may silently refuse a speed or a bit.
bool applied(const termios& asked, const termios& got) {
    constexpr tcflag_t kCflags = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
    constexpr tcflag_t kIflags = IXON | IXOFF;
    return ::cfgetospeed(&asked) == ::cfgetospeed(&got) &&
           (asked.c_cflag & kCflags) == (got.c_cflag & kCflags) &&
           (asked.c_iflag & kIflags) == (got.c_iflag & kIflags);
}

}  // namespace

std::variant<std::unique_ptr<SerialPort>, PortFailure> openSerialPort(const LinkSettings& s) {
    const int fd = ::open(s.port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure(PortProblem::Open, errno);
    }
    auto port = std::make_unique<PosixPort>(fd);
    if (!::isatty(fd)) {
        return failure(PortProblem::NotSerial);
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        return failure(PortProblem::Settings, errno);
    }
    applySettings(t, s);
    if (pseudoTerminal(fd)) {
        t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | PARODD)) | CS8;
        t.c_iflag &= ~INPCK;
    }
    termios got{};
    if (::tcsetattr(fd, TCSANOW, &t) != 0 || ::tcgetattr(fd, &got) != 0) {
        return failure(PortProblem::Settings, errno);
    }
    if (!applied(t, got)) {
        return failure(PortProblem::Settings);
    }
    // Bytes left from before, or from the line's noise at power-on, are no program.
    ::tcflush(fd, TCIOFLUSH);
    return std::unique_ptr<SerialPort>(std::move(port));
}

}  // namespace tesmara::link
