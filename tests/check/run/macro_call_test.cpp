// Macro calls with arguments (G65, G66/G67), local variables per call level,
// assignments to a computed variable and jumps into loops, as the Fanuc
// 0i-MF operator's manual (B-64604EN, custom macro: macro call, local
// variables, branch and repetition) describes them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/sink.hpp"

namespace tesmara::check {
namespace {

constexpr double kVacant = NAN;

struct Expect {
    int variable;
    double value;  // kVacant: the variable must be vacant
};

struct CallCase {
    const char* name;
    const char* source;  // where the expectation comes from
    std::string program;
    std::vector<Expect> expect;
};

void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// The macro O9001 copies its locals #1..#33 to #101..#133.
std::string copyLocals() {
    std::string out = "O9001\n";
    for (int i = 1; i <= 33; ++i) {
        out += "#" + std::to_string(100 + i) + "=#" + std::to_string(i) + "\n";
    }
    return out + "M99\n";
}

std::vector<Expect> listOneVariables() {
    std::vector<Expect> out;
    for (const int v :
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}) {
        out.push_back({100 + v, static_cast<double>(v)});
    }
    for (const int v : {10, 12, 14, 15, 16, 27, 33}) {
        out.push_back({100 + v, kVacant});
    }
    return out;
}

const CallCase kCases[] = {
    {"ListOneSetsEachLettersVariable", "argument list I",
     "G65 P9001 A1. B2. C3. I4. J5. K6. D7. E8. F9. H11. M13. Q17. R18. S19. T20. U21. V22. "
     "W23. X24. Y25. Z26.\nM30\n" +
         copyLocals(),
     listOneVariables()},
    {"ListTwoAndTheLaterOfTwoForOneVariable",
     "argument list II, its example: D5.0 after I4.0 sets #7 to 5.0",
     "G65 A1.0 B-2.0 I-3.0 I4.0 D5.0 P9001\nM30\n" + copyLocals(),
     {{101, 1}, {102, -2}, {104, -3}, {107, 5}, {105, kVacant}}},
    {"ListTwoGivesTenOfEachOfIJK",
     "argument list II: I1..K10 are #4..#33",
     "G65 P9001 K1. K2. K3. K4. K5. K6. K7. K8. K9. K10. J1. I1.\nM30\n" + copyLocals(),
     {{106, 1}, {109, 2}, {130, 9}, {133, 10}, {105, 1}, {104, 1}, {107, kVacant}}},
    {"AVacantArgumentLeavesItsVariableVacant",
     "local variables: vacant until set",
     "#1=7\nG65 P9001 A#30 B#1\nM30\n" + copyLocals(),
     {{101, kVacant}, {102, 7}}},
    {"TheCallersLocalsComeBackAfterM99",
     "local variables: one set per macro level",
     "#1=5\n#2=3\nG65 P9002 A7.\n#3=#1\nM30\nO9002\n#101=#1\n#102=#2\n#1=99\n#2=98\nM99\n",
     {{101, 7}, {102, kVacant}, {1, 5}, {2, 3}, {3, 5}}},
    {"M98InAMacroSharesItsLocals",
     "local variables: a subprogram call opens no new level",
     "G65 P9003 A1.\nM30\nO9003\nM98 P10\n#100=#1\nM99\nO10\n#1=#1+1\nM99\n",
     {{100, 2}, {1, kVacant}}},
    {"LCallsAgainWithTheArgumentsEachTime",
     "macro call: G65 P_ L_ calls L times",
     "#100=0\nG65 P9004 L3 A1.\nM30\nO9004\n#1=#1+1\n#100=#100+#1\nM99\n",
     {{100, 6}}},
    {"FourLevelsNest",
     "macro call: nesting up to four levels",
     "#100=0\nG65 P9005 A4.\nM30\nO9005\n#100=#100+1\nIF[#1LE1] GOTO9\nG65 P9005 A[#1-1]\n"
     "N9 #[#1+150]=#1\nM99\n",
     {{100, 4}, {151, 1}, {154, 4}, {1, kVacant}}},
    {"G66CallsAfterEachMoveUntilG67",
     "modal call: after each block with a move; not in the G66 block nor inside the macro",
     "#100=0\nG0 X0 Y0 Z10.\nG66 P9006 A2.\nG0 X10.\nG4 X1.\nY10.\n#101=#100\nG67\nX30.\nM30\n"
     "O9006\n#100=#100+#1\nG0 Z20.\nZ10.\nM99\n",
     {{101, 4}, {100, 4}}},
    {"IndirectAssignmentSetsTheComputedNumber",
     "variables: #[expression] as the number",
     "#1=5\n#[#1+100]=3\n#[#1*2]=#[#1+100]+1\n",
     {{105, 3}, {10, 4}}},
};

class MacroCalls : public testing::TestWithParam<CallCase> {};

TEST_P(MacroCalls, LeaveTheVariablesTheManualDescribes) {
    const CallCase& c = GetParam();
    const CheckResult r = checkProgram(c.program);
    for (const Diagnostic& d : r.diagnostics) {
        if (d.severity == Severity::Error) {
            ADD_FAILURE() << c.source << ": line " << d.line << ": " << renderMessage(d);
        }
    }
    EXPECT_TRUE(r.summary.ended) << c.source;
    for (const Expect& e : c.expect) {
        const std::optional<double> v = r.variable(e.variable);
        if (std::isnan(e.value)) {
            EXPECT_FALSE(v.has_value())
                << c.source << ": #" << e.variable << " = " << v.value_or(0);
        } else {
            ASSERT_TRUE(v.has_value()) << c.source << ": #" << e.variable << " is vacant";
            EXPECT_NEAR(*v, e.value, 1e-9) << c.source << ": #" << e.variable;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, MacroCalls, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the control alarms on, each named with its line and, where one word
// is at fault, its column.
TEST(MacroCalls, RefuseWhatTheControlAlarmsOn) {
    struct Case {
        std::string program;
        Code code;
        const char* says;  // in English
        int line;
        int column;
    } const cases[] = {
        {"G65 A1.\nM30\n", Code::MissingProgram,
         "G65 needs P with the number of the macro program to call", 1, 1},
        {"G65 P9001 G1\nM30\nO9001\nM99\n", Code::UnknownAddress,
         "G is not an argument of G65: the arguments are A-F, H-K, M and Q-Z", 1, 11},
        {"G66 P9001 N5\nM30\nO9001\nM99\n", Code::UnknownAddress,
         "N is not an argument of G66: the arguments are A-F, H-K, M and Q-Z", 1, 11},
        {"G90 G65 P9001\nM30\nO9001\nM99\n", Code::Syntax,
         "G65 must open its block: the words after it are the macro's arguments", 1, 5},
        {"G65 P9001 A1. A2.\nM30\nO9001\nM99\n", Code::RepeatedAddress,
         "A appears twice in one block", 1, 15},
        {"G65 P9001 I1 I2 I3 I4 I5 I6 I7 I8 I9 I10 I11\nM30\nO9001\nM99\n", Code::RepeatedAddress,
         "I is given more than 10 times in one call", 1, 42},
        {"G65 P7777\nM30\n", Code::MissingProgram, "G65 calls O7777, which is not in this text", 1,
         0},
        {"G65 P#1\nM30\n", Code::MissingProgram, "G65 P is vacant: no macro program to call", 1, 0},
        {"#1=1\nG65 P9001 L[#1*10000]\nM30\nO9001\nM99\n", Code::OutOfRange,
         "G65 L10000: the repeat count is outside 0 to 9999", 2, 0},
        {"#1=0\nG65 P9001 A[1/#1]\nM30\nO9001\nM99\n", Code::DivisionByZero, nullptr, 2, 0},
        {"G65 P9002 A5.\nM30\nO9002\nG65 P9002 A[#1-1]\nM99\n", Code::SubprogramNesting,
         "macro calls (G65, G66) nest more than 4 levels deep", 4, 0},
        // A G66 whose macro gives the same G66 again calls itself after its
        // first move: an endless chain stops at the nesting limit.
        {"G66 P9003\nG0 X1.\nM30\nO9003\nG66 P9003\nG0 X2.\nM99\n", Code::SubprogramNesting,
         "macro calls (G65, G66) nest more than 4 levels deep", 6, 0},
        {"#1=2000\n#[#1]=1\n", Code::BadVariable, "#[…] names #2000, which cannot be set", 2, 0},
        {"#1=0\nGOTO5\nWHILE[#1LT2] DO1\nN5 #1=#1+1\nEND1\n", Code::LoopMismatch,
         "GOTO5 jumps into the body of a WHILE … DO loop from outside: the control raises an "
         "alarm",
         2, 0},
    };
    for (const Case& c : cases) {
        const CheckResult r = checkProgram(c.program);
        ASSERT_TRUE(r.hasError()) << c.program;
        const Diagnostic& d = r.diagnostics.back();
        EXPECT_EQ(d.code, c.code) << c.program << renderMessage(d);
        EXPECT_EQ(d.line, c.line) << c.program;
        EXPECT_EQ(d.column, c.column) << c.program;
        if (c.says != nullptr) {
            EXPECT_EQ(renderMessage(d), c.says) << c.program;
        }
        EXPECT_FALSE(renderMessage(d, Language::Chinese).empty());
        EXPECT_FALSE(r.summary.ended) << c.program;
    }
}

// The moves a macro makes reach the listeners, the lengths and the time as
// the caller's would: a shop's drilling macro called at each hole by G66.
TEST(MacroCalls, MovesOfACalledMacroAreMovesOfTheRun) {
    const std::string program =
        "M3 S1000\nG0 X0 Y0 Z10.\nG66 P9100 R2. Z-5. F100.\nX10. Y10.\nX20.\nG67\nG0 X0 Y0\nM30\n"
        "O9100 (DRILL AT THE PRESENT POINT)\nG0 Z#18\nG1 Z#26 F#9\nG0 Z10.\nM99\n";
    std::string expanded;
    CheckOptions options;
    // The expanded text is gathered piece by piece as the run emits it, and is checked only after
    // the run ends.
    options.expandTo = [&expanded](std::string_view piece) { expanded.append(piece); };
    const CheckResult r = checkProgram(program, options);
    ASSERT_FALSE(r.hasError()) << renderMessage(r.diagnostics.front());
    std::vector<std::string> feeds;
    for (const Segment& s : r.segments) {
        if (s.kind == MoveKind::Feed) {
            std::ostringstream out;
            out << s.end.x << "," << s.end.y << "," << s.end.z << " N" << s.line;
            feeds.push_back(out.str());
        }
    }
    EXPECT_EQ(feeds, (std::vector<std::string>{"10,10,-5 N11", "20,10,-5 N11"}));
    EXPECT_DOUBLE_EQ(r.summary.feedLength, 14.0);
    const CheckResult again = checkProgram(expanded);
    ASSERT_FALSE(again.hasError()) << renderMessage(again.diagnostics.front()) << expanded;
    EXPECT_DOUBLE_EQ(again.summary.feedLength, r.summary.feedLength);
    EXPECT_NEAR(again.summary.cycleSeconds, r.summary.cycleSeconds, 1e-9);
}

}  // namespace
}  // namespace tesmara::check
