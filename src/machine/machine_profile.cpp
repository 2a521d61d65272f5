/*
 * Reads, writes and words the problems of machine profile files. kFields ties each key to its two
 * labels, a kind and a member pointer, so parsing sets any numeric field by a table lookup and
 * machineProfileText writes them back in the same order. Keys not in kFields go to the link
 * settings. valueProblem checks each value by its kind; the first failure ends the read with its
 * line, key and value, and profileValueProblem rebuilds the message from those alone.
 */
#include "machine/machine_profile.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/number_read.hpp"
#include "base/table_text.hpp"
#include "check/text/format.hpp"

namespace tesmara {

namespace {

using enum ProfileFieldKind;

// This order is the order machineProfileText writes keys in and the order the UnknownField message
// lists them.
constexpr ProfileField kFields[] = {
    {"rapid_x", "X rapid rate", "X 轴快移速度", Rate, &MachineProfile::rapidX},
    {"rapid_y", "Y rapid rate", "Y 轴快移速度", Rate, &MachineProfile::rapidY},
    {"rapid_z", "Z rapid rate", "Z 轴快移速度", Rate, &MachineProfile::rapidZ},
    {"max_feed", "maximum feed", "最大进给速度", Rate, &MachineProfile::maxFeed},
    {"accel_x", "X acceleration", "X 轴加速度", Acceleration, &MachineProfile::accelX},
    {"accel_y", "Y acceleration", "Y 轴加速度", Acceleration, &MachineProfile::accelY},
    {"accel_z", "Z acceleration", "Z 轴加速度", Acceleration, &MachineProfile::accelZ},
    {"tool_change", "tool change time", "换刀时间", Seconds, &MachineProfile::toolChangeSeconds},
    {"spindle_start", "spindle start time", "主轴启动时间", Seconds,
     &MachineProfile::spindleStartSeconds},
    {"look_ahead", "look-ahead", "前瞻系数", Factor, &MachineProfile::lookAhead},
};

// Values no machine has: a typing slip rather than a machine.
constexpr double kMaxRate = 1e6;          // mm/min
constexpr double kMaxAcceleration = 1e5;  // mm/s², about 10 g
constexpr double kMaxSeconds = 3600.0;

// {0} is the named field, {1} the value as shown, and {2} a detail: a unit, a limit, the list of
// keys or a setting's choices.
constexpr TextRow<ProfileError> kTexts[] = {
    {ProfileError::NotKeyValue, "'{1}' is not 'name = value'", "“{1}”不是“名称 = 数值”"},
    {ProfileError::UnknownField, "'{0}' is not a machine value; they are: {2}",
     "“{0}”不是机床参数；可用的有：{2}"},
    {ProfileError::RepeatedField, "'{0}' is given twice", "“{0}”出现了两次"},
    {ProfileError::NotANumber, "{0}: '{1}' is not a number", "{0}：“{1}”不是数字"},
    {ProfileError::NotAboveZero, "{0}: must be above 0 {2}, not '{1}'",
     "{0}：必须大于 0 {2}，不能是“{1}”"},
    {ProfileError::Negative, "{0}: must not be below 0 s, not '{1}'",
     "{0}：不能小于 0 秒，不能是“{1}”"},
    {ProfileError::TooLarge, "{0}: '{1}' is more than {2}", "{0}：“{1}”超过 {2}"},
    {ProfileError::NotAFactor, "{0}: must be from 0 to 1, not '{1}'",
     "{0}：必须在 0 到 1 之间，不能是“{1}”"},
    {ProfileError::NotAChoice, "{0}: takes {2}, not '{1}'", "{0}：只能是 {2}，不能是“{1}”"},
};

static_assert(rowsIndexedByKey(kTexts, static_cast<std::size_t>(ProfileError::NotAChoice) + 1),
              "one row per profile error, indexed by it");

// Factor has no unit; the empty view makes profileFieldName leave out the parentheses.
std::string_view unitOf(ProfileFieldKind kind) {
    switch (kind) {
        case Rate:
            return "mm/min";
        case Acceleration:
            return "mm/s²";
        case Seconds:
            return "s";
        case Factor:
            break;
    }
    return "";
}

// Factor's 1.0 is never reached as TooLarge, since valueProblem already returns NotAFactor for any
// value above 1.
double limitOf(ProfileFieldKind kind) {
    switch (kind) {
        case Rate:
            return kMaxRate;
        case Acceleration:
            return kMaxAcceleration;
        case Seconds:
            return kMaxSeconds;
        case Factor:
            break;
    }
    return 1.0;
}

// Null both for link keys and for keys that are nowhere.
const ProfileField* findField(std::string_view key) {
    const auto found = std::find_if(std::begin(kFields), std::end(kFields),
                                    [key](const ProfileField& f) { return f.key == key; });
    return found == std::end(kFields) ? nullptr : found;
}

// The problem with a value, or nullopt when the field takes it.
std::optional<ProfileError> valueProblem(const ProfileField& field, std::string_view text,
                                         double& value) {
    // When the text cannot be read, value is left as the caller set it.
    const std::optional<double> read = finiteNumber(text);
    if (!read) {
        return ProfileError::NotANumber;
    }
    value = *read;
    // The sign is checked before the limit: rapid_x = 0 gives NotAboveZero, rapid_x = 2e6 gives
    // TooLarge against 1e6, and tool_change = 0 is accepted.
    switch (field.kind) {
        case Rate:
        case Acceleration:
            if (value <= 0.0) {
                return ProfileError::NotAboveZero;
            }
            break;
        case Seconds:
            if (value < 0.0) {
                return ProfileError::Negative;
            }
            break;
        case Factor:
            if (value < 0.0 || value > 1.0) {
                return ProfileError::NotAFactor;
            }
            break;
    }
    if (value > limitOf(field.kind)) {
        return ProfileError::TooLarge;
    }
    return std::nullopt;
}

}  // namespace

std::span<const ProfileField> profileFields() {
    return kFields;
}

MachineProfileRead parseMachineProfile(std::string_view text) {
    MachineProfileRead read;
    std::vector<std::string_view> seen;
    int number = 0;
    // number counts every line, blank and comment lines too, so a reported line matches the file's
    // own 1-based count.
    while (!text.empty()) {
        ++number;
        // With no newline, find gives npos and the rest is the last line; a final newline empties
        // text, so no extra empty line is read.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // A comment starts at the first '#' or ';' anywhere on the line, even after a value.
        line = trimmed(line.substr(0, std::min(line.find_first_of("#;"), line.size())));
        // Section headings are only skipped; no section is tracked, so a machine key under [link]
        // still sets the machine value.
        if (line.empty() || line == "[machine]" || line == "[link]") {
            continue;
        }
        // Any failing line has a number of at least 1, so a returned failure always makes ok()
        // false.
        const auto fail = [&](ProfileError error, std::string_view field, std::string_view value) {
            read.error = error;
            read.line = number;
            read.field = std::string(field);
            read.value = std::string(value);
            return read;
        };
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail(ProfileError::NotKeyValue, "", line);
        }
        // The views point into the caller's text, so the ones kept in seen stay valid through the
        // loop; keys are compared after trimming.
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        const ProfileField* field = findField(key);
        // An unknown key is reported before a repeat check, and a repeated key fails even if its
        // value is sound.
        if (field == nullptr && link::findLinkKey(key) == nullptr) {
            return fail(ProfileError::UnknownField, key, value);
        }
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return fail(ProfileError::RepeatedField, key, value);
        }
        seen.push_back(key);
        if (field == nullptr) {
            // A returned value means the text is not one of the setting's choices;
            // profileValueProblem calls this again to get that value for its message.
            if (link::setLinkValue(read.profile.link, key, value)) {
                return fail(ProfileError::NotAChoice, key, value);
            }
            continue;
        }
        double parsed = 0.0;
        if (const auto problem = valueProblem(*field, value, parsed)) {
            return fail(*problem, key, value);
        }
        // The profile starts from its defaults, so keys the file leaves out keep them.
        read.profile.*field->member = parsed;
    }
    return read;
}

std::string machineProfileText(const MachineProfile& profile) {
    std::string out = "[machine]\n";
    for (const ProfileField& f : kFields) {
        // Look-ahead has no unit, so its comment says what its ends mean instead.
        const std::string unit(f.kind == Factor ? "0 exact stop between blocks, 1 blended"
                                                : unitOf(f.kind));
        out += std::string(f.key) + " = " + check::formatShort(profile.*f.member, 3) + "  # " +
               std::string(f.english) + ", " + unit + "\n";
    }
    return out + "\n[link]\n" + link::linkSettingsText(profile.link);
}

std::string profileFieldName(const ProfileField& field, Language language) {
    const std::string_view unit = unitOf(field.kind);
    const std::string name(language == Language::Chinese ? field.chinese : field.english);
    return unit.empty() ? name : name + " (" + std::string(unit) + ")";
}

std::string profileValueProblem(const MachineProfileRead& read, Language language) {
    const ProfileField* field = findField(read.field);
    const link::LinkKey* linkKey = link::findLinkKey(read.field);
    std::string third;
    if (read.error == ProfileError::UnknownField) {
        // Machine keys come first, then link keys; kFields is never empty, so the link loop's
        // leading comma always follows a key.
        for (const ProfileField& f : kFields) {
            third += (third.empty() ? "" : ", ") + std::string(f.key);
        }
        for (const link::LinkKey& k : link::linkKeys()) {
            third += ", " + std::string(k.key);
        }
    } else if (read.error == ProfileError::NotAChoice) {
        // The settings here are thrown away; the call is made only for the choices it returns, or
        // empty when there are none.
        link::LinkSettings scratch;
        third = link::setLinkValue(scratch, read.field, read.value).value_or("");
    } else if (field != nullptr) {
        // accel_x = 200000 gives "100000 mm/s²"; other errors take the unit alone, which is empty
        // for look-ahead.
        third = read.error == ProfileError::TooLarge ? check::formatShort(limitOf(field->kind), 0) +
                                                           " " + std::string(unitOf(field->kind))
                                                     : std::string(unitOf(field->kind));
    }
    std::string_view english;
    std::string_view chinese;
    if (field != nullptr) {
        english = field->english;
        chinese = field->chinese;
    } else if (linkKey != nullptr) {
        english = linkKey->english;
        chinese = linkKey->chinese;
    }
    // A key with a label reads "accel_x (X acceleration)", with full-width parentheses in Chinese;
    // a repeated key, or one with no label, shows just the key.
    const std::string named =
        !english.empty() && read.error != ProfileError::RepeatedField
            ? read.field + (language == Language::Chinese ? "（" : " (") +
                  std::string(language == Language::Chinese ? chinese : english) +
                  (language == Language::Chinese ? "）" : ")")
            : shownPiece(read.field);
    const std::string args[] = {named, shownPiece(read.value), third};
    return fillTemplate(textOf(kTexts, read.error, language), args);
}

std::string profileProblemText(const MachineProfileRead& read, Language language) {
    // The line is put in front of the message, in the chosen language.
    const std::string where = language == Language::Chinese
                                  ? "第 " + std::to_string(read.line) + " 行："
                                  : "line " + std::to_string(read.line) + ": ";
    return where + profileValueProblem(read, language);
}

}  // namespace tesmara
