// Custom Macro B as the control documents it: the function table with its
// domains, M codes by group, words a block does not use, and what reading
// the whole text shows. The values come from the 0i operation table
// ("变量运算功能表", cfanz.cn/mobile/resource/detail/BGLyggOrlwZqr): ASIN
// answers 270-90 degrees (parameter 6004#0 NAT at 0), ACOS 180-0, both alarm
// outside -1..1, LN alarms at 0 and below, BIN and BCD convert whole numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "check/check.hpp"

namespace tesmara::check {
namespace {

struct ValueCase {
    const char* expression;
    double value;
};

TEST(MacroFunctions, GiveTheDocumentedValues) {
    const ValueCase cases[] = {
        {"ASIN[0.5]", 30},        {"ASIN[-0.5]", 330},
        {"ASIN[1]", 90},          {"ASIN[-1]", 270},
        {"ACOS[0.5]", 60},        {"ACOS[-1]", 180},
        {"ACOS[1]", 0},           {"LN[1]", 0},
        {"LN[EXP[2]]", 2},        {"EXP[0]", 1},
        {"BIN[18]", 12},          {"BCD[12]", 18},
        {"BIN[BCD[9876]]", 9876}, {"BCD[0]", 0},
        {"POW[2,10]", 1024},      {"POW[-2,3]", -8},
        {"POW[9,0.5]", 3},        {"POW[0,0]", 1},
        {"ATAN[1,1]", 45},        {"ATAN[1,-1]", 135},
        {"ATAN[-1,0]", 270},      {"ATAN[1.5,1.5]", 45},
        {"ATAN[1]/[-1]", 135},    {"SIN[ASIN[0.25]]", 0.25},
    };
    for (const ValueCase& c : cases) {
        const CheckResult r = checkProgram(std::string("#1=") + c.expression + "\n");
        ASSERT_TRUE(r.diagnostics.empty())
            << c.expression << ": " << renderMessage(r.diagnostics[0]);
        ASSERT_TRUE(r.variable(1)) << c.expression;
        EXPECT_NEAR(*r.variable(1), c.value, 1e-9) << c.expression;
    }
}

struct FaultCase {
    const char* program;
    Code code;
    const char* mentions;
};

TEST(MacroFunctions, RefuseValuesOutsideTheirDomain) {
    const FaultCase cases[] = {
        {"#1=LN[0]", Code::FunctionDomain, "LN[0] is not defined"},
        {"#1=LN[-2]", Code::FunctionDomain, "LN[-2]"},
        {"#1=ASIN[1.5]", Code::FunctionDomain, "ASIN[1.5]"},
        {"#1=ACOS[-1.01]", Code::FunctionDomain, "ACOS[-1.01]"},
        {"#1=BIN[26]", Code::FunctionDomain, "every 4 bits"},  // 0x1A: not BCD
        {"#1=BCD[-1]", Code::FunctionDomain, "BCD[-1]"},
        {"#1=BCD[100000000]", Code::FunctionDomain, "BCD[100000000]"},
        {"#1=BCD[2.5]", Code::FunctionDomain, "BCD[2.5]"},
        {"#1=POW[-8,0.5]", Code::FunctionDomain, "POW[-8,0.5]"},
        {"#1=POW[0,-1]", Code::FunctionDomain, "POW[0,-1]"},
        {"#1=EXP[1000]", Code::OutOfRange, "overflow"},
        {"#1=POW[2]", Code::Syntax, "POW takes two values"},
        {"#1=ADP[2]", Code::Syntax, "'ADP' is not a function"},
        {"#1=SIN[1,5]", Code::DecimalComma, "decimal point"},
        {"#1=POW[[1,5],2]", Code::DecimalComma, "decimal point"},
    };
    for (const FaultCase& c : cases) {
        const CheckResult r = checkProgram(std::string(c.program) + "\n");
        ASSERT_EQ(r.diagnostics.size(), 1u) << c.program;
        EXPECT_EQ(r.diagnostics[0].code, c.code) << c.program;
        EXPECT_NE(renderMessage(r.diagnostics[0]).find(c.mentions), std::string::npos)
            << c.program << ": " << renderMessage(r.diagnostics[0]);
    }
}

std::vector<std::string> codesOf(const CheckResult& r) {
    std::vector<std::string> codes;
    for (const Diagnostic& d : r.diagnostics) {
        codes.emplace_back(codeId(d.code));
    }
    return codes;
}

struct BlockCase {
    const char* program;
    std::vector<std::string> codes;
    const char* mentions;  // in the first diagnostic; nullptr when there is none
};

// M codes by group, at most three a block, flow codes alone; words no code
// of the block takes.
TEST(MacroBlocks, MCodeGroupsAndUnusedWords) {
    const std::string ready = "G43 H1 Z50.\n";
    const BlockCase cases[] = {
        {"M03 M04 S1000", {"modal-conflict"}, "M3 and M4 in one block"},
        {"M08 M09", {"modal-conflict"}, "M8 and M9"},
        {"M98 P10 M99\nO10\nM99", {"modal-conflict"}, "M98 and M99 in one block"},
        {"M3 S1000 M30", {"modal-conflict"}, "M30 must be the only M code"},
        {"M30 M8", {"modal-conflict"}, "M30 must be the only M code"},
        {"M3 S1000 M8 M6 T1", {}, nullptr},
        {"G01 X10. I5. F100.", {"unused-word"}, "I5. is not used by G1"},
        {"G0 X10. R2.", {"unused-word"}, "R2. is not used by G0"},
        {"G00 Z5. P3 L2", {"unused-word", "unused-word"}, "P3 is not used"},
        {"M98 P10 L2\nN5 M30\nO10\nM99 P5", {}, nullptr},
        {"G0 X0 Y0\nG2 X10. Y0 I5. F100.", {"spindle-stopped"}, "spindle"},
    };
    for (const BlockCase& c : cases) {
        const CheckResult r = checkProgram(ready + c.program + "\n");
        EXPECT_EQ(codesOf(r), c.codes) << c.program;
        if (c.mentions != nullptr && !r.diagnostics.empty()) {
            EXPECT_NE(renderMessage(r.diagnostics[0]).find(c.mentions), std::string::npos)
                << c.program << ": " << renderMessage(r.diagnostics[0]);
        }
    }
}

TEST(MacroBlocks, MoreThanThreeMCodesAreTooMany) {
    const CheckResult r = checkProgram("M3 M8 M6 M1\n");
    EXPECT_EQ(codesOf(r), std::vector<std::string>{"modal-conflict"});
    const CheckResult four = checkProgram("M3 S100 M8 M6 T1 M5\n");
    EXPECT_EQ(codesOf(four), std::vector<std::string>{"modal-conflict"}) << "M3 and M5";
    const CheckResult many = checkProgram("M3 S100 M8 M6 T1\nM5 M9 M6 M8\n");
    EXPECT_EQ(codesOf(many), std::vector<std::string>{"modal-conflict"});
}

// What reading the whole text finds: kept variables read but never set, a
// call whose P reads as a repeat count elsewhere, a jump into a loop.
TEST(MacroReading, TellsWhatTheWholeTextShows) {
    const BlockCase cases[] = {
        {"#1=#500+#501\n#2=#500",
         {"stored-variable-vacant", "stored-variable-vacant"},
         "#500 is read, but this program never sets it"},
        {"#500=2\n#1=#500", {}, nullptr},
        {"IF[#1EQ0] THEN #600=1\n#2=#600", {}, nullptr},
        {"#1=#[500]\n#2=#100", {}, nullptr},
        {"G0 X#700\nM30", {"stored-variable-vacant"}, "#700"},
        {"M98 P30100\nM30\nO100\nM99", {"missing-program"}, "calls O100 3 times, and O100 is here"},
        {"M98 P30100\nM30\nO200\nM99", {"missing-program"}, "O30100, which is not in this text"},
        {"#1=0\nWHILE[#1LT2] DO1\nN5 #1=#1+1\nIF[#1EQ1] GOTO5\nEND1", {}, nullptr},
        {"#1=0\nWHILE[#1LT2] DO1\n#1=#1+1\nEND1\nIF[#1EQ2] GOTO7\nWHILE[#1LT3] DO1\nN7 "
         "#1=#1+1\nEND1",
         {"goto-into-loop", "loop-mismatch"},
         "GOTO7 jumps into the body"},
        {"#1=0\nGOTO8\nN8 WHILE[#1LT2] DO1\n#1=#1+1\nEND1", {}, nullptr},
    };
    for (const BlockCase& c : cases) {
        const CheckResult r = checkProgram(std::string(c.program) + "\n");
        EXPECT_EQ(codesOf(r), c.codes) << c.program;
        if (c.mentions != nullptr && !r.diagnostics.empty()) {
            EXPECT_NE(renderMessage(r.diagnostics[0]).find(c.mentions), std::string::npos)
                << c.program << ": " << renderMessage(r.diagnostics[0]);
        }
    }
}

// A label computed at run time is looked at when the jump is taken: into a
// loop's body from outside it is the control's alarm, and a jump that stays
// inside, goes to the WHILE itself or is not taken is not.
TEST(MacroRunning, AComputedJumpIntoALoopIsAnAlarmWhenTaken) {
    const BlockCase cases[] = {
        {"#1=0\n#2=5\nGOTO#2\nWHILE[#1LT2] DO1\nN5 #1=#1+1\nEND1",
         {"loop-mismatch"},
         "GOTO5 jumps into the body"},
        {"#1=0\n#2=5\nN1 GOTO#2\nWHILE[#1LT9] DO1\nN5 #1=#1+1\nIF[#1LT3] GOTO1\nEND1",
         {"loop-mismatch"},
         nullptr},
        {"#1=0\n#2=5\nWHILE[#1LT2] DO1\nN5 #1=#1+1\nIF[#1EQ1] GOTO#2\nEND1", {}, nullptr},
        {"#1=0\n#2=8\nGOTO#2\nN8 WHILE[#1LT2] DO1\n#1=#1+1\nEND1", {}, nullptr},
        {"#1=0\n#2=5\nIF[#1EQ1] GOTO#2\nWHILE[#1LT2] DO1\nN5 #1=#1+1\nEND1", {}, nullptr},
    };
    for (const BlockCase& c : cases) {
        const CheckResult r = checkProgram(std::string(c.program) + "\n");
        EXPECT_EQ(codesOf(r), c.codes) << c.program;
        if (c.mentions != nullptr && !r.diagnostics.empty()) {
            EXPECT_NE(renderMessage(r.diagnostics[0]).find(c.mentions), std::string::npos)
                << c.program << ": " << renderMessage(r.diagnostics[0]);
        }
    }
}

// M99 in a main program starts it again: the run never ends, and the
// message says why rather than asking about a depth per cut.
TEST(MacroReading, M99AtTheEndOfAMainProgramIsNamed) {
    CheckOptions options;
    options.blockLimit = 1000;
    const CheckResult r = checkProgram("#1=1\nG0 X1.\nM99\n", options);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, Code::BlockLimit);
    EXPECT_NE(renderMessage(r.diagnostics[0]).find("M99 in the main program"), std::string::npos);
    const CheckResult loop = checkProgram("N1 GOTO1\n", options);
    EXPECT_NE(renderMessage(loop.diagnostics[0]).find("depth per cut"), std::string::npos);
}

TEST(MacroReading, KeptVariablesGivenAValueAreNotWarnedAbout) {
    CheckOptions options;
    options.keptVariables = {{500, 1.5}};
    const CheckResult r = checkProgram("#1=#500*2\n#2=#501\n", options);
    EXPECT_EQ(codesOf(r), std::vector<std::string>{"stored-variable-vacant"}) << "#501 only";
    EXPECT_NE(renderMessage(r.diagnostics[0]).find("#501"), std::string::npos);
    EXPECT_EQ(r.variable(1), 3.0);
}

}  // namespace
}  // namespace tesmara::check
