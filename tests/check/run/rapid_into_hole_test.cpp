// A rapid back down a hole the same tool has cut is no rapid into the work;
// one into metal the tool has not cut still is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check.hpp"

namespace tesmara::check {
namespace {

// Spindle on and the length on, over the hole at X10 Y10. The tool is T1: the
// length of T3 is also told about.
constexpr const char* kReady = "T1 M6\nM3 S1000\nG43 H1 Z50.\nG0 X10. Y10.\nG0 Z2.\n";

struct RapidCase {
    const char* what;
    std::string program;
    int warnedLine;  // the rapid into the work, 0: none
};

void PrintTo(const RapidCase& c, std::ostream* os) {
    *os << c.what;
}

const RapidCase kCases[] = {
    {"back to above each peck's depth",
     "G1 Z-5. F100.\nG0 Z2.\nG0 Z-4.5\nG1 Z-10.\nG0 Z2.\nG0 Z-9.5\n", 0},
    {"back to the very depth reached", "G1 Z-5. F100.\nG0 Z2.\nG0 Z-5.\n", 0},
    {"back into it after leaving it", "G1 Z-5. F100.\nG0 Z2.\nG0 X30.\nG0 X10.\nG0 Z-4.\n", 0},
    {"deeper than the tool has cut", "G1 Z-5. F100.\nG0 Z2.\nG0 Z-6.\n", 8},
    {"into another hole's place", "G1 Z-5. F100.\nG0 Z2.\nG0 X20.\nG0 Z-4.\n", 9},
    {"a hole cut by another tool", "G1 Z-5. F100.\nG0 Z50.\nT2 M6\nG43 H2 Z50.\nG0 Z-4.\n", 10},
    {"the tool's length changed", "G1 Z-5. F100.\nG0 Z2.\nG43 H3\nG0 Z-4.\n", 9},
    {"down a ramp, not a hole", "G0 X0\nG1 X10. Z-5. F100.\nG0 Z2.\nG0 Z-4.\n", 9},
    {"down a helix, not a hole", "G0 Y0 Z0\nG3 I-10. Z-5. F100.\nG0 Z2.\nG0 Z-4.\n", 9},
    {"a plunge started inside the work", "G0 X0\nG1 Z-5. F100.\nX10.\nZ-8.\nG0 Z2.\nG0 Z-7.\n", 11},
};

class RapidIntoHole : public testing::TestWithParam<RapidCase> {};

TEST_P(RapidIntoHole, IsWarnedOnlyBelowWhatTheToolCut) {
    const RapidCase& c = GetParam();
    const std::string program = std::string(kReady) + c.program + "G0 Z50.\nM30\n";
    const CheckResult r = checkProgram(program);
    ASSERT_FALSE(r.hasError()) << renderMessage(r.diagnostics.front());
    if (c.warnedLine == 0) {
        EXPECT_TRUE(r.diagnostics.empty()) << renderMessage(r.diagnostics.front());
        return;
    }
    std::vector<int> warned;
    for (const Diagnostic& d : r.diagnostics) {
        if (d.code == Code::RapidIntoWork) {
            warned.push_back(d.line);
        }
    }
    EXPECT_EQ(warned, std::vector<int>{c.warnedLine});
}

INSTANTIATE_TEST_SUITE_P(Cases, RapidIntoHole, testing::ValuesIn(kCases));

// Each peck cycle written out as plain moves checks as clean as the cycle.
TEST(RapidIntoHole, ExpandedPeckCyclesCheckClean) {
    for (const char* cycle :
         {"G98 G83 X10. Y10. Z-12. R2. Q3. F100.", "G99 G73 X10. Y10. Z-12. R2. Q3. F100.",
          "G98 G83 X10. Y10. Z-12.3 R2. Q2.5 F100.\nX20."}) {
        SCOPED_TRACE(cycle);
        std::string plain;
        CheckOptions options;
        options.expandTo = [&plain](std::string_view piece) { plain.append(piece); };
        const std::string program = std::string(kReady) + cycle + "\nG80\nG0 Z50.\nM30\n";
        const CheckResult r = checkProgram(program, options);
        ASSERT_TRUE(r.diagnostics.empty()) << renderMessage(r.diagnostics.front());
        const CheckResult again = checkProgram(plain);
        EXPECT_TRUE(again.diagnostics.empty()) << renderMessage(again.diagnostics.front()) << plain;
        EXPECT_EQ(again.summary.moves, r.summary.moves);
    }
}

}  // namespace
}  // namespace tesmara::check
