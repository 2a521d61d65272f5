// G4 waits without moving: its time reaches the listeners, the cycle time and
// the expanded program, and a time given twice, with a point in P or below
// zero is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/sink.hpp"

namespace tesmara::check {
namespace {

class Dwells : public MoveSink {
public:
    std::vector<std::pair<double, int>> heard;  // seconds, line
    void dwell(double seconds, const Place& p) override { heard.emplace_back(seconds, p.line); }
};

std::optional<Code> firstCode(const CheckResult& r) {
    return r.diagnostics.empty() ? std::nullopt : std::optional(r.diagnostics.front().code);
}

TEST(Dwell, TakesPInMillisecondsOrXInSeconds) {
    struct Case {
        const char* program;
        std::optional<double> seconds;  // heard on line 2; none: no dwell told
        std::optional<Code> code;       // the first diagnostic
    } const cases[] = {
        {"M3 S1000\nG4 P500\nM30\n", 0.5, std::nullopt},
        {"M3 S1000\nG4 X1.5\nM30\n", 1.5, std::nullopt},
        {"#1=250\nG4 P#1\nM30\n", 0.25, std::nullopt},
        {"M3 S1000\nG4\nM30\n", 0.0, std::nullopt},
        {"M3 S1000\nG04 X2\nM30\n", 2.0, Code::NoDecimalPoint},
        {"M3 S1000\nG4 P100 Z5.\nM30\n", 0.1, Code::UnusedWord},
        {"M3 S1000\nG4 P1.5\nM30\n", std::nullopt, Code::Syntax},
        {"M3 S1000\nG4 X1. P100\nM30\n", std::nullopt, Code::Syntax},
        {"M3 S1000\nG4 G28 X1.\nM30\n", std::nullopt, Code::ModalConflict},
        {"#1=-2\nG4 X#1\nM30\n", std::nullopt, Code::OutOfRange},
    };
    for (const Case& c : cases) {
        Dwells dwells;
        MoveSink* listeners[] = {&dwells};
        CheckResult result;
        run(compileText(c.program), {}, result, listeners);
        std::vector<std::pair<double, int>> expected;
        if (c.seconds) {
            expected.emplace_back(*c.seconds, 2);
        }
        EXPECT_EQ(dwells.heard, expected) << c.program;
        EXPECT_EQ(firstCode(result), c.code) << c.program;
    }
}

// X under G4 is a time: the tool stays, and the wait adds to the cycle time.
TEST(Dwell, StaysWhereItIsAndCounts) {
    std::string expanded;
    CheckOptions options;
    options.start = Point3{0.0, 0.0, 0.0};
    options.expandTo = [&expanded](std::string_view piece) { expanded.append(piece); };
    const CheckResult r = checkProgram("M3 S1000\nG1 X10. F100.\nG4 X1.\nX20.\nM30\n", options);
    ASSERT_FALSE(r.hasError());
    ASSERT_EQ(r.segments.size(), 2u);
    EXPECT_EQ(r.segments[1].start.x, 10.0);
    EXPECT_DOUBLE_EQ(r.summary.feedLength, 20.0);
    EXPECT_DOUBLE_EQ(r.summary.cycleSeconds, 12.0 + 1.0);
    EXPECT_NE(expanded.find("F100.\r\nG4 X1.\r\nG1 X20.\r\n"), std::string::npos) << expanded;
}

}  // namespace
}  // namespace tesmara::check
