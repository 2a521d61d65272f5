#include "program/number_text.hpp"

#include <charconv>
#include <cmath>

namespace tesmara {

std::string decimalText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Past 2^52 every double is whole: scaling it could only overflow.
    double rounded = std::fabs(value) < 0x1p52 ? std::round(value * scale) / scale : value;
    if (rounded == 0.0) {
        rounded = 0.0;  // no "-0."
    }
    // The largest double has 309 digits before the point.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') == std::string::npos) {
        return text + ".";
    }
    while (text.back() == '0') {
        text.pop_back();
    }
    return text;
}

namespace {

// Adds one in the last digit of `digits` (no sign), carrying leftwards over
// the point; a carry out of the first digit puts a 1 in front.
void addLastDigit(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '.') {
            continue;
        }
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string incrementText(double value, int decimals) {
    if (!std::isfinite(value)) {
        return decimalText(value, decimals);
    }
    // The shortest digits that read back as `value`: what was typed or
    // computed, without the binary tail.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string digits(buffer, ec == std::errc() ? end : buffer);
    std::size_t point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);
    const bool up = digits.size() > keep && digits[keep] >= '5';
    if (digits.size() > keep) {
        digits.resize(keep);
    }
    if (up) {
        addLastDigit(digits);
    }
    while (digits.back() == '0') {
        digits.pop_back();
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    if (zero) {
        return "0.";
    }
    return (value < 0.0 ? "-" : "") + digits;
}

}  // namespace tesmara
