// Arcs in the ZX and YZ planes and the turned coordinate system of G68, as
// the Fanuc 0i-MF operator's manual (B-64604EN: plane selection G17/G18/G19,
// circular and helical interpolation, coordinate system rotation G68/G69)
// draws them; rs274 runs the same arcs in peer_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "check/check.hpp"

namespace tesmara::check {
namespace {

constexpr double kPi = std::numbers::pi;

CheckResult runFromZero(const std::string& program) {
    CheckOptions options;
    options.start = Point3{0.0, 0.0, 0.0};
    return checkProgram("M3 S1000\n" + program + "\nM30\n", options);
}

// Each case's last move ends where the manual's figure puts it.
TEST(Rotation, TurnsThePointsTheProgramGives) {
    struct Case {
        const char* what;
        const char* program;
        Point3 end;
        double centreX = 0.0;  // of the last move when it is an arc
        double centreY = 0.0;
    } const cases[] = {
        {"about the work zero by 90 degrees", "G68 X0 Y0 R90.\nG1 X10. Y0 F100.", {0, 10, 0}},
        {"about X10 Y10 by 180 degrees", "G68 X10. Y10. R180.\nG1 X20. Y10. F100.", {0, 10, 0}},
        {"increments turn too", "G68 X0 Y0 R90.\nG91 G1 X10. F100.\nX10.", {0, 20, 0}},
        {"about where the tool stands without X and Y",
         "G0 X5. Y5.\nG68 R90.\nG1 X15. Y5. F100.",
         {5, 15, 0}},
        {"G91 R adds to the angle before (parameter RIN)",
         "G68 X0 Y0 R30.\nG91 G68 X0 Y0 R60.\nG90 G1 X10. Y0 F100.",
         {0, 10, 0}},
        {"the centre's I and J turn with the program",
         "G0 Y10.\nG68 X0 Y0 R90.\nG3 X-10. Y0 I-10. J0 F100.",
         {0, -10, 0},
         0.0,
         0.0},
        {"G69 turns it off", "G68 X0 Y0 R90.\nG1 X10. F100.\nG69\nG1 X10. Y0", {10, 0, 0}},
    };
    for (const Case& c : cases) {
        const CheckResult r = runFromZero(c.program);
        ASSERT_FALSE(r.hasError()) << c.what << ": " << renderMessage(r.diagnostics.front());
        ASSERT_FALSE(r.segments.empty()) << c.what;
        const Segment& s = r.segments.back();
        EXPECT_NEAR(s.end.x, c.end.x, 1e-9) << c.what;
        EXPECT_NEAR(s.end.y, c.end.y, 1e-9) << c.what;
        if (s.shape == Shape::Arc) {
            EXPECT_NEAR(s.centreX, c.centreX, 1e-9) << c.what;
            EXPECT_NEAR(s.centreY, c.centreY, 1e-9) << c.what;
            EXPECT_FALSE(s.clockwise) << c.what;
        }
    }
}

// Arcs of radius 10 in the ZX and YZ planes, a helix in G19: the chords the
// check makes end where the arc does, and the length is the arc's. G2 turns
// clockwise seen from +Y (+X in G19): from Z0 X10 about Z-10 X10 to Z-10
// X20 that is three quarters of the circle, as rs274 makes it too.
TEST(Planes, ArcsInZxAndYzEndAndMeasureAsTheArc) {
    struct Case {
        const char* what;
        const char* program;
        Point3 end;
        double length;
    } const cases[] = {
        {"G18 G2 by I and K",
         "G18 G1 X10. F100.\nG2 X20. Z-10. I0 K-10.",
         {20, 0, -10},
         10.0 + kPi * 15.0},
        {"G18 G3 by R", "G18 G1 X10. F100.\nG3 X20. Z10. R10.", {20, 0, 10}, 10.0 + kPi * 5.0},
        {"G19 G2 with X as the helix' axis",
         "G19 G1 Y10. F100.\nG2 Y20. Z-10. J0 K-10. X5.",
         {5, 20, -10},
         10.0 + std::hypot(kPi * 5.0, 5.0)},
    };
    for (const Case& c : cases) {
        const CheckResult r = runFromZero(c.program);
        ASSERT_FALSE(r.hasError()) << c.what << ": " << renderMessage(r.diagnostics.front());
        const Segment& last = r.segments.back();
        EXPECT_NEAR(last.end.x, c.end.x, 1e-9) << c.what;
        EXPECT_NEAR(last.end.y, c.end.y, 1e-9) << c.what;
        EXPECT_NEAR(last.end.z, c.end.z, 1e-9) << c.what;
        // The chords fall short of the arc by less than 0.01 %.
        EXPECT_NEAR(r.summary.feedLength, c.length, c.length * 1e-4) << c.what;
    }
}

// What the check does not run in the ZX and YZ planes is named.
TEST(Planes, CyclesAndCompensationOutsideXyAreNamed) {
    const char* const programs[] = {"G18 G81 X10. Z-5. R2. F100.", "G19 G41 D1 G1 Y10. F100."};
    const char* const says[] = {"G81 is not supported by this check (only the XY plane, G17)",
                                "G41 is not supported by this check (only the XY plane, G17)"};
    for (int i = 0; i < 2; ++i) {
        const CheckResult r = runFromZero(programs[i]);
        ASSERT_TRUE(r.hasError()) << programs[i];
        EXPECT_EQ(renderMessage(r.diagnostics.back()), says[i]);
        EXPECT_EQ(r.diagnostics.back().line, 2);
    }
}

}  // namespace
}  // namespace tesmara::check
