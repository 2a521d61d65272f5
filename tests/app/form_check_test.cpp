// The check beside the forms: each rule where it applies, with the texts of
// the operation's typical golden case around the faulty one.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "app/form_check.hpp"
#include "app/form_messages.hpp"
#include "operations/catalog.hpp"
#include "operations/field_rules.hpp"

namespace tesmara {
namespace {

// The last value of every field in the case, as tesmara-cli generate takes them.
FieldValues typicalTexts(const Operation& op) {
    std::ifstream in(std::string(TESMARA_GOLDEN_DIR) + "/" + std::string(op.id) + "/typical.args");
    EXPECT_TRUE(in) << op.id;
    FieldValues texts;
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            texts[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return texts;
}

std::vector<const Operation*> operationsWith(std::initializer_list<std::string_view> fields) {
    std::vector<const Operation*> ops;
    for (const Operation* op : catalog()) {
        if (std::all_of(fields.begin(), fields.end(),
                        [op](std::string_view f) { return findField(*op, f) != nullptr; })) {
            ops.push_back(op);
        }
    }
    return ops;
}

struct Case {
    std::vector<std::pair<std::string, std::string>> texts;  // the first names the marked field
    std::optional<FormCode> code;                            // nullopt: the field is sound
    std::optional<double> tableDiameter = std::nullopt;      // every tool's, when given
};

const Case kCases[] = {
    // the text alone
    {{{"depthPerCut", ""}}, FormCode::Empty},
    {{{"depthPerCut", "  "}}, FormCode::Empty},
    {{{"feedRate", ""}}, FormCode::Empty},
    {{{"coordX", ""}}, std::nullopt},
    {{{"coordY", " "}}, FormCode::Empty},
    {{{"depthPerCut", "五"}}, FormCode::ForeignCharacter},
    {{{"spindleSpeed", "1200转"}}, FormCode::ForeignCharacter},
    {{{"depthPerCut", "\xE4"}}, FormCode::ForeignCharacter},
    {{{"feedRate", "３００"}}, FormCode::FullWidth},
    {{{"finalDepth", "6。5"}}, FormCode::FullWidth},
    {{{"finalDepth", "6,5"}}, FormCode::DecimalComma},
    {{{"finalDepth", "6.5.1"}}, FormCode::NotANumber},
    {{{"finalDepth", "abc"}}, FormCode::NotANumber},
    {{{"finalDepth", "1e3"}}, FormCode::NotANumber},
    {{{"finalDepth", std::string(400, '9')}}, FormCode::NotANumber},
    {{{"finalDepth", "[#1+2"}}, FormCode::NotANumber},
    {{{"finalDepth", "6{&}"}}, FormCode::NotANumber},
    {{{"finalDepth", " 6.5 "}}, std::nullopt},
    {{{"coordY", "-.5"}}, std::nullopt},
    {{{"depthPerCut", ".5"}}, std::nullopt},
    {{{"finalDepth", "#100"}}, std::nullopt},
    {{{"finalDepth", "[#100+2]"}}, std::nullopt},
    {{{"finalDepth", "#100*2"}}, std::nullopt},
    {{{"toolNumber", "3."}}, FormCode::NotWhole},
    {{{"toolNumber", "#20"}}, std::nullopt},
    {{{"subprogramNumber", "#5"}}, FormCode::NotProgramNumber},
    {{{"subprogramNumber", "12.5"}}, FormCode::NotProgramNumber},
    {{{"subprogramNumber", "0"}}, FormCode::NotProgramNumber},
    {{{"subprogramNumber", "0012"}}, std::nullopt},
    {{{"depthPerCut", "0"}}, FormCode::NotPositive},
    {{{"depthPerCut", "-1"}}, FormCode::NotPositive},
    {{{"depthPerCut", "0.01"}}, std::nullopt},
    {{{"depthPerCut", "-#3"}}, std::nullopt},
    {{{"threadPitch", "0"}}, FormCode::NotPositive},
    {{{"threadDepthOfCut", "-0.1"}}, FormCode::NotPositive},
    {{{"radialStep", "0"}}, FormCode::NotPositive},
    {{{"angle", "0"}}, FormCode::AngleOutOfRange},
    {{{"angle", "180"}}, FormCode::AngleOutOfRange},
    {{{"angle", "-30"}}, FormCode::AngleOutOfRange},
    {{{"angle", "179.9"}}, std::nullopt},
    // relations
    {{{"startDepth", "5"}, {"finalDepth", "4"}}, FormCode::DeeperThan},
    {{{"startDepth", "4"}, {"finalDepth", "4"}}, std::nullopt},
    {{{"startDepth", "#1"}, {"finalDepth", "4"}}, std::nullopt},
    {{{"planeHeight", "21"}, {"finalDepth", "20"}}, FormCode::DeeperThan},
    {{{"toolRadius", "5"}, {"threadMinorDiameter", "10"}}, FormCode::ToolTooLarge},
    {{{"toolRadius", "4.9"}, {"threadMinorDiameter", "10"}}, std::nullopt},
    {{{"toolDiameter", "10.5"}, {"grooveInnerDiameter", "40"}, {"grooveOuterDiameter", "60"}},
     FormCode::ToolWiderThanGroove},
    {{{"toolDiameter", "10"}, {"grooveInnerDiameter", "40"}, {"grooveOuterDiameter", "60"}},
     std::nullopt},
    {{{"toolDiameter", "12"}, {"grooveInnerDiameter", "50"}, {"grooveOuterDiameter", "50"}},
     std::nullopt},
    {{{"threadMinorDiameter", "20"}, {"threadMajorDiameter", "20"}}, FormCode::MinorNotBelowMajor},
    {{{"grooveInnerDiameter", "61"}, {"grooveOuterDiameter", "60"}}, FormCode::InnerAboveOuter},
    {{{"grooveInnerDiameter", "60"}, {"grooveOuterDiameter", "60"}}, std::nullopt},
    // the tool number's diameter from the tool table, against the hole
    {{{"toolNumber", "3"}, {"circleDiameter", "20"}}, FormCode::TableToolTooLarge, 20.0},
    {{{"toolNumber", "3"}, {"circleDiameter", "20.1"}}, std::nullopt, 20.0},
    {{{"toolNumber", "3"}, {"holeDiameter", "12"}}, FormCode::TableToolTooLarge, 16.0},
    {{{"toolNumber", "3"}, {"mouthDiameter", "16"}}, FormCode::TableToolTooLarge, 16.0},
    {{{"toolNumber", "3"}, {"mouthDiameter", "16"}}, std::nullopt},
    // beyond any machining centre: warnings, the number as typed
    {{{"circleDiameter", "99999999999999999999"}}, FormCode::SizeBeyondMachine},
    {{{"circleDiameter", "2000"}}, std::nullopt},
    {{{"holeDiameter", "2000.01"}}, FormCode::SizeBeyondMachine},
    {{{"startDepth", "-2500"}}, FormCode::SizeBeyondMachine},
    {{{"workpieceLength", "3000"}}, FormCode::SizeBeyondMachine},
    {{{"threadPitch", "2001"}}, FormCode::SizeBeyondMachine},
    {{{"grooveOuterDiameter", "2001"}}, FormCode::SizeBeyondMachine},
    {{{"feedRate", "50001"}}, FormCode::FeedBeyondMachine},
    {{{"feedRate", "50000"}}, std::nullopt},
    {{{"feedRate", "0"}}, FormCode::FeedZero},
    {{{"feedRate", "-0.0"}}, FormCode::FeedZero},
    {{{"feedRate", "0.001"}}, std::nullopt},
    {{{"feedRate", "#1*100000"}}, std::nullopt},
    {{{"spindleSpeed", "60001"}}, FormCode::SpeedBeyondMachine},
    {{{"spindleSpeed", " 60000 "}}, std::nullopt},
    {{{"passCount", "100000"}}, std::nullopt},
    {{{"coordX", "-2500"}}, std::nullopt},
};

std::string describe(const Case& c) {
    std::string text;
    for (const auto& [field, value] : c.texts) {
        text += field + "='" + value + "' ";
    }
    return text;
}

TEST(FormCheck, TypicalCasesAreSound) {
    for (const Operation* op : catalog()) {
        const auto problems = checkForm(*op, typicalTexts(*op), [](int) { return 6.0; });
        EXPECT_TRUE(problems.empty())
            << op->id << ": " << formProblemLine(*op, problems[0], Language::English);
    }
}

// Every case in every operation that has its fields; only its own field is
// marked, with exactly the expected code.
TEST(FormCheck, EachRuleWhereItApplies) {
    for (const Case& c : kCases) {
        const std::string& marked = c.texts.front().first;
        std::vector<const Operation*> ops;
        for (const Operation* op : catalog()) {
            if (std::all_of(c.texts.begin(), c.texts.end(),
                            [op](const auto& t) { return findField(*op, t.first) != nullptr; })) {
                ops.push_back(op);
            }
        }
        ASSERT_FALSE(ops.empty()) << describe(c);
        for (const Operation* op : ops) {
            SCOPED_TRACE(std::string(op->id) + ": " + describe(c));
            FieldValues texts = typicalTexts(*op);
            for (const auto& [field, value] : c.texts) {
                texts[field] = value;
            }
            ToolDiameter table;
            if (c.tableDiameter) {
                table = [d = *c.tableDiameter](int) { return d; };
            }
            const auto problems = checkForm(*op, texts, table);
            std::vector<FormCode> codes;
            for (const FieldProblem& p : problems) {
                EXPECT_EQ(p.field, marked) << formProblemLine(*op, p, Language::English);
                codes.push_back(p.code);
            }
            EXPECT_EQ(codes, c.code ? std::vector{*c.code} : std::vector<FormCode>{});
        }
    }
}

// The operator reads the field's label, the character and what to type.
TEST(FormCheck, MessagesNameTheFieldAsItsLabelDoes) {
    FieldValues texts = typicalTexts(kCircleHole);
    texts["depthPerCut"] = "五";
    texts["startDepth"] = "7";
    texts["feedRate"] = "３00";
    const auto problems = checkForm(kCircleHole, texts);
    ASSERT_EQ(problems.size(), 3u);
    std::vector<std::string> lines;
    for (const FieldProblem& p : problems) {
        lines.push_back(formProblemLine(kCircleHole, p, Language::Chinese));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "字段「起始深度」：7 比「最终深度」6 还深",
                         "字段「每刀切深」：含有字符「五」，它不是数字，不能写进程序",
                         "字段「进给」：含有全角字符「３」，请改用半角的「3」（输入法切换到半角）",
                     }));
    EXPECT_EQ(formProblemLine(kCircleHole, problems[0], Language::English),
              "field startDepth: 7 is deeper than finalDepth (6)");
    // A full-width comma between digits is a decimal comma: the advice is the point.
    texts = typicalTexts(kCircleHole);
    texts["finalDepth"] = "6，5";
    EXPECT_EQ(
        formProblemMessage(kCircleHole, checkForm(kCircleHole, texts).at(0), Language::Chinese),
        "含有全角字符「，」，请改用半角的「.」（输入法切换到半角）");
    texts = typicalTexts(kMultiHole);
    texts["depthPerCut"] = "0";
    EXPECT_EQ(formProblemMessage(kMultiHole, checkForm(kMultiHole, texts).at(0), Language::Chinese),
              "填的是 0，必须大于 0，否则循环不会结束");
    EXPECT_EQ(formProblemLine(kMultiHole, checkForm(kMultiHole, texts).at(0), Language::Chinese)
                  .substr(0, std::string_view("字段「每刀深度」").size()),
              "字段「每刀深度」");
    // A huge number is told as too large, as typed, and only as a warning.
    texts = typicalTexts(kCircleHole);
    texts["circleDiameter"] = "99999999999999999999";
    texts["spindleSpeed"] = "120000";
    const auto warnings = checkForm(kCircleHole, texts);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(isFormWarning(warnings[0].code) && isFormWarning(warnings[1].code));
    EXPECT_FALSE(isFormWarning(FormCode::DeeperThan));
    EXPECT_EQ(
        formProblemLine(kCircleHole, warnings[0], Language::Chinese),
        "字段「圆直径」：99999999999999999999 mm 太大，超过 2000 mm，加工中心加工不了，请检查数值");
    EXPECT_EQ(formProblemMessage(kCircleHole, warnings[1], Language::English),
              "a spindle speed of 120000 rpm is faster than a machining centre turns (over 60000 "
              "rpm); check the number");
}

// A hole keeps its texts as typed: its empty X is a problem, while the
// form's empty X is filled by Generate. Only hole-block fields are the hole's.
TEST(FormCheck, HolesOfAMultiHoleList) {
    const FieldValues form = typicalTexts(kMultiHole);
    MultiHoleState state;
    FieldValues texts = form;
    texts["depthPerCut"] = "0";
    addHole(state, *kMultiHole.multiHole, texts);
    texts = form;
    texts["coordX"] = "";
    texts["holeDiameter"] = "5";
    addHole(state, *kMultiHole.multiHole, texts);
    addHole(state, *kMultiHole.multiHole, form);
    FieldValues shown = form;
    shown["coordX"] = "";
    shown["spindleSpeed"] = "";
    EXPECT_EQ(checkForm(kMultiHole, shown).size(), 1u) << "the form's empty speed alone";

    const auto problems = checkHoles(kMultiHole, state.holes, shown, [](int) { return 6.0; });
    std::vector<std::string> lines;
    for (const HoleProblem& p : problems) {
        lines.push_back(holeProblemLine(kMultiHole, p, Language::Chinese));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "第 1 孔 字段「每刀深度」：填的是 0，必须大于 0，否则循环不会结束",
                         "第 2 孔 字段「坐标X」：没有填写，程序在这里需要一个数值",
                         "第 2 孔 字段「刀具号」：刀具表中 T3 的直径是 6，不小于「孔直径」5，"
                         "刀具放不进去",
                     }));
    EXPECT_EQ(holeProblemLine(kMultiHole, problems[1], Language::English),
              "hole 2, field coordX: empty; the program needs a value here");
    EXPECT_TRUE(checkHoles(kCircleHole, state.holes, shown).empty());
}

std::set<std::string> placeholders(std::string_view text) {
    static const std::regex kPlaceholder(R"(\{[a-z0-9]+\})");
    std::set<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), kPlaceholder);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Both languages for every code, with the same arguments, and one id each.
TEST(FormCheck, EveryCodeHasBothLanguages) {
    std::set<std::string_view> ids;
    for (int i = 0; i < kFormCodeCount; ++i) {
        const auto code = static_cast<FormCode>(i);
        const std::string_view english = formMessageTemplate(code, Language::English);
        const std::string_view chinese = formMessageTemplate(code, Language::Chinese);
        SCOPED_TRACE(formCodeId(code));
        EXPECT_FALSE(english.empty());
        EXPECT_TRUE(std::all_of(english.begin(), english.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        EXPECT_TRUE(std::any_of(chinese.begin(), chinese.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
        EXPECT_EQ(placeholders(english), placeholders(chinese));
        EXPECT_TRUE(placeholdersMatch(english, formMessagePlaceholders(code))) << english;
        EXPECT_TRUE(placeholdersMatch(chinese, formMessagePlaceholders(code))) << chinese;
        EXPECT_TRUE(ids.insert(formCodeId(code)).second);
    }
}

// Every field of every form has its row; every relation fits some form; the
// name a message gives a field is the caption of a label of that form.
TEST(FormCheck, RulesCoverEveryForm) {
    std::set<std::string_view> used;
    for (const Operation* op : catalog()) {
        for (const Field& f : op->fields) {
            EXPECT_NE(findFieldRule(f.name), nullptr) << op->id << ": " << f.name;
            used.insert(f.name);
            const std::string caption(fieldCaption(f));
            const bool labelled =
                std::any_of(op->controls.begin(), op->controls.end(), [&](const Control& c) {
                    return c.kind == ControlKind::Label && c.caption == caption + "：";
                });
            EXPECT_TRUE(labelled || f.name == kCoordX || f.name == kCoordY)
                << op->id << ": " << caption;
        }
    }
    for (const FieldRule& rule : fieldRules()) {
        EXPECT_TRUE(used.contains(rule.field)) << rule.field;
    }
    for (const FieldRelation& r : fieldRelations()) {
        const auto fits = r.third.empty() ? operationsWith({r.field, r.other})
                                          : operationsWith({r.field, r.other, r.third});
        EXPECT_FALSE(fits.empty()) << r.field << " / " << r.other;
    }
}

}  // namespace
}  // namespace tesmara
