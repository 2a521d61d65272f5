/*
 * Holds the known line presets, the profile keys and the words each setting accepts, and converts
 * between text and LinkSettings. setLinkValue parses one "key = value" into a field through the
 * *Value readers. linkSettingsText writes all fields back in kKeys order in the same words, and
 * lineSummary and lineEndBytes give the short line description and the block end bytes. The word
 * tables and summary arrays are indexed by enum value, so their order follows the enum
 * declarations.
 */
#include "link/link_settings.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace tesmara::link {

namespace {

// These are the only rates baudValue accepts; bauds() lists them for the message when a value is
// refused.
constexpr std::array kBauds = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Sets the line fields only. port stays empty, percent stays on, and stripComments and upperCase
// stay off, as LinkSettings defaults them.
LinkSettings preset(int baud, int dataBits, Parity parity, int stopBits, FlowControl flow,
                    LineEnd lineEnd, int feed) {
    LinkSettings s;
    s.baud = baud;
    s.dataBits = dataBits;
    s.parity = parity;
    s.stopBits = stopBits;
    s.flow = flow;
    s.lineEnd = lineEnd;
    s.feed = feed;
    return s;
}

const LinkPreset kPresets[] = {
    {"tape-7e2", "older ISO control read as from tape: 4800 7E2, XON/XOFF, CR LF, % and feed",
     "按纸带方式读入的老式 ISO 系统：4800 7E2，XON/XOFF，CR LF，% 和空白引导",
     preset(4800, 7, Parity::Even, 2, FlowControl::XonXoff, LineEnd::CrLf, 20)},
    {"iso-7e2", "ISO control with the common RS-232 settings: 9600 7E2, XON/XOFF, CR LF, %",
     "常见 RS-232 设置的 ISO 系统：9600 7E2，XON/XOFF，CR LF，%",
     preset(9600, 7, Parity::Even, 2, FlowControl::XonXoff, LineEnd::CrLf, 20)},
    {"pc-8n1", "newer PC-based control: 19200 8N1, XON/XOFF, LF, %",
     "较新的 PC 型数控系统：19200 8N1，XON/XOFF，LF，%",
     preset(19200, 8, Parity::None, 1, FlowControl::XonXoff, LineEnd::Lf, 0)},
    {"dnc-rtscts", "DNC card with hardware handshake: 115200 8N1, RTS/CTS, CR LF, %",
     "带硬件握手的 DNC 卡：115200 8N1，RTS/CTS，CR LF，%",
     preset(115200, 8, Parity::None, 1, FlowControl::RtsCts, LineEnd::CrLf, 0)},
};

// The order here is the order linkSettingsText writes the keys, and its values array must follow
// it; the static_assert there checks only the count.
constexpr LinkKey kKeys[] = {
    {"port", "serial port", "串口"},
    {"baud", "baud rate", "波特率"},
    {"data_bits", "data bits", "数据位"},
    {"parity", "parity", "校验"},
    {"stop_bits", "stop bits", "停止位"},
    {"flow", "flow control", "流控制"},
    {"eob", "end of block", "段结束符"},
    {"percent", "% before and after the program", "程序前后的 %"},
    {"feed", "NUL feed characters", "空白引导字符数"},
    {"strip_comments", "comments left out", "去掉注释"},
    {"upper_case", "letters as capitals", "只用大写字母"},
};

// Indexed by static_cast<int> of the enum, so each list follows the order in which Parity,
// FlowControl and LineEnd declare their values; these are the words setLinkValue reads back.
constexpr std::string_view kParityWords[] = {"none", "even", "odd"};
constexpr std::string_view kFlowWords[] = {"xon", "rts", "none"};
constexpr std::string_view kLineEndWords[] = {"lf", "crlf", "crcrlf"};

// Only the exact lowercase words match: "Yes" or "y" give nothing.
std::optional<bool> yesNo(std::string_view text) {
    return text == "yes" ? std::optional(true) : text == "no" ? std::optional(false) : std::nullopt;
}

// Gives "300, 600, …, 115200": the separator goes before every rate but the first.
std::string bauds() {
    std::string out;
    for (const int b : kBauds) {
        out += (out.empty() ? "" : ", ") + std::to_string(b);
    }
    return out;
}

// The whole text must be a number: "12a", " 12" and "+12" are refused, as is a value beyond int.
// from_chars does take a leading minus, so callers check the range.
std::optional<int> wholeValue(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::span<const LinkPreset> linkPresets() {
    return kPresets;
}

// Matches the name exactly, case included; nullptr when no preset has it.
const LinkPreset* findPreset(std::string_view name) {
    const auto it = std::find_if(std::begin(kPresets), std::end(kPresets),
                                 [&](const LinkPreset& p) { return p.name == name; });
    return it == std::end(kPresets) ? nullptr : it;
}

std::span<const int> baudRates() {
    return kBauds;
}

// A number that is no listed rate, such as 9601, is refused like text that is no number.
std::optional<int> baudValue(std::string_view text) {
    const std::optional<int> value = wholeValue(text);
    if (!value || std::find(kBauds.begin(), kBauds.end(), *value) == kBauds.end()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> dataBitsValue(std::string_view text) {
    return text == "7" ? std::optional(7) : text == "8" ? std::optional(8) : std::nullopt;
}

std::optional<Parity> parityValue(std::string_view text) {
    if (text == "none") {
        return Parity::None;
    }
    if (text == "even") {
        return Parity::Even;
    }
    if (text == "odd") {
        return Parity::Odd;
    }
    return std::nullopt;
}

std::optional<int> stopBitsValue(std::string_view text) {
    return text == "1" ? std::optional(1) : text == "2" ? std::optional(2) : std::nullopt;
}

std::optional<FlowControl> flowValue(std::string_view text) {
    if (text == "xon") {
        return FlowControl::XonXoff;
    }
    if (text == "rts") {
        return FlowControl::RtsCts;
    }
    if (text == "none") {
        return FlowControl::None;
    }
    return std::nullopt;
}

std::optional<LineEnd> lineEndValue(std::string_view text) {
    if (text == "lf") {
        return LineEnd::Lf;
    }
    if (text == "crlf") {
        return LineEnd::CrLf;
    }
    if (text == "crcrlf") {
        return LineEnd::CrCrLf;
    }
    return std::nullopt;
}

std::span<const LinkKey> linkKeys() {
    return kKeys;
}

const LinkKey* findLinkKey(std::string_view key) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const LinkKey& k) { return k.key == key; });
    return it == std::end(kKeys) ? nullptr : it;
}

std::optional<std::string> setLinkValue(LinkSettings& s, std::string_view key,
                                        std::string_view value) {
    // On a refused value the field is left as it was, and the returned text lists what the key
    // takes. On success the empty optional means the value was taken.
    const auto set = [](auto& field, auto read, std::string_view takes) {
        if (!read) {
            return std::optional<std::string>(takes);
        }
        field = *read;
        return std::optional<std::string>();
    };
    // Any text is a port, the empty one included.
    if (key == "port") {
        s.port = std::string(value);
        return std::nullopt;
    }
    if (key == "baud") {
        return set(s.baud, baudValue(value), bauds());
    }
    if (key == "data_bits") {
        return set(s.dataBits, dataBitsValue(value), "7, 8");
    }
    if (key == "parity") {
        return set(s.parity, parityValue(value), "none, even, odd");
    }
    if (key == "stop_bits") {
        return set(s.stopBits, stopBitsValue(value), "1, 2");
    }
    if (key == "flow") {
        return set(s.flow, flowValue(value), "xon, rts, none");
    }
    if (key == "eob") {
        return set(s.lineEnd, lineEndValue(value), "lf, crlf, crcrlf");
    }
    if (key == "feed") {
        // A value outside 0 to kMaxFeed is refused: "1001" leaves feed unchanged and returns "0 …
        // 1000".
        const std::optional<int> feed = wholeValue(value);
        return set(s.feed, feed && *feed >= 0 && *feed <= kMaxFeed ? feed : std::nullopt,
                   "0 … " + std::to_string(kMaxFeed));
    }
    if (key == "percent") {
        return set(s.percent, yesNo(value), "yes, no");
    }
    if (key == "strip_comments") {
        return set(s.stripComments, yesNo(value), "yes, no");
    }
    if (key == "upper_case") {
        return set(s.upperCase, yesNo(value), "yes, no");
    }
    // An empty string, not nothing, tells the caller the key itself is unknown.
    return std::string();
}

std::string linkSettingsText(const LinkSettings& s) {
    const auto word = [](bool on) { return std::string(on ? "yes" : "no"); };
    const std::string values[] = {
        s.port,
        std::to_string(s.baud),
        std::to_string(s.dataBits),
        std::string(kParityWords[static_cast<int>(s.parity)]),
        std::to_string(s.stopBits),
        std::string(kFlowWords[static_cast<int>(s.flow)]),
        std::string(kLineEndWords[static_cast<int>(s.lineEnd)]),
        word(s.percent),
        std::to_string(s.feed),
        word(s.stripComments),
        word(s.upperCase),
    };
    static_assert(sizeof(values) / sizeof(values[0]) == std::size(kKeys), "one value a key");
    std::string out;
    // Each line reads like "baud = 9600  # baud rate"; the port is written as it stands.
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        out += std::string(kKeys[i].key) + " = " + values[i] + "  # " +
               std::string(kKeys[i].english) + "\n";
    }
    return out;
}

// Gives e.g. "9600 7E2 XON/XOFF": the parity letter joins the data and stop bits with no spaces.
std::string lineSummary(const LinkSettings& s) {
    constexpr char kParity[] = {'N', 'E', 'O'};
    constexpr std::string_view kFlow[] = {"XON/XOFF", "RTS/CTS", "no flow control"};
    return std::to_string(s.baud) + " " + std::to_string(s.dataBits) +
           kParity[static_cast<int>(s.parity)] + std::to_string(s.stopBits) + " " +
           std::string(kFlow[static_cast<int>(s.flow)]);
}

std::string_view lineEndBytes(LineEnd lineEnd) {
    switch (lineEnd) {
        case LineEnd::Lf:
            return "\n";
        case LineEnd::CrLf:
            return "\r\n";
        case LineEnd::CrCrLf:
            return "\r\r\n";
    }
    // Reached only for a value outside the three declared ones, which then ends blocks with LF.
    return "\n";
}

}  // namespace tesmara::link
