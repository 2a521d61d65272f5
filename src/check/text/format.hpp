#pragma once

#include <string>

namespace tesmara::check {

// A number as G-code writes it, whatever the locale: rounded to `decimals`
// places, trailing zeros dropped, always with a decimal point ("10.", "-0.5").
std::string formatNumber(double value, int decimals = 4);

// The same without a decimal point when the rounded value is whole ("3").
std::string formatShort(double value, int decimals = 3);

// An axis address (X Y Z I J) as the control takes it: rounded to its least
// increment, 0.001 mm, halves away from zero on the digits as written.
std::string formatAddress(double value);

}  // namespace tesmara::check
