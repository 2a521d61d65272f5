#pragma once

#include "check/read/compiled.hpp"

namespace tesmara::check {

// The system variables the control's profile knows, in the common numbering
// of the Fanuc-style family. They share one flat array with the stored
// variables, each at its own number; two numbers for one value (the tool
// offsets' short numbers) are read and set at the long one.
constexpr int kVariableSpace = 13201;  // #0..#13200

// Tool offset memory of 200 registers: length (H) wear and geometry, radius
// (D) wear and geometry, each at #10001, #11001, #12001, #13001 and up.
constexpr int kOffsetRegisters = 200;
constexpr int kLengthWear = 10000;
constexpr int kLengthGeometry = 11000;
constexpr int kRadiusWear = 12000;
constexpr int kRadiusGeometry = 13000;

// Work offsets: #5201-#5203 the external shift added to every one, then
// G54..G59 at #5221, #5241, ... X, Y and Z each.
constexpr int kExternalOffset = 5201;
constexpr int kWorkOffsetStep = 20;
constexpr int kWorkOffsetCount = 6;

constexpr int kStopVariable = 3006;      // stop with a message
constexpr int kMillisecondTimer = 3001;  // counts as the program runs
constexpr int kHourTimer = 3002;

// #2001-#2200 are the length wear of registers 1-200, #2201-#2400 their
// geometry: the same values as #10001 and #11001 and up.
constexpr int canonicalVariable(int n) {
    if (n >= 2001 && n <= 2200) {
        return n - 2000 + kLengthWear;
    }
    if (n >= 2201 && n <= 2400) {
        return n - 2200 + kLengthGeometry;
    }
    return n;
}

constexpr bool isOffsetVariable(int n) {
    const int bank = n / 1000;
    const int reg = n % 1000;
    return bank >= kLengthWear / 1000 && bank <= kRadiusGeometry / 1000 && reg >= 1 &&
           reg <= kOffsetRegisters;
}

constexpr bool isWorkOffsetVariable(int n) {
    const int last = kExternalOffset + kWorkOffsetStep * kWorkOffsetCount + 2;
    return n >= kExternalOffset && n <= last && (n - kExternalOffset) % kWorkOffsetStep < 3;
}

// Values the run computes from where the machine stands and its modes:
// read only, and brought up to date before a block that reads them.
constexpr bool isMachineVariable(int n) {
    switch (n) {
        case 4102:  // B
        case 4107:  // D
        case 4109:  // F
        case 4111:  // H
        case 4113:  // M
        case 4114:  // N
        case 4115:  // O
        case 4119:  // S
        case 4120:  // T
        case kMillisecondTimer:
        case kHourTimer:
            return true;
        default:
            break;
    }
    return (n >= 4001 && n <= 4022) || (n >= 5001 && n <= 5003) || (n >= 5021 && n <= 5023) ||
           (n >= 5041 && n <= 5043);
}

// System variables a program sets (canonical numbers).
constexpr bool isSettableSystemVariable(int n) {
    switch (n) {
        case kAlarmVariable:
        case kMillisecondTimer:
        case kHourTimer:
        case 3003:  // single block, FIN wait
        case 3004:  // feed hold, override, exact stop
        case kStopVariable:
        case 3901:  // parts machined
        case 3902:  // parts required
            return true;
        default:
            break;
    }
    return isOffsetVariable(n) || isWorkOffsetVariable(n);
}

constexpr bool isReadableVariable(int n) {
    return isStoredVariable(n) || isMachineVariable(n) ||
           (isSettableSystemVariable(n) && n != kAlarmVariable && n != kStopVariable);
}

}  // namespace tesmara::check
