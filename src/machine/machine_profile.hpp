#pragma once

#include <span>
#include <string>
#include <string_view>

#include "link/link_settings.hpp"
#include "program/language.hpp"

namespace tesmara {

// What the cycle time needs to know of the machine. The defaults are those of
// a common small vertical machining centre (a 30-taper spindle, arm-type tool
// changer, ball screws); they are named as defaults wherever they are shown.
struct MachineProfile {
    double rapidX = 36000.0;  // mm/min, each axis at its own rate
    double rapidY = 36000.0;
    double rapidZ = 30000.0;
    double maxFeed = 10000.0;  // mm/min, the control's clamp on F
    double accelX = 2000.0;    // mm/s²
    double accelY = 2000.0;
    double accelZ = 1500.0;
    double toolChangeSeconds = 4.0;    // M6, chip to chip
    double spindleStartSeconds = 2.0;  // up to speed after M3/M4
    // The control's look-ahead: 0 stops exactly between blocks, 1 carries the
    // speed through a joint as far as its angle and the next move allow.
    double lookAhead = 1.0;
    // How programs go to the machine over its serial line.
    link::LinkSettings link;

    bool operator==(const MachineProfile&) const = default;
};

enum class ProfileFieldKind { Rate, Acceleration, Seconds, Factor };

// One value of the profile: its key in the file, its name in both languages
// (the desktop window's label is the Chinese one) and the member it sets.
struct ProfileField {
    std::string_view key;
    std::string_view english;
    std::string_view chinese;
    ProfileFieldKind kind;
    double MachineProfile::*member;
};

std::span<const ProfileField> profileFields();

enum class ProfileError {
    NotKeyValue,    // a line that is not "key = value", a comment or [machine]
    UnknownField,   // detail: the key
    RepeatedField,  // detail: the key
    NotANumber,     // the value as written
    NotAboveZero,   // a rate or an acceleration of 0 or less
    Negative,       // a time below 0
    TooLarge,       // beyond what any machine has: a typing slip
    NotAFactor,     // look-ahead outside 0 to 1
    NotAChoice,     // a link setting none of whose values it is
};

// A profile file read: the profile (defaults for what it leaves out) or the
// first problem with its 1-based line, its field's key and the value as written.
struct MachineProfileRead {
    MachineProfile profile;
    ProfileError error = ProfileError::NotKeyValue;
    int line = 0;  // 0: read without a problem
    std::string field;
    std::string value;

    bool ok() const { return line == 0; }
};

// Lines of "key = value" (rapid_x = 36000); '#' or ';' starts a comment, an
// optional "[machine]" heads the file and "[link]" the serial line's
// settings (baud = 9600). Every key is optional.
MachineProfileRead parseMachineProfile(std::string_view text);

// The profile as a file that parseMachineProfile reads back, each value with
// a comment naming its unit.
std::string machineProfileText(const MachineProfile& profile);

// "line 4, accel_x: the acceleration must be above 0 mm/s², not '0'"; the
// caller names the file (or the desktop window) in front of it.
std::string profileProblemText(const MachineProfileRead& read, Language language);

// The same without the line, for a window that names the field itself.
std::string profileValueProblem(const MachineProfileRead& read, Language language);

// A field's name in `language`, e.g. "X 轴加速度 (mm/s²)".
std::string profileFieldName(const ProfileField& field, Language language);

}  // namespace tesmara
