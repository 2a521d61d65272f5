#pragma once

#include <string>

namespace tesmara {

// A number as a program writes it, whatever the C locale says (the desktop
// program takes it from the environment, where the decimal mark may be a
// comma): rounded to `decimals` places, halves away from zero, trailing zeros
// dropped, always with a decimal point ("10.", "-0.5", "35.355"); a value
// that rounds to zero is "0.", never "-0.".
std::string decimalText(double value, int decimals);

// The same rounded as a control rounds an address to its least increment:
// on the value's shortest decimal digits, halves away from zero, so that
// 4.0005 (stored as 4.000499…) gives "4.001" as typed, not "4.".
std::string incrementText(double value, int decimals);

}  // namespace tesmara
