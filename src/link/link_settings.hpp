#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tesmara::link {

enum class Parity { None, Even, Odd };
enum class FlowControl { XonXoff, RtsCts, None };
enum class LineEnd { Lf, CrLf, CrCrLf };

// The most NUL characters fed before the leader or after the trailer.
constexpr int kMaxFeed = 1000;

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

    bool operator==(const LinkSettings&) const = default;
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

// One setting as a machine profile file writes it: "baud = 9600".
struct LinkKey {
    std::string_view key;
    std::string_view english;
    std::string_view chinese;
};

std::span<const LinkKey> linkKeys();
const LinkKey* findLinkKey(std::string_view key);

// Sets the setting `key` names from its value as written: nothing when it
// is taken, or the values it takes ("7, 8") when it is not; an empty text
// for a key that is none of linkKeys().
std::optional<std::string> setLinkValue(LinkSettings& settings, std::string_view key,
                                        std::string_view value);

// The settings as "key = value" lines that setLinkValue reads back, each
// with a comment naming what it is.
std::string linkSettingsText(const LinkSettings& settings);

// The bytes that end a block.
std::string_view lineEndBytes(LineEnd lineEnd);

}  // namespace tesmara::link
