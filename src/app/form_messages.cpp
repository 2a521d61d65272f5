/*
 * Turns form-check problems into English or Chinese text from a constant catalog that has one row
 * per FormCode, and the row's position is the code's numeric value. render copies the problem's
 * args, cuts or pads them to the row's arg count, and then appends the display names of the other
 * fields the row refers to before it fills the template. formProblemLine puts the problem's own
 * field name in front of that message, and holeProblemLine puts the hole's number, counted from 1,
 * in front of the whole line. English names a field by its raw name, and Chinese uses the field's
 * caption whenever the operation has that field.
 */
#include "app/form_messages.hpp"

#include <vector>

#include "operations/field_rules.hpp"
#include "program/indexed_table.hpp"

namespace tesmara {

namespace {

// A row's placeholders are numbered as fillTemplate's: first the problem's
// `args` args, then the `names` fields it names beside the problem's own.
struct FormMessage {
    // Must equal the row's position in kMessages, because row() indexes the table by this code's
    // numeric value.
    FormCode code;
    std::string_view id;
    // How many of problem.args the template uses: render drops any extra args and pads a short
    // list with empty strings.
    int args;
    // How many of problem.others render reads after the args, each one turned into a field name,
    // so the problem must carry at least this many.
    int names;
    std::string_view english;
    std::string_view chinese;
};

// Rows follow FormCode order. For example, DeeperThan has 2 args and 1 name, so {0} and {1} are
// the problem's args and {2} names the other field.
constexpr FormMessage kMessages[] = {
    {FormCode::Empty, "empty", 0, 0, "empty; the program needs a value here",
     "没有填写，程序在这里需要一个数值"},
    {FormCode::NotANumber, "not-a-number", 1, 0, "'{0}' is not a number", "「{0}」不是数字"},
    {FormCode::ForeignCharacter, "foreign-character", 1, 0,
     "the character '{0}' is not a number and cannot stand in a program",
     "含有字符「{0}」，它不是数字，不能写进程序"},
    {FormCode::FullWidth, "full-width", 2, 0,
     "'{0}' is a full-width character; type the half-width '{1}' instead",
     "含有全角字符「{0}」，请改用半角的「{1}」（输入法切换到半角）"},
    {FormCode::DecimalComma, "decimal-comma", 1, 0,
     "'{0}' has a comma as its decimal point; write '.', e.g. 12.5",
     "「{0}」用逗号作小数点，请改用小数点「.」，例如 12.5"},
    {FormCode::NotWhole, "not-whole", 1, 0, "'{0}' must be a whole number without a decimal point",
     "「{0}」必须是不带小数点的整数"},
    {FormCode::NotProgramNumber, "not-a-program-number", 1, 0,
     "'{0}' cannot be a program number; type a whole number above 0, e.g. 1000",
     "「{0}」不能作程序号，请填写大于 0 的整数，例如 1000"},
    {FormCode::NotPositive, "not-positive", 1, 0, "{0} is not above 0, so the loop would never end",
     "填的是 {0}，必须大于 0，否则循环不会结束"},
    {FormCode::AngleOutOfRange, "angle-out-of-range", 1, 0,
     "{0} is not an angle above 0 and below 180", "填的是 {0}，角度必须大于 0 且小于 180"},
    {FormCode::DeeperThan, "deeper-than", 2, 1, "{0} is deeper than {2} ({1})",
     "{0} 比「{2}」{1} 还深"},
    {FormCode::ToolTooLarge, "tool-too-large", 2, 1,
     "the tool's diameter {0} is not smaller than {2} ({1}); the tool does not fit",
     "刀具直径 {0} 不小于「{2}」{1}，刀具放不进去"},
    {FormCode::TableToolTooLarge, "table-tool-too-large", 3, 1,
     "the tool table gives T{0} a diameter of {1}, not smaller than {3} ({2}); the tool "
     "does not fit",
     "刀具表中 T{0} 的直径是 {1}，不小于「{3}」{2}，刀具放不进去"},
    {FormCode::ToolWiderThanGroove, "tool-wider-than-groove", 2, 2,
     "the tool's diameter {0} is wider than the groove between {2} and {3} ({1}); the "
     "control stops with an alarm",
     "刀具直径 {0} 大于「{2}」和「{3}」之间的环槽宽度 {1}，机床会报警停止"},
    {FormCode::MinorNotBelowMajor, "minor-not-below-major", 2, 1,
     "{0} is not smaller than {2} ({1})", "{0} 不小于「{2}」{1}，小径必须小于大径"},
    {FormCode::InnerAboveOuter, "inner-above-outer", 2, 1, "{0} is larger than {2} ({1})",
     "{0} 大于「{2}」{1}，小径不能大于大径"},
    {FormCode::SizeBeyondMachine, "size-beyond-machine", 2, 0,
     "{0} mm is larger than a machining centre cuts (over {1} mm); check the number",
     "{0} mm 太大，超过 {1} mm，加工中心加工不了，请检查数值"},
    {FormCode::FeedBeyondMachine, "feed-beyond-machine", 2, 0,
     "a feed of {0} mm/min is faster than a machining centre moves (over {1} mm/min); check the "
     "number",
     "进给 {0} mm/min 太大，超过 {1} mm/min，加工中心达不到，请检查数值"},
    {FormCode::SpeedBeyondMachine, "speed-beyond-machine", 2, 0,
     "a spindle speed of {0} rpm is faster than a machining centre turns (over {1} rpm); check the "
     "number",
     "转速 {0} 转/分 太大，超过 {1} 转/分，加工中心主轴达不到，请检查数值"},
    {FormCode::FeedZero, "feed-zero", 1, 0,
     "a feed of {0} mm/min does not move the tool: the control stops at the first cut; check "
     "the number",
     "进给为 {0}，刀具不会走：机床在第一段切削处停下或报警，请检查数值"},
    {FormCode::BelowPartTop, "below-part-top", 1, 0,
     "{0} lies below the part's top (Z0): the tool would come down into the part by rapid",
     "填的是 {0}，低于工件顶面 Z0：刀具会快速移动撞进工件，R 平面要在工件上方"},
    {FormCode::NotAChoice, "not-a-choice", 2, 0, "'{0}' is none of {1}",
     "填的是「{0}」，只能填 {1} 之一"},
    {FormCode::BottomNotBelowLevel, "bottom-not-below-level", 2, 1,
     "a depth of {0} does not reach below {2} ({1}); the cycle has nothing to cut",
     "孔深 {0} 到不了「{2}」{1} 之下：孔底必须低于 R 平面，孔深要大于 0"},
    {FormCode::WiderThanTool, "wider-than-tool", 2, 1,
     "{0} is wider than the tool's cone, {2} ({1}): one plunge cannot cut it",
     "填的是 {0}，比「{2}」{1} 还大：刀具一次插下去倒不出这么大的角，请换大一些的刀"},
    {FormCode::ToolDiameterDiffers, "tool-diameter-differs", 3, 0,
     "{0} is not the diameter of T{1} in the tool table, {2}: check the tool",
     "填的是 {0}，刀具表中 T{1} 的直径是 {2}：请核对刀具"},
    {FormCode::ToolAngleDiffers, "tool-angle-differs", 3, 0,
     "{0} degrees is not the point angle of T{1} in the tool table, {2} degrees: the depth is "
     "worked out with "
     "the angle typed here",
     "填的是 {0}°，刀具表中 T{1} 的刀尖角是 {2}°：深度按这里填的角度换算，请核对"},
    {FormCode::ToolPitchDiffers, "tool-pitch-differs", 3, 0,
     "{0} is not the pitch of the tap T{1} in the tool table, {2}: the feed is pitch times speed, "
     "a wrong pitch strips the thread",
     "填的是 {0}，刀具表中丝锥 T{1} 的螺距是 {2}：进给按 螺距 × 转速，螺距不对会乱牙"},
    {FormCode::ToolHandDiffers, "tool-hand-differs", 3, 0,
     "the tap T{1} in the tool table is of hand {2}: G{0} turns it the other way (G84 for R, G74 "
     "for L)",
     "刀具表中丝锥 T{1} 的旋向是 {2}：G{0} 转向相反（右旋 R 用 G84，左旋 L 用 G74）"},
};

// A problem led by its field's name ({0}), and that led by its hole's number.
struct LineText {
    std::string_view english;
    std::string_view chinese;
};
// {0} is the field's display name and {1} is the message from formProblemMessage.
constexpr LineText kFieldLine = {"field {0}: {1}", "字段「{0}」：{1}"};
// {0} is the hole's number counted from 1, and {1} is the whole field line.
constexpr LineText kHoleLine = {"hole {0}, {1}", "第 {0} 孔 {1}"};

// Checked at compile time: per its message, the table must have one row per code in code order,
// and row() relies on this.
static_assert(indexedByKey(kMessages, &FormMessage::code, kFormCodeCount),
              "one row per code, indexed by it");

const FormMessage& row(FormCode code) {
    // Direct indexing, valid only for codes below kFormCodeCount.
    return kMessages[static_cast<int>(code)];
}

// English names a field as the command line does, Chinese as its label does.
std::string_view fieldName(const Operation& op, std::string_view name, Language language) {
    const Field* f = findField(op, name);
    // An unknown field name falls back to the raw name in both languages, so a problem about a
    // field the operation lacks still reads.
    if (language == Language::English || f == nullptr) {
        return name;
    }
    return fieldCaption(*f);
}

std::string render(const FormMessage& message, const Operation& op, const FieldProblem& problem,
                   Language language) {
    std::vector<std::string> args = problem.args;
    // The padding keeps the names at fixed numbers. For ToolTooLarge (2 args, 1 name), a problem
    // with args {"12", "10"} gets the other field's name as {2}. A third arg would be dropped, and
    // a single arg would leave {1} empty.
    args.resize(static_cast<std::size_t>(message.args));  // the names' numbers are fixed
    // The names go in the order of problem.others, so the first name is {args}, the next {args+1}.
    for (int i = 0; i < message.names; ++i) {
        args.emplace_back(fieldName(op, problem.others[static_cast<std::size_t>(i)], language));
    }
    return fillTemplate(language == Language::English ? message.english : message.chinese, args);
}

}  // namespace

std::string_view formCodeId(FormCode code) {
    return row(code).id;
}

int formMessagePlaceholders(FormCode code) {
    // For example, ToolWiderThanGroove has 2 args and 2 names, so it has 4 placeholders, {0}
    // through {3}.
    return row(code).args + row(code).names;
}

std::string_view formMessageTemplate(FormCode code, Language language) {
    return language == Language::English ? row(code).english : row(code).chinese;
}

std::string formProblemMessage(const Operation& op, const FieldProblem& problem,
                               Language language) {
    // Gives the text without the problem's own field name, which formProblemLine adds.
    return render(row(problem.code), op, problem, language);
}

std::string formProblemLine(const Operation& op, const FieldProblem& problem, Language language) {
    // The problem's own field is named the same way as the fields it refers to, so a Chinese line
    // shows the field's caption.
    const std::string args[] = {std::string(fieldName(op, problem.field, language)),
                                formProblemMessage(op, problem, language)};
    return fillTemplate(language == Language::English ? kFieldLine.english : kFieldLine.chinese,
                        args);
}

std::string holeProblemLine(const Operation& op, const HoleProblem& problem, Language language) {
    // problem.hole counts from 0, so the first hole reads as 1.
    const std::string args[] = {std::to_string(problem.hole + 1),
                                formProblemLine(op, problem.problem, language)};
    return fillTemplate(language == Language::English ? kHoleLine.english : kHoleLine.chinese,
                        args);
}

}  // namespace tesmara
