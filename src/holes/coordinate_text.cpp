#include "holes/coordinate_text.hpp"

#include <cmath>
#include <cstdio>

#include "base/number_read.hpp"
#include "base/table_text.hpp"
#include "program/number_text.hpp"

namespace tesmara {

std::string coordinateText(double value) {
    return decimalText(value, 3);
}

std::string messageNumberText(double value) {
    constexpr double kPlainUpTo = 1'000'000.0;
    if (std::abs(value) <= kPlainUpTo) {
        return coordinateText(value);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::optional<double> parseNumber(std::string_view text) {
    return finiteNumber(trimmed(text), PlusSign::Taken);
}

bool numberOutOfRange(std::string_view text) {
    return numberBeyondRange(trimmed(text), PlusSign::Taken);
}

std::optional<int> parseCount(std::string_view text, int largest) {
    const std::optional<int> value = wholeNumber<int>(trimmed(text));
    return value && *value >= 1 && *value <= largest ? value : std::nullopt;
}

}  // namespace tesmara
