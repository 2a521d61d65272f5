#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tesmara::link {

enum class Parity { None, Even, Odd };
enum class FlowControl { XonXoff, RtsCts, None };
enum class LineEnd { Lf, CrLf, CrCrLf };

// How one machine's serial line is set up and how a program is framed on it.
struct LinkSettings {
    std::string port;  // /dev/ttyUSB0, COM3
    int baud = 9600;
    int dataBits = 7;
    Parity parity = Parity::Even;
    int stopBits = 2;
    FlowControl flow = FlowControl::XonXoff;
    LineEnd lineEnd = LineEnd::CrLf;
    bool percent = true;         // a `%` block before and after the program
    int feed = 20;               // NUL characters before the leader and after the trailer
    bool stripComments = false;  // ( … ) left out
    bool upperCase = false;      // letters sent as capitals
};

// A set of settings that suits a kind of control, by the name the operator
// picks it by.
struct LinkPreset {
    std::string_view name;
    std::string_view english;
    std::string_view chinese;
    LinkSettings settings;
};

std::span<const LinkPreset> linkPresets();
const LinkPreset* findPreset(std::string_view name);

// The speeds a port is set to, 300 to 115200.
std::span<const int> baudRates();

// The values as typed on a command line: nothing when the text is none of them.
std::optional<int> baudValue(std::string_view text);
std::optional<int> dataBitsValue(std::string_view text);
std::optional<Parity> parityValue(std::string_view text);
std::optional<int> stopBitsValue(std::string_view text);
std::optional<FlowControl> flowValue(std::string_view text);
std::optional<LineEnd> lineEndValue(std::string_view text);

// "9600 7E2 XON/XOFF": how the line is set, as the control's manual writes it.
std::string lineSummary(const LinkSettings& settings);

// The bytes that end a block.
std::string_view lineEndBytes(LineEnd lineEnd);

}  // namespace tesmara::link
