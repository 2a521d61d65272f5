#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tesmara {

// Whether a '+' may stand before a number, as files of other programs write
// it ("+5"); a '-' always may, but never after a '+'.
enum class PlusSign { Refused, Taken };

namespace number_read {

// `text` without the '+' it may have; false for a sign it may not have.
inline bool dropPlus(std::string_view& text, PlusSign plus) {
    if (plus == PlusSign::Taken && text.starts_with('+')) {
        text.remove_prefix(1);
        return !text.starts_with('-');
    }
    return true;
}

std::optional<double> slowPlainDecimal(std::string_view digits);

}  // namespace number_read

// A finite number that is all of `text`, written as C writes it ("12",
// "-3.5", ".5", "1e3") whatever the locale's decimal mark; nothing for
// anything else (blanks, "inf", "1,5", out of range).
std::optional<double> finiteNumber(std::string_view text, PlusSign plus = PlusSign::Refused);

// A whole number that is all of `text` and fits T; nothing for anything else.
template <std::integral T>
std::optional<T> wholeNumber(std::string_view text, PlusSign plus = PlusSign::Refused) {
    T value{};
    if (!number_read::dropPlus(text, plus)) {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The value of a program's number: digits with at most one decimal point
// ("12", "1.5", ".5", "5."), which the caller has checked. Nothing when it is
// too large for a double. Inline: the checker reads every number through it.
inline std::optional<double> plainDecimal(std::string_view digits) {
    // Up to 15 digits both the digits and the power of ten are exact doubles,
    // so one division rounds exactly as the full conversion does.
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    std::size_t count = 0;
    std::size_t decimals = 0;
    bool point = false;
    for (const char c : digits) {
        if (c == '.') {
            point = true;
        } else if (++count <= 15) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            decimals += point ? 1 : 0;
        }
    }
    if (count > 15) {
        return number_read::slowPlainDecimal(digits);
    }
    return static_cast<double>(mantissa) / kPowersOfTen[decimals];
}

}  // namespace tesmara
