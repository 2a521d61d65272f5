#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesmara {

// A computed or imported coordinate as the operator would type it: a decimal
// point always, at most three decimals, no trailing zeros ("50.", "35.355",
// "-0.5"); a value that rounds to zero is "0.", never "-0.".
std::string coordinateText(double value);

// A number as a message names it: as coordinateText within ±1000000, else
// with six significant digits ("1e+308"), never hundreds of digits.
std::string messageNumberText(double value);

// A finite decimal number, blanks around it allowed ("12", "-3.5", "+.5",
// "1e3"); nothing for anything else.
std::optional<double> parseNumber(std::string_view text);

// Whether `text` is a number as parseNumber takes one but beyond what it
// holds ("1e999"): out of range rather than not a number.
bool numberOutOfRange(std::string_view text);

// A whole number from 1 to `largest`; nothing for anything else.
std::optional<int> parseCount(std::string_view text, int largest);

}  // namespace tesmara
