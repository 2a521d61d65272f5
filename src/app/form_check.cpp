#include "app/form_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/number_read.hpp"
#include "base/utf8.hpp"
#include "check/read/reader.hpp"
#include "check/text/format.hpp"
#include "operations/field_rules.hpp"

namespace tesmara {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Sign, digits, at most one point, at least one digit; nothing else.
std::optional<double> plainNumber(std::string_view text) {
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative || (!body.empty() && body.front() == '+')) {
        body.remove_prefix(1);
    }
    int digits = 0;
    int points = 0;
    for (const char c : body) {
        digits += isDigit(c) ? 1 : 0;
        points += c == '.' ? 1 : 0;
        if (!isDigit(c) && c != '.') {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    const std::optional<double> value = plainDecimal(body);  // nothing when out of range
    return value && negative ? std::optional(-*value) : value;
}

// What the control would read after "#1=": an expression, a variable or a number.
bool evaluable(std::string_view text) {
    try {
        check::LineReader reader(text);
        reader.checkBrackets();
        std::vector<check::Op> pool;
        reader.readExpression(pool);
        reader.skipBlanks();
        return reader.atEnd();
    } catch (const check::ReadError&) {
        return false;
    }
}

// The first character that is not ASCII, decoded from UTF-8; its half-width
// twin when it is a full-width form of an ASCII character.
struct Foreign {
    std::string shown;
    std::optional<char> ascii;
};

std::optional<Foreign> foreignCharacter(std::string_view text) {
    const auto at = std::find_if(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (at == text.end()) {
        return std::nullopt;
    }
    const std::size_t start = static_cast<std::size_t>(at - text.begin());
    const auto [code, length] = utf8CharAt(text, start);
    if (length == 0) {
        constexpr char kHex[] = "0123456789ABCDEF";
        const auto lead = static_cast<unsigned char>(*at);
        return Foreign{std::string("0x") + kHex[lead >> 4] + kHex[lead & 0xF], std::nullopt};
    }
    Foreign foreign{std::string(text.substr(start, length)), std::nullopt};
    if (code >= 0xFF01 && code <= 0xFF5E) {
        foreign.ascii = static_cast<char>(code - 0xFEE0);
    } else if (code == 0x3000 || code == 0x3002) {
        foreign.ascii = code == 0x3000 ? ' ' : '.';  // ideographic space and full stop
    }
    // A comma is never part of a number here: "1，5" is a decimal comma typed
    // with the input method on, and the point is what is meant.
    if (code == 0xFF0C || code == 0x3001) {
        foreign.ascii = '.';
    }
    return foreign;
}

bool hasDecimalComma(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == ',' && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
            return true;
        }
    }
    return false;
}

bool isProgramNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit) &&
           text.find_first_not_of('0') != std::string_view::npos;
}

using Problem = std::optional<FieldProblem>;

Problem problem(std::string_view field, FormCode code, std::vector<std::string> args = {}) {
    return FieldProblem{field, code, std::move(args)};
}

// Whatever the text alone shows; `value` is set for a sound plain number.
Problem readText(const FieldRule& rule, std::string_view text, bool emptyCoordinateFilled,
                 std::optional<double>& value) {
    const std::string_view field = rule.field;
    const std::string_view trimmed = trimBlanks(text);
    if (trimmed.empty()) {
        const bool filled =
            emptyCoordinateFilled && rule.kind == FieldKind::Coordinate && text.empty();
        return filled ? std::nullopt : problem(field, FormCode::Empty);
    }
    if (const std::optional<Foreign> f = foreignCharacter(trimmed)) {
        return f->ascii ? problem(field, FormCode::FullWidth, {f->shown, std::string(1, *f->ascii)})
                        : problem(field, FormCode::ForeignCharacter, {f->shown});
    }
    const std::string typed(trimmed);
    if (hasDecimalComma(trimmed)) {
        return problem(field, FormCode::DecimalComma, {typed});
    }
    if (rule.kind == FieldKind::ProgramNumber) {
        return isProgramNumber(trimmed) ? std::nullopt
                                        : problem(field, FormCode::NotProgramNumber, {typed});
    }
    value = plainNumber(trimmed);
    if (!value) {
        return evaluable(trimmed) ? std::nullopt : problem(field, FormCode::NotANumber, {typed});
    }
    if (rule.kind == FieldKind::Whole && trimmed.find('.') != std::string_view::npos) {
        return problem(field, FormCode::NotWhole, {typed});
    }
    if (rule.bound == FieldBound::Positive && *value <= 0) {
        return problem(field, FormCode::NotPositive, {typed});
    }
    if (rule.bound == FieldBound::Angle && (*value <= 0 || *value >= 180)) {
        return problem(field, FormCode::AngleOutOfRange, {typed});
    }
    if (rule.bound == FieldBound::AboveTop && *value < 0) {
        return problem(field, FormCode::BelowPartTop, {typed});
    }
    if (rule.bound == FieldBound::OneOf &&
        std::none_of(rule.choices.begin(), rule.choices.end(),
                     [&](int choice) { return *value == choice; })) {
        std::string choices;
        for (const int choice : rule.choices) {
            choices += (choices.empty() ? "" : ", ") + std::to_string(choice);
        }
        return problem(field, FormCode::NotAChoice, {typed, choices});
    }
    return std::nullopt;
}

struct Reading {
    std::map<std::string_view, double> values;  // sound plain numbers
    std::map<std::string_view, std::string> texts;

    std::optional<double> value(std::string_view field) const {
        const auto it = values.find(field);
        return it != values.end() ? std::optional(it->second) : std::nullopt;
    }
};

std::string shown(double v) {
    return check::formatShort(v, 3);
}

std::optional<double> toolDiameterOf(const FieldRule& rule, double value,
                                     const ToolDiameter& toolDiameter) {
    constexpr double kLargestTool = 1e6;
    switch (rule.tool) {
        case ToolSize::Number:
            if (toolDiameter && value >= 0 && value <= kLargestTool) {
                return toolDiameter(static_cast<int>(value));
            }
            return std::nullopt;
        case ToolSize::Diameter:
            return value;
        case ToolSize::Radius:
            return 2 * value;
        case ToolSize::None:
            break;
    }
    return std::nullopt;
}

// The tool against the hole it must enter, or the groove it must fit.
Problem relateTool(const FieldRelation& r, const Reading& reading,
                   const ToolDiameter& toolDiameter) {
    const FieldRule& rule = *findFieldRule(r.field);
    const std::optional<double> d = toolDiameterOf(rule, *reading.value(r.field), toolDiameter);
    if (!d) {
        return std::nullopt;
    }
    const double inner = *reading.value(r.other);
    if (r.relation == Relation::ToolFitsHole) {
        if (*d < inner) {
            return std::nullopt;
        }
        const std::string& hole = reading.texts.at(r.other);
        return rule.tool == ToolSize::Number
                   ? problem(r.field, FormCode::TableToolTooLarge,
                             {reading.texts.at(r.field), shown(*d), hole})
                   : problem(r.field, FormCode::ToolTooLarge, {shown(*d), hole});
    }
    // As the template's own alarm: a groove narrower than the tool; inner equal
    // to outer is one ring and has no width to fit.
    const double outer = *reading.value(r.third);
    const double width = (outer - inner) / 2;
    if (inner >= outer || width >= *d) {
        return std::nullopt;
    }
    return problem(r.field, FormCode::ToolWiderThanGroove, {shown(*d), shown(width)});
}

// The relation's problem, when all its fields hold sound numbers.
Problem relate(const FieldRelation& r, const Reading& reading, const ToolDiameter& toolDiameter) {
    const std::optional<double> a = reading.value(r.field);
    const std::optional<double> b = reading.value(r.other);
    if (!a || !b || (!r.third.empty() && !reading.value(r.third))) {
        return std::nullopt;
    }
    const std::vector<std::string> both = {reading.texts.at(r.field), reading.texts.at(r.other)};
    Problem p;
    switch (r.relation) {
        case Relation::NotDeeper:
            p = *a > *b ? problem(r.field, FormCode::DeeperThan, both) : p;
            break;
        case Relation::MinorBelowMajor:
            p = *a >= *b ? problem(r.field, FormCode::MinorNotBelowMajor, both) : p;
            break;
        case Relation::InnerNotAboveOuter:
            p = *a > *b ? problem(r.field, FormCode::InnerAboveOuter, both) : p;
            break;
        case Relation::BelowLevel:
            p = *a <= 0 || -*a >= *b ? problem(r.field, FormCode::BottomNotBelowLevel, both) : p;
            break;
        case Relation::WithinTool:
            p = *a > *b ? problem(r.field, FormCode::WiderThanTool, both) : p;
            break;
        case Relation::ToolFitsHole:
        case Relation::ToolFitsGroove:
            p = relateTool(r, reading, toolDiameter);
            break;
    }
    if (p) {
        p->others = {r.other, r.third};
    }
    return p;
}

// A sound number no machining centre holds: most likely a slip of the keys.
Problem beyondMachine(const FieldRule& rule, double value, const std::string& typed) {
    const auto limit = [](double v, double largest) { return !(std::abs(v) <= largest); };
    switch (rule.measure) {
        case FieldMeasure::Size:
            return limit(value, kLargestSize) ? problem(rule.field, FormCode::SizeBeyondMachine,
                                                        {typed, shown(kLargestSize)})
                                              : std::nullopt;
        case FieldMeasure::Feed:
            if (value == 0) {
                return problem(rule.field, FormCode::FeedZero, {typed});
            }
            return limit(value, kFastestFeed) ? problem(rule.field, FormCode::FeedBeyondMachine,
                                                        {typed, shown(kFastestFeed)})
                                              : std::nullopt;
        case FieldMeasure::Speed:
            return limit(value, kFastestSpeed) ? problem(rule.field, FormCode::SpeedBeyondMachine,
                                                         {typed, shown(kFastestSpeed)})
                                               : std::nullopt;
        case FieldMeasure::None:
            break;
    }
    return std::nullopt;
}

std::vector<FieldProblem> checkTexts(const Operation& op, const FieldValues& texts,
                                     const ToolDiameter& toolDiameter, bool emptyCoordinateFilled) {
    std::vector<FieldProblem> problems;
    Reading reading;
    for (const Field& f : op.fields) {
        const FieldRule* rule = findFieldRule(f.name);
        if (rule == nullptr) {
            continue;
        }
        const std::string_view text = fieldText(texts, f.name);
        std::optional<double> value;
        if (Problem p = readText(*rule, text, emptyCoordinateFilled, value)) {
            problems.push_back(std::move(*p));
        } else if (value) {
            reading.values[f.name] = *value;
            reading.texts[f.name] = std::string(trimBlanks(text));
            if (Problem w = beyondMachine(*rule, *value, reading.texts[f.name])) {
                problems.push_back(std::move(*w));
            }
        }
    }
    for (const FieldRelation& r : fieldRelations()) {
        if (Problem p = relate(r, reading, toolDiameter)) {
            problems.push_back(std::move(*p));
        }
    }
    // In the form's order, as the operator reads the form.
    const auto place = [&op](const FieldProblem& p) { return findField(op, p.field); };
    std::stable_sort(problems.begin(), problems.end(),
                     [&](const auto& a, const auto& b) { return place(a) < place(b); });
    return problems;
}

}  // namespace

bool isFormWarning(FormCode code) {
    constexpr FormCode kWarnings[] = {FormCode::SizeBeyondMachine,   FormCode::FeedBeyondMachine,
                                      FormCode::SpeedBeyondMachine,  FormCode::FeedZero,
                                      FormCode::ToolDiameterDiffers, FormCode::ToolAngleDiffers,
                                      FormCode::ToolPitchDiffers,    FormCode::ToolHandDiffers};
    return std::find(std::begin(kWarnings), std::end(kWarnings), code) != std::end(kWarnings);
}

std::vector<FieldProblem> checkForm(const Operation& op, const FieldValues& texts,
                                    const ToolDiameter& toolDiameter) {
    return checkTexts(op, texts, toolDiameter, true);
}

std::vector<HoleProblem> checkHoles(const Operation& op, const std::vector<Hole>& holes,
                                    const FieldValues& formTexts,
                                    const ToolDiameter& toolDiameter) {
    if (op.multiHole == nullptr) {
        return {};
    }
    const std::vector<std::string_view> holeFields = holeFieldNames(*op.multiHole);
    const auto inHole = [&holeFields](std::string_view f) {
        return std::find(holeFields.begin(), holeFields.end(), f) != holeFields.end();
    };
    std::vector<HoleProblem> problems;
    FieldValues texts = formTexts;  // each hole writes all its fields over the last one's
    for (std::size_t i = 0; i < holes.size(); ++i) {
        holes[i].eachText([&texts](std::string_view name, std::string_view text) {
            setFieldText(texts, name, text);
        });
        for (FieldProblem& p : checkTexts(op, texts, toolDiameter, false)) {
            if (inHole(p.field) || inHole(p.others[0]) || inHole(p.others[1])) {
                problems.push_back({static_cast<int>(i), std::move(p)});
            }
        }
    }
    return problems;
}

}  // namespace tesmara
