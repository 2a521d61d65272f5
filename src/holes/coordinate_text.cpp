#include "holes/coordinate_text.hpp"

#include "base/number_read.hpp"
#include "program/number_text.hpp"

namespace tesmara {

std::string coordinateText(double value) {
    return decimalText(value, 3);
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<double> parseNumber(std::string_view text) {
    return finiteNumber(trimmed(text), PlusSign::Taken);
}

std::optional<int> parseCount(std::string_view text, int largest) {
    const std::optional<int> value = wholeNumber<int>(trimmed(text));
    return value && *value >= 1 && *value <= largest ? value : std::nullopt;
}

}  // namespace tesmara
