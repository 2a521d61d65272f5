// The hole-making windows: what their golden programs do on the checker and
// in the simulation, and the form check of their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/form_check.hpp"
#include "app/form_messages.hpp"
#include "app/tool_match.hpp"
#include "cli/cli_run.hpp"
#include "operations/catalog.hpp"

namespace tesmara {
namespace {

std::vector<std::string> typicalArgs(std::string_view op) {
    std::ifstream in(std::string(TESMARA_GOLDEN_DIR) + "/" + std::string(op) + "/typical.args");
    EXPECT_TRUE(in) << op;
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) {
        args.push_back(line);
    }
    return args;
}

FieldValues lastTexts(const std::vector<std::string>& args) {
    FieldValues texts;
    for (const std::string& line : args) {
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            texts[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return texts;
}

CliRun simulateTypical(std::string_view op) {
    std::vector<std::string> args = typicalArgs(op);
    args.push_back("--simulate");
    return runCli(std::vector<std::string_view>(args.begin(), args.end()));
}

// By hand: a Ø8.5 drill of 118° reaches its full diameter 4.25 / tan 59° above
// its tip, so 20 mm at full diameter is Z-22.554 at the tip; the third hole
// is 12 mm deep. Every hole is measured where the list puts it, as asked.
TEST(HoleCycles, DrillReachesTheTipDepthTheFormMeans) {
    const double tip = 20 + 4.25 / std::tan(59 * std::numbers::pi / 180);
    EXPECT_NEAR(tip, 22.554, 5e-4);
    const CliRun r = simulateTypical("drill");
    ASSERT_EQ(r.status, cli::kOk) << r.err;
    for (const char* expected : {"deepest Z-22.554", "no faults on the material",
                                 "feature 1 at X30.000 Y20.000:", "feature 2 at X60.000 Y20.000:",
                                 "feature 3 at X60.000 Y-15.500:", "depth: 22.55 (asked 22.55",
                                 "depth: 14.55 (asked 14.55", "diameter at the bottom: 8.5"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("✖"), std::string::npos) << r.out;
}

// The spot drill's depth is typed to the tip: 4.75 with a 90° point is a
// chamfer of Ø9.5 at the top, each hole with its dwell.
TEST(HoleCycles, SpotDrillStopsAtTheTipAndDwells) {
    const CliRun r = simulateTypical("spot-drill");
    ASSERT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_NE(r.out.find("deepest Z-4.75"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("✖"), std::string::npos) << r.out;
}

// What each cycle window's typical case cuts, by hand: the peck drill's Ø6.8
// of 118° reaches 20 + 3.4 / tan 59° = 22.043 at the tip, its third hole
// 10.043; the tap, the reamer and the boring bar go to the depth typed, the
// chamfer tool to where its cone is as wide as asked, every hole as asked.
TEST(HoleCycles, EveryCycleCutsItsHolesToTheDepthByHand) {
    struct Case {
        std::string_view op;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"peck-drill",
         {"deepest Z-22.043", "depth: 22.04 (asked 22.04", "depth: 10.04 (asked 10.04",
          "diameter at the bottom: 6.8", "feature 3 at X60.000 Y-15.500:"}},
        {"tap",
         {"deepest Z-16", "depth: 16.00 (asked 16.00", "diameter at the top: 8.0",
          "feature 2 at X60.000 Y20.000:"}},
        {"ream",
         {"deepest Z-15", "depth: 15.00 (asked 15.00", "diameter at the top: 10.0",
          "feature 2 at X60.000 Y20.000:"}},
        {"bore",
         {"deepest Z-15", "depth: 15.00 (asked 15.00", "diameter at the top: 20.0",
          "feature 2 at X60.000 Y20.000:"}},
        // A 90° tool is as deep as the chamfer's radius: 5 for Ø10, 4 for Ø8.
        {"chamfer",
         {"deepest Z-5", "depth: 5.00 (asked 5.00", "depth: 4.00 (asked 4.00",
          "feature 3 at X60.000 Y-15.500:"}},
    };
    for (const Case& c : cases) {
        const CliRun r = simulateTypical(c.op);
        ASSERT_EQ(r.status, cli::kOk) << c.op << r.err;
        for (const std::string_view line : c.lines) {
            EXPECT_NE(r.out.find(line), std::string::npos) << c.op << ": " << line << "\n" << r.out;
        }
        EXPECT_NE(r.out.find("no faults on the material"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("✖"), std::string::npos) << r.out;
    }
}

struct FormCase {
    std::string_view field;
    std::string_view text;
    std::vector<FormCode> codes;  // at `field`, in order
};

// Each bad value is a problem at its own field, the other texts typical (a
// depth of 0 also leaves the peck deeper than the hole: that is the peck's).
TEST(HoleCycles, FormCheckNamesTheFieldThatWouldTroubleTheCycle) {
    const FormCase cases[] = {
        {"rPlane", "-1", {FormCode::BelowPartTop}},
        {"rPlane", "0", {}},
        {"holeDepth", "0", {FormCode::BottomNotBelowLevel}},
        {"holeDepth", "-5", {FormCode::BottomNotBelowLevel}},
        {"depthToFullDiameter", "2", {FormCode::NotAChoice}},
        {"returnLevel", "97", {FormCode::NotAChoice}},
        {"returnLevel", "98", {}},
        {"pointAngle", "180", {FormCode::AngleOutOfRange}},
        {"drillDiameter", "0", {FormCode::NotPositive}},
        {"dwell", "0.5", {FormCode::NotWhole}},
        {"peckDepth", "0", {FormCode::NotPositive}},
        {"peckDepth", "25", {FormCode::DeeperThan}},
        {"peckCycle", "81", {FormCode::NotAChoice}},
        {"peckCycle", "73", {}},
        {"tapCycle", "85", {FormCode::NotAChoice}},
        {"tapCycle", "74", {}},
        {"threadPitch", "0", {FormCode::NotPositive}},
        {"boreCycle", "85", {FormCode::NotAChoice}},
        {"boreCycle", "76", {}},
        {"boreShift", "0", {FormCode::NotPositive}},
        {"chamferDiameter", "0", {FormCode::NotPositive}},
        {"chamferDiameter", "16", {}},
        {"chamferDiameter", "16.5", {FormCode::WiderThanTool}},
    };
    for (const std::string_view id :
         {"drill", "spot-drill", "peck-drill", "tap", "ream", "bore", "chamfer"}) {
        const Operation& op = *findOperation(id);
        const FieldValues typical = lastTexts(typicalArgs(id));
        EXPECT_TRUE(checkForm(op, typical).empty()) << id;
        for (const FormCase& c : cases) {
            if (findField(op, c.field) == nullptr) {
                continue;
            }
            SCOPED_TRACE(std::string(id) + " " + std::string(c.field) + "=" + std::string(c.text));
            FieldValues texts = typical;
            texts[std::string(c.field)] = std::string(c.text);
            std::vector<FormCode> codes;
            for (const FieldProblem& p : checkForm(op, texts)) {
                if (p.field == c.field) {
                    codes.push_back(p.code);
                }
            }
            EXPECT_EQ(codes, c.codes);
        }
    }
}

// A chamfer wider than the tool is told at the chamfer, naming the tool's
// field, in Chinese as the operator reads it.
TEST(HoleCycles, ChamferWiderThanTheToolNamesBothFields) {
    const Operation& op = *findOperation("chamfer");
    FieldValues texts = lastTexts(typicalArgs("chamfer"));
    texts["chamferDiameter"] = "20";
    const std::vector<FieldProblem> problems = checkForm(op, texts);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formProblemLine(op, problems[0], Language::Chinese),
              "字段「倒角直径」：填的是 20，比「刀具直径」16 还大：刀具一次插下去倒不出这么大的角，"
              "请换大一些的刀");
}

struct ToolMatchCase {
    std::string_view op;
    const char* table;
    std::vector<std::pair<std::string_view, FormCode>> problems;  // field and code
};

// The tool table's tool against the form's: each difference a warning at the
// form's field; a tool the table lacks or a value it leaves empty is none.
TEST(HoleCycles, ToolTableThatDiffersFromTheFormIsAWarningAtTheField) {
    const ToolMatchCase cases[] = {
        {"tap", "tool,diameter,pitch,hand\n6,8,1.25,R\n", {}},
        {"tap", "tool,diameter\n5,8\n", {}},
        {"tap", "tool,diameter,pitch,hand\n6,8,,\n", {}},
        {"tap",
         "tool,diameter,pitch,hand\n6,8,1,L\n",
         {{"threadPitch", FormCode::ToolPitchDiffers}, {"tapCycle", FormCode::ToolHandDiffers}}},
        {"drill",
         "tool,diameter,point_angle\n4,6,135\n",
         {{"drillDiameter", FormCode::ToolDiameterDiffers},
          {"pointAngle", FormCode::ToolAngleDiffers}}},
        {"drill", "tool,diameter,point_angle\n4,8.5,118\n", {}},
        {"chamfer",
         "tool,diameter,point_angle\n9,16,82\n",
         {{"pointAngle", FormCode::ToolAngleDiffers}}},
    };
    for (const ToolMatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " with " + c.table);
        const check::ToolTableRead read = check::parseToolTable(c.table);
        ASSERT_TRUE(read.ok()) << read.error();
        std::vector<std::pair<std::string_view, FormCode>> problems;
        for (const FieldProblem& p :
             toolMismatches(*findOperation(c.op), lastTexts(typicalArgs(c.op)), read.table)) {
            EXPECT_TRUE(isFormWarning(p.code));
            problems.emplace_back(p.field, p.code);
        }
        EXPECT_EQ(problems, c.problems);
    }
    const Operation& tap = *findOperation("tap");
    const std::vector<FieldProblem> told =
        toolMismatches(tap, lastTexts(typicalArgs("tap")),
                       check::parseToolTable("tool,diameter,pitch,hand\n6,8,1,L\n").table);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(formProblemLine(tap, told[0], Language::Chinese),
              "字段「螺距」：填的是 1.25，刀具表中丝锥 T6 的螺距是 1：进给按 螺距 × "
              "转速，螺距不对会乱牙");
    EXPECT_EQ(formProblemLine(tap, told[1], Language::Chinese),
              "字段「G84/G74」：刀具表中丝锥 T6 的旋向是 L：G84 转向相反（右旋 R 用 G84，左旋 L 用 "
              "G74）");
}

}  // namespace
}  // namespace tesmara
