// Every operation generated, simulated and measured against its form: the
// typical values as asked, and the edge values where the part is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

struct FormCase {
    const char* name;
    std::vector<std::string> words;  // generate OP ... as typed
    std::vector<std::string> wrong;  // texts of the ✖ lines and faults expected, in order
};

// The words of the golden typical case, some fields typed anew.
std::vector<std::string> goldenWords(const std::string& op, std::vector<std::string> changes = {}) {
    std::ifstream file(std::string(TESMARA_GOLDEN_DIR) + "/" + op + "/typical.args");
    std::vector<std::string> words;
    for (std::string line; std::getline(file, line);) {
        if (line != "--file") {
            words.push_back(line);
        }
    }
    for (const std::string& change : changes) {
        const std::string field = change.substr(0, change.find('=') + 1);
        const auto it = std::find_if(words.begin(), words.end(),
                                     [&](const std::string& w) { return w.starts_with(field); });
        if (it == words.end()) {
            ADD_FAILURE() << op << " has no field " << field;
            continue;
        }
        *it = change;
    }
    return words;
}

class FormSimulation : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per test: the tests may run side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_table = fs::temp_directory_path() / ("tesmara-sim-tools-" + test + ".csv");
        std::ofstream(m_table) << "tool,diameter,corner_radius\n2,50,\n3,10,\n4,12,\n5,6,\n7,16,\n";
    }
    void TearDown() override { fs::remove(m_table); }

    // The report and the exit status of generate ... --simulate.
    std::pair<std::string, int> simulate(std::vector<std::string> words) {
        words.insert(words.end(), {"--simulate", "--tool-table", m_table.string(), "--lang", "en"});
        std::vector<std::string_view> args(words.begin(), words.end());
        std::ostringstream out, err;
        const int status = cli::run(args, out, err);
        return {out.str() + err.str(), status};
    }

    std::vector<std::string> wrongLines(const std::string& report) {
        std::vector<std::string> lines;
        std::istringstream in(report);
        for (std::string line; std::getline(in, line);) {
            if (line.find("✖") != std::string::npos || line.starts_with("line ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    fs::path m_table;
};

TEST_F(FormSimulation, TypicalProgramsComeOutAsTheirFormsAsk) {
    const FormCase cases[] = {
        {"circle-hole", goldenWords("circle-hole"), {}},
        {"multi-hole", goldenWords("multi-hole"), {}},
        {"face", goldenWords("face"), {}},
        {"long-face", goldenWords("long-face"), {}},
        {"ring-groove", goldenWords("ring-groove"), {}},
        // The second groove is planned for a Ø12 tool while T3 is Ø10: each
        // wall stands a millimetre off.
        {"multi-ring-groove",
         goldenWords("multi-ring-groove"),
         {"inner diameter: 32.0", "outer diameter: 68.0"}},
        {"thread", goldenWords("thread", {"toolNumber=4"}), {}},
        {"multi-thread", goldenWords("multi-thread"), {}},
        {"multi-angled", goldenWords("multi-angled"), {}},
        // The shrink per circle is worked out from the start depth: with
        // 2 mm cuts from 1 mm the taper is steeper than asked.
        {"angled-hole", goldenWords("angled-hole"), {"angle (degrees)"}},
    };
    for (const FormCase& c : cases) {
        const auto [report, status] = simulate(c.words);
        const std::vector<std::string> wrong = wrongLines(report);
        ASSERT_EQ(wrong.size(), c.wrong.size()) << c.name << "\n" << report;
        for (std::size_t i = 0; i < wrong.size(); ++i) {
            EXPECT_NE(wrong[i].find(c.wrong[i]), std::string::npos) << c.name << "\n" << report;
        }
        EXPECT_EQ(status, c.wrong.empty() ? cli::kOk : cli::kFailure) << c.name << "\n" << report;
    }
}

TEST_F(FormSimulation, EdgeValuesShowWhereThePartDiffers) {
    const FormCase cases[] = {
        // A cut deeper than the final depth from the start: too deep, and a gouge.
        {"start deeper than final",
         goldenWords("circle-hole", {"startDepth=8"}),
         {"gouge", "depth: 8.00 (asked 6.00"}},
        // The tool plunges at the centre, wider than the hole, and the run
        // stops at the compensated circle the tool cannot follow.
        {"tool larger than the hole",
         goldenWords("circle-hole", {"circleDiameter=8"}),
         {"gouge: material removed outside the feature at X99.", "diameter at the top: 10.0",
          "diameter at the bottom: 10.0", "depth: 1.00"}},
        {"step-over larger than the tool",
         goldenWords("long-face", {"toolNumber=7"}),
         {"ridge left: 2.00 (asked 0.00, difference +2.00) ✖ at Y60.0", "at Y100.0", "at Y140.0",
          "at Y180.0"}},
        {"radial step larger than the tool",
         goldenWords("ring-groove", {"radialStep=12", "grooveOuterDiameter=100"}),
         {"ring left between passes: 6.00"}},
        {"depth per cut not dividing the depth", goldenWords("multi-hole", {"depthPerCut=4"}), {}},
        // The last, shallower step is cut as wide as a whole one: the steps'
        // upper edges still lie on the cone asked for.
        {"taper with a last step shallower",
         goldenWords("angled-hole", {"startDepth=2", "finalDepth=5"}),
         {}},
        // The climb turns whole turns from the final depth while below the
        // plane: from 6 deep it ends at 3.5, above a plane 8 deep.
        {"thread plane below the final depth",
         goldenWords("thread", {"toolNumber=4", "planeHeight=8", "finalDepth=6"}),
         {"plane height (the climb's top, depth): 3.50 (asked 8.00, difference -4.50) ✖"}},
        {"thread plane within a turn of the climb's top",
         goldenWords("thread", {"toolNumber=4", "planeHeight=5"}),
         {}},
    };
    for (const FormCase& c : cases) {
        const auto [report, status] = simulate(c.words);
        const std::vector<std::string> wrong = wrongLines(report);
        ASSERT_EQ(wrong.size(), c.wrong.size()) << c.name << "\n" << report;
        for (std::size_t i = 0; i < wrong.size(); ++i) {
            EXPECT_NE(wrong[i].find(c.wrong[i]), std::string::npos) << c.name << "\n" << report;
        }
    }
}

// Line `n` (from 1) of `text`, without its line ending.
std::string lineAt(const std::string& text, int n) {
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

TEST_F(FormSimulation, AnAngledHoleSaysWhichAngleTheTemplateCuts) {
    // From 1 mm with 2 mm cuts: 2 atan(tan(30°) / 2), about 32.2°.
    const auto [report, status] = simulate(goldenWords("angled-hole"));
    EXPECT_NE(report.find("angle (degrees): "), std::string::npos) << report;
    EXPECT_NE(report.find("from 1 with cuts of 2 it cuts about 32.2°; a start depth of 2 gives "
                          "the 60° asked"),
              std::string::npos)
        << report;
    const auto [asked, askedStatus] = simulate(goldenWords("angled-hole", {"startDepth=2"}));
    EXPECT_EQ(asked.find("the template shrinks"), std::string::npos) << asked;
}

TEST_F(FormSimulation, FaultLinesAreTheLinesOfTheProgramAsPrinted) {
    // Too deep from the start: a gouge. The printed program and the saved
    // file (--file) name the same move, two lines apart.
    const std::vector<std::string> deep = goldenWords("circle-hole", {"startDepth=8"});
    std::vector<std::string> named;
    for (const bool file : {false, true}) {
        std::vector<std::string> words = deep;
        if (file) {
            words.push_back("--file");
        }
        std::vector<std::string_view> args(words.begin(), words.end());
        std::ostringstream printed, err;
        ASSERT_EQ(cli::run(args, printed, err), cli::kOk) << err.str();
        const std::string report = simulate(words).first;
        const std::size_t at = report.find(": gouge:");
        ASSERT_NE(at, std::string::npos) << report;
        const int line = std::stoi(report.substr(report.rfind("line ", at) + 5));
        named.push_back(lineAt(printed.str(), line));
    }
    EXPECT_TRUE(named[0].starts_with("G0")) << named[0];
    EXPECT_EQ(named[0], named[1]);
}

TEST_F(FormSimulation, CircleHoleWithATenMillimetreToolIsTwentyAcrossAndSixDeep) {
    const auto [report, status] = simulate(goldenWords("circle-hole"));
    EXPECT_NE(report.find("diameter at the top: 20.00 (asked 20.00, difference "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("depth: 6.00 (asked 6.00, difference +0.00) ✔"), std::string::npos)
        << report;
    EXPECT_EQ(status, cli::kOk);
    // The JSON places each measurement where the hole is, in work coordinates.
    std::vector<std::string> words = goldenWords("circle-hole");
    words.insert(words.end(), {"--simulate", "--json", "--tool-table", m_table.string()});
    std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream json, err;
    cli::run(args, json, err);
    EXPECT_NE(json.str().find("\"asked\": 6, \"tolerance\": 0.01, \"toleranceBelow\": 0.01, "
                              "\"x\": 100, \"y\": -50.5"),
              std::string::npos)
        << json.str();
}

}  // namespace
}  // namespace tesmara
