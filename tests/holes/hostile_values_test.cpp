// Values from hole files that no hole can have, and file text with control
// characters: refused with their line, shown escaped.
#include <gtest/gtest.h>

#include <string>

#include "app/import_problem_text.hpp"
#include "holes/hole_csv.hpp"
#include "holes/hole_files.hpp"
#include "operations/catalog.hpp"

namespace tesmara {
namespace {

TEST(HostileValues, CoordinatesBeyondAMillionAreRefusedWithTheirLine) {
    struct Case {
        const char* row;
        bool taken;
    };
    const Case cases[] = {
        {"1000000,2", true}, {"-1000000,-1000000", true}, {"1000000.001,2", false},
        {"2,-1e7", false},   {"1e306,2", false},          {"1e308,1e308", false},
        {"1,1e-300", true},  {"1e999,2", false},          {"2,-1e999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const HoleImport read = readHoleCsv(std::string("X,Y\n") + c.row + "\n", kMultiHole);
        EXPECT_EQ(read.points.size(), c.taken ? 1u : 0u);
        if (!c.taken) {
            ASSERT_EQ(read.problems.size(), 1u);
            EXPECT_EQ(read.problems[0].line, 2);
            EXPECT_EQ(read.problems[0].error, ImportError::OutOfRange);
            EXPECT_NE(importProblemReason(read.problems[0], Language::English).find("beyond"),
                      std::string::npos);
        }
    }
    DxfCircles far{{{2e6, 0.0, 10.0, 17}, {5.0, 5.0, 10.0, 25}}, {}, {}};
    const HoleImport drawing = dxfHoles(far, std::nullopt);
    ASSERT_EQ(drawing.points.size(), 1u);
    ASSERT_EQ(drawing.problems.size(), 1u);
    EXPECT_EQ(drawing.problems[0].line, 17);
    EXPECT_EQ(drawing.problems[0].error, ImportError::OutOfRange);
    // Told with a few digits, never hundreds.
    const DxfCircles farther{{{-1e308, 0.0, 10.0, 3}}, {}, {}};
    EXPECT_EQ(importProblemReason(dxfHoles(farther, std::nullopt).problems[0], Language::English),
              "'-1e+308' is beyond ±1000000");
    const DxfCircles near{{{5.0, 5.0, 10.0, 25}}, {}, {}};
    // The requested diameter itself is checked: 1e308 is refused, with its detail written short as
    // "1e+308".
    EXPECT_EQ(dxfHoles(near, 1e308).problems.at(0).detail, "1e+308");
}

// A list that gives no hole is an error, never a program with no hole.
TEST(HostileValues, FileWithoutHolesIsAnError) {
    for (const char* text : {"X,Y\n", "\n\n  \n", "X,Y\n# only a comment\n", ""}) {
        SCOPED_TRACE(text);
        const HoleImport read = readHoleCsv(text, kMultiHole);
        EXPECT_TRUE(read.points.empty());
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_EQ(read.problems[0].error, ImportError::NoHoles);
        EXPECT_EQ(read.problems[0].line, 0);
    }
}

TEST(HostileValues, ControlCharactersFromFilesAreShownEscaped) {
    // The unknown header cell carries ESC and BEL; both languages must show it escaped with no raw
    // ESC byte.
    const HoleImport read = readHoleCsv("X,Y,\x1b[2J\x07name\n1,2\n", kMultiHole);
    ASSERT_EQ(read.problems.size(), 1u);
    for (const Language language : {Language::English, Language::Chinese}) {
        const std::string shown = importProblemReason(read.problems[0], language);
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
        EXPECT_NE(shown.find("\\x1B[2J\\x07name"), std::string::npos) << shown;
    }
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"G0 X1.\tY2.\r", "G0 X1.\\x09Y2.\\x0D"},
        {"孔直径", "孔直径"},
        {"a.csv\n:2: all holes OK", "a.csv\\x0A:2: all holes OK"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
        {"\x7f", "\\x7F"},
        {"CSI \xc2\x9b"
         "2J, NEL \xc2\x85",
         "CSI \\u009B2J, NEL \\u0085"},
        {"\xc2\xa0é", "\xc2\xa0é"},  // no-break space and letters stay
        {"\x9b"
         "2J \xff\xc3",
         "\\x9B2J \\xFF\\xC3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownText(c.text), c.shown);
    }
    // The limit counts characters, not bytes (孔直径 is three characters in nine bytes), and "…" is
    // added only when something is cut; the trailing newline is what gets cut in the second case.
    EXPECT_EQ(shownPiece(std::string(100, 'x'), 8), "xxxxxxxx…");
    EXPECT_EQ(shownPiece("孔直径\n", 3), "孔直径…");
    EXPECT_EQ(shownPiece("孔直径", 3), "孔直径");
}

}  // namespace
}  // namespace tesmara
