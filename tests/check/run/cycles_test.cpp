// Canned cycles step by step as the control's manual draws them, their
// refusals, and their moves, dwells and spindle changes reaching the summary
// and the expanded program.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/sink.hpp"

namespace tesmara::check {
namespace {

// What a run tells, one word an event: "R x,y,z" for a rapid, "F x,y,z" for a
// feed, "D seconds", "S0" (stopped), "S3" (clockwise) or "S4".
class Steps : public MoveSink {
public:
    std::vector<std::string> heard;
    std::string turn = "S0";
    void move(const Segment& s, const Place&) override {
        std::ostringstream out;
        out << (s.kind == MoveKind::Rapid ? "R " : "F ") << s.end.x << "," << s.end.y << ","
            << s.end.z;
        heard.push_back(out.str());
    }
    void dwell(double seconds, const Place&) override {
        std::ostringstream out;
        out << "D " << seconds;
        heard.push_back(out.str());
    }
    void modes(const Modes& m, const Place&) override {
        const char* now = m.spindle == SpindleTurn::Stopped     ? "S0"
                          : m.spindle == SpindleTurn::Clockwise ? "S3"
                                                                : "S4";
        if (turn != now) {
            turn = now;
            heard.push_back(turn);
        }
    }
};

std::vector<std::string> stepsOf(const std::string& cycle, const CheckOptions& base = {}) {
    CheckOptions options = base;
    options.start = Point3{0.0, 0.0, 50.0};
    Steps steps;
    MoveSink* listeners[] = {&steps};
    CheckResult result;
    // The spindle turns before the cycle: its event is dropped below.
    run(compileText("M3 S1000\nG0 Z20.\n" + cycle + "\nM30\n"), options, result, listeners);
    EXPECT_FALSE(result.hasError())
        << cycle << ": "
        << (result.diagnostics.empty() ? std::string() : renderMessage(result.diagnostics.front()));
    std::vector<std::string> heard = steps.heard;
    heard.erase(heard.begin(), heard.begin() + 2);  // S3 and the rapid to Z20
    return heard;
}

using V = std::vector<std::string>;

// The steps of each cycle from the initial level Z20 over X10 Y5, R2 and the
// bottom at Z-6, as the Fanuc 0i-MF operator's manual (B-64604EN, canned
// cycles for drilling) draws them; the return level is G98's initial level
// or G99's R.
TEST(CannedCycle, MakesEachHoleAsTheManualDraws) {
    struct Case {
        const char* source;
        const char* cycle;
        V steps;
    } const cases[] = {
        {"G81 drilling",
         "G98 G81 X10. Y5. Z-6. R2. F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "R 10,5,20"}},
        {"G82 dwell at the bottom, P in ms",
         "G99 G82 X10. Y5. Z-6. R2. P1500 F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "D 1.5", "R 10,5,2"}},
        {"G83 back to R after each peck, then down to d (0.5) above the depth",
         "G99 G83 X10. Y5. Z-6. R2. Q3. F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-1", "R 10,5,2", "R 10,5,-0.5", "F 10,5,-4", "R 10,5,2",
          "R 10,5,-3.5", "F 10,5,-6", "R 10,5,2"}},
        {"G73 backs off by d (0.5) after each peck",
         "G98 G73 X10. Y5. Z-6. R2. Q3. F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-1", "R 10,5,-0.5", "F 10,5,-4", "R 10,5,-3.5",
          "F 10,5,-6", "R 10,5,20"}},
        {"G84 reverses at the bottom and feeds out to R",
         "G98 G84 X10. Y5. Z-6. R2. P200 F150.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "D 0.2", "S4", "F 10,5,2", "S3", "R 10,5,20"}},
        {"G85 feeds out",
         "G98 G85 X10. Y5. Z-6. R2. F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "F 10,5,2", "R 10,5,20"}},
        {"G89 dwells, feeds out",
         "G99 G89 X10. Y5. Z-6. R2. P500 F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "D 0.5", "F 10,5,2"}},
        {"G86 stops the spindle, rapids out, starts it",
         "G98 G86 X10. Y5. Z-6. R2. F100.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "S0", "R 10,5,20", "S3"}},
        {"G76 oriented stop, shift Q (+X), out, back",
         "G98 G76 X10. Y5. Z-6. R2. Q0.5 P100 F80.",
         {"R 10,5,20", "R 10,5,2", "F 10,5,-6", "D 0.1", "S0", "R 10.5,5,-6", "R 10.5,5,20",
          "R 10,5,20", "S3"}},
        {"G87 back boring from R below up to Z, out at the initial level",
         "G87 X10. Y5. Z-2. R-6. Q0.5 F80.",
         {"R 10,5,20", "S0", "R 10.5,5,20", "R 10.5,5,-6", "R 10,5,-6", "S3", "F 10,5,-2", "S0",
          "R 10.5,5,-2", "R 10.5,5,20", "R 10,5,20", "S3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepsOf(c.cycle), c.steps) << c.source;
    }
}

// A mode lasts from block to block with its hole data until G80; K repeats,
// stepping under G91 with R from the initial level and Z from R.
TEST(CannedCycle, ModalHolesRepeatsAndIncrements) {
    EXPECT_EQ(stepsOf("G99 G81 X10. Y5. Z-6. R2. F100.\nX20.\nG80\nG0 X0"),
              (V{"R 10,5,20", "R 10,5,2", "F 10,5,-6", "R 10,5,2", "R 20,5,2", "F 20,5,-6",
                 "R 20,5,2", "R 0,5,2"}));
    EXPECT_EQ(stepsOf("G91 G98 G81 X10. Z-8. R-18. K2 F100."),
              (V{"R 10,0,20", "R 10,0,2", "F 10,0,-6", "R 10,0,20", "R 20,0,20", "R 20,0,2",
                 "F 20,0,-6", "R 20,0,20"}));
    // L is K's other name; K0 keeps the data and makes no hole.
    EXPECT_EQ(stepsOf("G98 G81 X10. Z-6. R2. L2 F100."),
              (V{"R 10,0,20", "R 10,0,2", "F 10,0,-6", "R 10,0,20", "R 10,0,2", "F 10,0,-6",
                 "R 10,0,20"}));
    EXPECT_EQ(stepsOf("G98 G81 X10. Z-6. R2. K0 F100.\nX30."),
              (V{"R 30,0,20", "R 30,0,2", "F 30,0,-6", "R 30,0,20"}));
    // M29 S: rigid tapping turns the spindle itself.
    EXPECT_EQ(stepsOf("M5\nM29 S500\nG98 G84 X10. Z-6. R2. F500."),
              (V{"S0", "S3", "R 10,0,20", "R 10,0,2", "F 10,0,-6", "S4", "F 10,0,2", "S3",
                 "R 10,0,20", "S0"}));
}

TEST(CannedCycle, RefusesWhatTheControlAlarmsOn) {
    struct Case {
        const char* program;
        Code code;
        const char* says;  // in English
        int column;
    } const cases[] = {
        {"M3 S1000\nG81 X10. R2. F100.\n", Code::CycleWordMissing,
         "G81 without Z: the canned cycle has no hole to make without it", 0},
        {"M3 S1000\nG81 X10. Z-5. F100.\n", Code::CycleWordMissing,
         "G81 without R: the canned cycle has no hole to make without it", 0},
        {"M3 S1000\nG83 X10. Z-5. R2. F100.\n", Code::CycleWordMissing,
         "G83 without Q: the canned cycle has no hole to make without it", 0},
        {"M3 S1000\nG83 X10. Z-5. R2. Q0 F100.\n", Code::OutOfRange,
         "G83: the peck depth Q0 must be above 0", 19},
        {"M3 S1000\nG73 X10. Z-5. R2. Q-1. F100.\n", Code::OutOfRange,
         "G73: the peck depth Q-1 must be above 0", 19},
        {"M3 S1000\nG81 X10. Z5. R2. F100.\n", Code::CycleBottomAboveR,
         "G81: the hole's bottom Z5 lies above the R level 2; the control raises an alarm", 10},
        {"M3 S1000\nG87 X10. Z-8. R-6. Q1. F100.\n", Code::CycleBottomAboveR,
         "G87: the top of the back bore Z-8 lies below the R level -6 where it starts; the "
         "control raises an alarm",
         10},
        {"G0 Z10.\nG81 X10. Z-5. R2. F100.\n", Code::CycleSpindleStopped,
         "G81 with the spindle stopped: start it with M3 or M4 first (or M29 S for rigid "
         "tapping)",
         0},
        {"M3 S1000\nG81 X10. Z-5. R2. K-2 F100.\n", Code::OutOfRange,
         "the canned cycle's repeat count -2 is outside 0 to 9999", 19},
        {"M3 S1000\nG91 G81 X1. Z-5. R-2. K10000 F100.\n", Code::OutOfRange,
         "the canned cycle's repeat count 10000 is outside 0 to 9999", 23},
        {"M3 S1000\nG91 G83 X1. Z-50. R-2. Q0.1 K300 F100.\n", Code::OutOfRange,
         "G83: pecks of Q0.1 come to more than 100000 in this block", 24},
        {"M3 S1000\nG83 X10. Z-500. R2. Q0.001 F100.\n", Code::OutOfRange,
         "G83: pecks of Q0.001 come to more than 100000 in this block", 21},
        {"M3 S1000\nG0 G81 X10. Z-5. R2. F100.\n", Code::ModalConflict, "", 0},
    };
    for (const Case& c : cases) {
        const CheckResult r = checkProgram(c.program);
        ASSERT_TRUE(r.hasError()) << c.program;
        const Diagnostic& d = r.diagnostics.back();
        EXPECT_EQ(d.code, c.code) << c.program;
        EXPECT_EQ(d.line, 2) << c.program;
        if (*c.says != '\0') {
            EXPECT_EQ(renderMessage(d), c.says) << c.program;
            EXPECT_EQ(d.column, c.column) << c.program;
            EXPECT_FALSE(renderMessage(d, Language::Chinese).empty());
        }
    }
}

// Every peck and retract counts in the lengths and the time, the dwell too,
// and `expand` writes the cycle as plain moves another control runs alike.
TEST(CannedCycle, CountsEveryMoveAndExpandsToPlainCode) {
    std::string expanded;
    CheckOptions options;
    options.start = Point3{0.0, 0.0, 20.0};
    options.expandTo = [&expanded](std::string_view piece) { expanded.append(piece); };
    const CheckResult r = checkProgram(
        "M3 S1000\nG99 G83 X10. Z-6. R2. Q3. F100.\nG98 G82 X20. Z-1. R2. P2000\nG80\nM30\n",
        options);
    ASSERT_FALSE(r.hasError()) << renderMessage(r.diagnostics.front());
    // G83 feeds 3 + 3.5 + 2.5 and G82 3; G83 rapids 10 across, 18 down to R,
    // 3 + 6 + 8 up to R and 2.5 + 5.5 down again, G82 10 across and 21 up.
    EXPECT_DOUBLE_EQ(r.summary.feedLength, 9.0 + 3.0);
    EXPECT_EQ(*r.summary.deepestZ, -6.0);
    const double rapid = 10.0 + 18.0 + 3.0 + 6.0 + 8.0 + 2.5 + 5.5 + 10.0 + 21.0;
    EXPECT_NEAR(r.summary.rapidLength, rapid, 1e-9);
    EXPECT_NEAR(r.summary.cycleSeconds, 12.0 / 100.0 * 60.0 + rapid / 20'000.0 * 60.0 + 2.0, 1e-9);
    EXPECT_NE(expanded.find("G0 Z2.\r\nG1 Z-1. F100.\r\nG0 Z2.\r\nG0 Z-0.5\r\nG1 Z-4.\r\n"),
              std::string::npos)
        << expanded;
    EXPECT_NE(expanded.find("G1 Z-1.\r\nG4 X2.\r\nG0 Z20.\r\n"), std::string::npos) << expanded;
    // The expanded program runs as the original did.
    const CheckResult again = checkProgram(expanded, options);
    ASSERT_FALSE(again.hasError()) << renderMessage(again.diagnostics.front());
    EXPECT_DOUBLE_EQ(again.summary.feedLength, r.summary.feedLength);
    EXPECT_NEAR(again.summary.cycleSeconds, r.summary.cycleSeconds, 1e-9);
}

// A program as a shop's CAM writes it: G21 in its header, a centre drill,
// a peck drill, a rigid tap and a fine bore, each by its cycle.
TEST(CannedCycle, RunsAProgramWrittenElsewhere) {
    const CheckResult r = checkProgram(
        "%\nO1234 (DRILL TAP BORE)\nG21 G17 G40 G49 G80 G90\nT1 M6\nG54 G0 X20. Y20. S1500 M3\n"
        "G43 H1 Z50. M8\nG99 G81 Z-3. R2. F120.\nX60.\nG98 Y60.\nG80 M9\nG91 G28 Z0.\n"
        "T2 M6\nG90 G0 X20. Y20. S1200 M3\nG43 H2 Z50.\nG99 G83 Z-22. R2. Q4. F100.\nX60.\n"
        "G98 Y60.\nG80\nG91 G28 Z0.\nT3 M6\nG90 G0 X20. Y20. S400 M3\nG43 H3 Z50.\n"
        "M29 S400\nG99 G84 Z-18. R5. F500.\nX60.\nG98 Y60.\nG80\nG91 G28 Z0.\nT4 M6\n"
        "G90 G0 X40. Y40. S900 M3\nG43 H4 Z50.\nG98 G76 Z-15. R2. Q0.2 P500 F60.\nG80\n"
        "G91 G28 Z0.\nM30\n%\n");
    ASSERT_FALSE(r.hasError()) << renderMessage(r.diagnostics.front());
    EXPECT_TRUE(r.diagnostics.empty()) << renderMessage(r.diagnostics.front());
    EXPECT_TRUE(r.summary.ended);
    EXPECT_EQ(r.summary.toolsUsed, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(*r.summary.deepestZ, -22.0);
    // 3 holes of 5, 3 of 24 in six pecks with 0.5 of each of five refed,
    // 3 taps of 23 in and out, a bore of 17.
    EXPECT_NEAR(r.summary.feedLength, 3 * 5.0 + 3 * (24.0 + 5 * 0.5) + 3 * 2 * 23.0 + 17.0, 1e-9);
}

}  // namespace
}  // namespace tesmara::check
