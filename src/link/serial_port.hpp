#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <variant>

#include "link/link_settings.hpp"

namespace tesmara::link {

// What went wrong on the port.
enum class PortProblem {
    Open,       // the port could not be opened; see `error`
    NotSerial,  // the name is no serial port
    Settings,   // the port refused the settings
    Vanished,   // the other end is gone: the cable pulled, the adapter removed
    Io,         // the system's reason in `error`
};

struct PortFailure {
    PortProblem problem = PortProblem::Io;
    std::error_code error;
};

// Bytes moved, or why not.
struct PortResult {
    std::size_t count = 0;
    std::optional<PortFailure> failure;
};

// One serial port, opened with its settings applied. Flow control is the
// system's: a write waits while the control holds the line with XOFF or CTS.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Writes what the line takes within `waitMs` milliseconds; 0 bytes when
    // it is held all that time.
    virtual PortResult write(std::span<const char> bytes, int waitMs) = 0;
    // Reads what has arrived within `waitMs` milliseconds; 0 bytes when nothing did.
    virtual PortResult read(std::span<char> buffer, int waitMs) = 0;
    // Drops what is written but not yet on the line: a cancelled transfer
    // sends nothing more once the control lets the line go.
    virtual void discard() = 0;
};

// Opens `settings.port` and sets it up as the settings say.
std::variant<std::unique_ptr<SerialPort>, PortFailure> openSerialPort(const LinkSettings& settings);

}  // namespace tesmara::link
