#include "base/number_read.hpp"

#include <cmath>
#include <string>

namespace tesmara {

std::optional<double> number_read::slowPlainDecimal(std::string_view digits) {
    // Digits on both sides of the point, as every from_chars takes them.
    const std::string padded = "0" + std::string(digits) + (digits.ends_with('.') ? "0" : "");
    double value = 0.0;
    const auto [end, ec] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
    if (ec != std::errc() || end != padded.data() + padded.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> finiteNumber(std::string_view text, PlusSign plus) {
    double value = 0.0;
    if (!number_read::dropPlus(text, plus)) {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool numberBeyondRange(std::string_view text, PlusSign plus) {
    double value = 0.0;
    if (!number_read::dropPlus(text, plus) || text.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc::result_out_of_range && end == text.data() + text.size();
}

}  // namespace tesmara
