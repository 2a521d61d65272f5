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

// Whether `text` is written as finiteNumber takes a number but lies beyond
// what a double holds ("1e999", "1e-999"): out of range, not "not a number".
bool numberBeyondRange(std::string_view text, PlusSign plus = PlusSign::Refused);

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

// A program's number read digit by digit while the caller scans it: digits
// with at most one decimal point ("12", "1.5", ".5", "5."), checked by the
// caller. Inline: the checker reads every number through it.
class PlainDecimal {
public:
    void digit(char c) {
        m_mantissa = m_mantissa * 10 + static_cast<unsigned>(c - '0');  // wraps past 19 digits
        ++m_digits;
        m_decimals += m_point ? 1 : 0;
    }
    void point() { m_point = true; }
    std::size_t digits() const { return m_digits; }

    // The value of `text`, the digits and point as scanned; nothing when it
    // is too large for a double.
    std::optional<double> value(std::string_view text) const {
        // Up to 15 digits both the digits and the power of ten are exact
        // doubles, so one division rounds exactly as the full conversion does.
        constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (m_digits > 15) {
            return number_read::slowPlainDecimal(text);
        }
        return static_cast<double>(m_mantissa) / kPowersOfTen[m_decimals];
    }

private:
    std::uint64_t m_mantissa = 0;
    std::size_t m_digits = 0;
    std::size_t m_decimals = 0;
    bool m_point = false;
};

// The value of a program's number given whole, as PlainDecimal reads it.
inline std::optional<double> plainDecimal(std::string_view digits) {
    PlainDecimal number;
    for (const char c : digits) {
        c == '.' ? number.point() : number.digit(c);
    }
    return number.value(digits);
}

}  // namespace tesmara
