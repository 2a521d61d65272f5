/*
 * Opens the port with the given settings, then reads for listenMs and counts the bytes that come
 * in, reporting the outcome in the operator's language. An open or setup failure and a read
 * failure give ok false with the failure's text; otherwise the text says whether anything arrived.
 */
#include "link/port_probe.hpp"

#include <array>
#include <chrono>
#include <variant>

#include "link/link_text.hpp"
#include "link/serial_port.hpp"

namespace tesmara::link {

PortProbe probePort(const LinkSettings& settings, int listenMs, Language language) {
    auto opened = openSerialPort(settings);
    if (const auto* failure = std::get_if<PortFailure>(&opened)) {
        return {false, portFailureText(*failure, settings, language)};
    }
    SerialPort& port = *std::get<std::unique_ptr<SerialPort>>(opened);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(listenMs);
    std::array<char, 256> buffer{};
    std::size_t heard = 0;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // Truncating to milliseconds can leave 0 when under one remains; the +1 keeps the value
        // passed at least 1.
        const PortResult r = port.read(buffer, static_cast<int>(left.count()) + 1);
        heard += r.count;
        if (r.failure) {
            TransferResult lost{Outcome::Failed, TransferProblem::Port, r.failure, {heard, 0}};
            return {false, transferText(lost, settings, {}, language)};
        }
    }
    // Rounded up to whole seconds: 2500 ms shows as 3.
    const std::string seconds = std::to_string((listenMs + 999) / 1000);
    if (heard == 0) {
        return {true, linkText(LinkText::PortQuiet, language,
                               {settings.port, lineSummary(settings), seconds})};
    }
    return {true, linkText(LinkText::PortHeard, language,
                           {settings.port, lineSummary(settings), std::to_string(heard), seconds})};
}

}  // namespace tesmara::link
