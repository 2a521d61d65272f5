/*
 * Thin wrappers that turn numbers into G-code text through the shared number-text helpers.
 */
#include "check/text/format.hpp"

#include "program/number_text.hpp"

namespace tesmara::check {

std::string formatNumber(double value, int decimals) {
    return decimalText(value, decimals);
}

std::string formatShort(double value, int decimals) {
    std::string text = decimalText(value, decimals);
    // Drops only a lone trailing point, so "3." becomes "3" while "-0.5" stays as it is.
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string formatAddress(double value) {
    constexpr int kIncrementDecimals = 3;
    return incrementText(value, kIncrementDecimals);
}

}  // namespace tesmara::check
