// Our DXF reader: what it takes (circles, full arcs, placed blocks, units),
// and damaged or hostile drawings, which give an error naming the line and
// never a wrong or partial reading, a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "holes/dxf_circles.hpp"

namespace tesmara {
namespace {

// Builds a CIRCLE as group-code and value line pairs: layer 8 set to "0", then `extra` pairs (such
// as 67 for paper space or 210/220/230 for the extrusion) ahead of centre 10/20 and radius 40.
std::string circle(const std::string& x, const std::string& y, const std::string& r,
                   const std::string& extra = "") {
    return "0\nCIRCLE\n8\n0\n" + extra + "10\n" + x + "\n20\n" + y + "\n40\n" + r + "\n";
}

// ARC with centre, radius and start and end angles 50/51 in degrees; unlike circle() it writes no
// layer.
std::string arc(const std::string& x, const std::string& y, const std::string& r,
                const std::string& from, const std::string& to) {
    return "0\nARC\n10\n" + x + "\n20\n" + y + "\n40\n" + r + "\n50\n" + from + "\n51\n" + to +
           "\n";
}

// INSERT placing block `name` at 10/20. `extra` comes after the point and may give scales 41/42,
// rotation 50, column and row counts 70/71 and their spacings 44/45.
std::string insert(const std::string& name, const std::string& x, const std::string& y,
                   const std::string& extra = "") {
    return "0\nINSERT\n2\n" + name + "\n10\n" + x + "\n20\n" + y + "\n" + extra;
}

// A BLOCK definition: its name, its base point (the origin unless given), its content, then
// ENDBLK.
std::string block(const std::string& name, const std::string& content,
                  const std::string& base = "10\n0\n20\n0\n") {
    return "0\nBLOCK\n2\n" + name + "\n" + base + content + "0\nENDBLK\n";
}

// Wraps entities in HEADER, BLOCKS and ENTITIES sections ending with EOF; the header slot carries
// variables such as $INSUNITS.
std::string drawing(const std::string& entities, const std::string& blocks = "",
                    const std::string& header = "") {
    return "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

struct Expected {
    double x;
    double y;
    double diameter;
};

// Compares the count first, then each circle in order within 1e-9, so the reader's output order is
// part of what is checked.
void expectCircles(const DxfCircles& read, const std::vector<Expected>& expected) {
    ASSERT_EQ(read.circles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(read.circles[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(read.circles[i].y, expected[i].y, 1e-9) << i;
        EXPECT_NEAR(read.circles[i].diameter, expected[i].diameter, 1e-9) << i;
    }
}

// What is a hole and where it lies, in mm.
TEST(DxfReader, TakesCirclesArcsAndPlacedBlocksInMillimetres) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> circles;
        std::string note;  // the unit converted from
    };
    // Block H holds circles at (1,0) radius 0.5 and (0,2) radius 1. Unplaced, it must give
    // nothing; placed, it gives these moved.
    const std::string holes = block("H", circle("1", "0", "0.5") + circle("0", "2", "1"));
    // Worked case "scaled and turned": scale 2 makes (1,0) into (2,0), rotating 90° gives (0,2),
    // and adding the insert point (100,50) gives (100,52) with diameter 1·2 = 2. Likewise (0,2)
    // becomes (-4,0) and then (96,50), diameter 4. Arcs from 0 to 360 and from 90 to 90 count as
    // full circles; 0 to 180 does not.
    const Case cases[] = {
        {"circle and full arcs; a part arc is no hole",
         drawing(circle("10", "20", "5") + arc("1", "2", "3", "0", "360") +
                 arc("4", "5", "1", "90", "90") + arc("7", "8", "1", "0", "180")),
         {{10, 20, 10}, {1, 2, 6}, {4, 5, 2}},
         ""},
        {"paper space left out",
         drawing(circle("1", "1", "1", "67\n1\n") + circle("2", "2", "1")),
         {{2, 2, 2}},
         ""},
        {"a block's own drawing is not placed", drawing("", holes), {}, ""},
        {"placed at a point",
         drawing(insert("H", "100", "50"), holes),
         {{101, 50, 1}, {100, 52, 2}},
         ""},
        {"scaled and turned",
         drawing(insert("H", "100", "50", "41\n2\n42\n2\n50\n90\n"), holes),
         {{100, 52, 2}, {96, 50, 4}},
         ""},
        {"mirrored by a negative scale",
         drawing(insert("H", "0", "0", "41\n-1\n"), holes),
         {{-1, 0, 1}, {0, 2, 2}},
         ""},
        {"base point",
         drawing(insert("B", "5", "5"), block("B", circle("3", "3", "1"), "10\n2\n20\n2\n")),
         {{6, 6, 2}},
         ""},
        {"rows and columns",
         drawing(insert("B", "0", "0", "70\n2\n71\n2\n44\n10\n45\n20\n"),
                 block("B", circle("0", "0", "1"))),
         {{0, 0, 2}, {10, 0, 2}, {0, 20, 2}, {10, 20, 2}},
         ""},
        {"a block within a block",
         drawing(insert("Outer", "100", "0"),
                 holes + block("Outer", insert("H", "0", "10", "41\n3\n42\n3\n"))),
         {{103, 10, 3}, {100, 16, 6}},
         ""},
        {"inches",
         drawing(circle("1", "2", "0.25"), "", "9\n$INSUNITS\n70\n1\n"),
         {{25.4, 50.8, 12.7}},
         "in"},
        {"metres",
         drawing(circle("0.1", "0", "0.005"), "", "9\n$INSUNITS\n70\n6\n"),
         {{100, 0, 10}},
         "m"},
        {"extrusion along Z, written out",
         drawing(circle("3", "4", "1", "210\n0\n220\n0\n230\n2\n")),
         {{3, 4, 2}},
         ""},
        {"seen from below: X mirrored",
         drawing(circle("3", "4", "1", "210\n0\n220\n0\n230\n-1\n")),
         {{-3, 4, 2}},
         ""},
        {"millimetres say nothing",
         drawing(circle("1", "2", "3"), "", "9\n$INSUNITS\n70\n4\n"),
         {{1, 2, 6}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfCircles read = readDxfCircles(c.text);
        // gtest evaluates the streamed line only when the check fails, which is exactly when
        // problems has a first element.
        EXPECT_TRUE(read.problems.empty()) << read.problems.front().line;
        expectCircles(read, c.circles);
        // A converted drawing gives exactly one note naming the source unit; millimetres give
        // none.
        ASSERT_EQ(read.notes.size(), c.note.empty() ? 0u : 1u);
        if (!c.note.empty()) {
            EXPECT_EQ(read.notes[0].error, ImportError::UnitsConverted);
            EXPECT_EQ(read.notes[0].detail, c.note);
        }
    }
}

// The line holding `text` alone; with none, the file's last line.
int lineOf(const std::string& file, const std::string& text) {
    // Finds `text` as a whole line and counts the newlines before it. For "a\nb\n" and "b", find
    // gives 1, at is 2, one newline lies before it, so the result is 2. With empty text, at is the
    // last byte, giving the file's last line.
    const std::size_t at = text.empty() ? file.size() - 1 : file.find("\n" + text + "\n") + 1;
    return 1 +
           static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n'));
}

// Damage to the file's structure gives no circles at all, only the problem
// with its line; damage to one circle or placement leaves the others.
TEST(DxfReader, DamageIsToldWithItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string at;  // the line told holds this; "": the last line
        ImportError error;
        std::string detail;
        std::size_t circlesKept;
    };
    const std::string three = circle("1", "1", "1") + circle("2", "2", "1") + circle("3", "3", "1");
    const std::string whole = drawing(three);
    // Three bytes: '2', NUL, '0'. The literal is split so "\0" cannot join the next digit into one
    // octal escape, and the length keeps the NUL from ending the string.
    const std::string nul(
        "2\0"
        "0",
        3);
    // "cut short" ends at the third circle's Y code; "bad number" writes the letter O in "2O" and
    // keeps the second circle. "unequal scales" is reported at the CIRCLE inside the block,
    // because a 2 by 1 scale would turn it into an ellipse.
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.find("20\n3\n")), "", ImportError::Truncated, "", 0},
        {"cut between a code and its value", whole.substr(0, whole.find("\n3\n40") + 1), "",
         ImportError::Truncated, "", 0},
        {"no EOF", whole.substr(0, whole.find("0\nEOF")), "", ImportError::Truncated, "", 0},
        {"NUL in a value", drawing(circle("1", nul, "1")), nul, ImportError::NulInFile, "", 0},
        {"a code that is no number", drawing("0\nCIRCLE\nten\n1\n"), "ten",
         ImportError::BadGroupCode, "ten", 0},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\n", "AutoCAD Binary DXF\r",
         ImportError::BinaryDxf, "", 0},
        {"bad number", drawing(circle("1", "2O", "1") + circle("5", "5", "1")), "2O",
         ImportError::NotANumber, "2O", 1},
        {"number beyond any drawing", drawing(circle("1e300", "2", "1")), "1e300",
         ImportError::OutOfRange, "1e300", 0},
        {"number beyond a double", drawing(circle("1", "1e999", "1")), "1e999",
         ImportError::OutOfRange, "1e999", 0},
        {"circle in a tilted plane",
         drawing(circle("1", "2", "1", "210\n0\n220\n0.7071\n230\n0.7071\n") +
                 circle("5", "5", "1")),
         "CIRCLE", ImportError::TiltedCircle, "CIRCLE (0, 0.7071, 0.7071)", 1},
        {"block placed in a tilted plane",
         drawing(insert("B", "0", "0", "210\n1\n220\n0\n230\n0\n"),
                 block("B", circle("0", "0", "1"))),
         "INSERT", ImportError::TiltedCircle, "INSERT (1, 0, 0)", 0},
        {"units we cannot convert", drawing(three, "", "9\n$INSUNITS\n70\n3\n"), "3",
         ImportError::UnknownUnits, "3", 0},
        {"block not defined", drawing(insert("Nowhere", "0", "0") + circle("1", "1", "1")),
         "INSERT", ImportError::MissingBlock, "Nowhere", 1},
        {"block in itself",
         drawing(insert("Loop", "0", "0", "8\nouter\n"), block("Loop", insert("Loop", "1", "0"))),
         "INSERT", ImportError::BlockNesting, "Loop", 0},
        {"unequal scales",
         drawing(insert("B", "0", "0", "41\n2\n42\n1\n"), block("B", circle("0", "0", "1"))),
         "CIRCLE", ImportError::UnevenScale, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfCircles read = readDxfCircles(c.text);
        ASSERT_FALSE(read.problems.empty());
        // Prepending "\n" lets lineOf match text on the file's first line too, and the -1 takes
        // back the line that newline adds. For the binary case: found at 0, at is 1, lineOf gives
        // 2, and the expected line is 1.
        EXPECT_EQ(read.problems[0].line, lineOf("\n" + c.text, c.at) - 1);
        EXPECT_EQ(read.problems[0].error, c.error);
        EXPECT_EQ(read.problems[0].detail, c.detail);
        // Damage to the structure keeps no circle; damage to one entity keeps the others.
        EXPECT_EQ(read.circles.size(), c.circlesKept);
    }
}

// Drawings built to make a reader crash, hang or take all memory: what we
// do not take is never looked at, and placements that multiply stop.
TEST(DxfReader, HostileDrawingsStayBounded) {
    // L0 holds one circle, and each level above places the one below in a 100 by 100 array at
    // spacing 1. Each level multiplies the count by 10,000, so placing L8 once would mean 10^32
    // circles; reading must stop with one TooManyCircles.
    std::string bomb = block("L0", circle("0", "0", "1"));
    for (int level = 1; level <= 8; ++level) {
        const std::string inner = "L" + std::to_string(level - 1);
        bomb += block("L" + std::to_string(level),
                      insert(inner, "0", "0", "70\n100\n71\n100\n44\n1\n45\n1\n"));
    }
    const DxfCircles multiplied = readDxfCircles(drawing(insert("L8", "0", "0"), bomb));
    ASSERT_EQ(multiplied.problems.size(), 1u);
    EXPECT_EQ(multiplied.problems[0].error, ImportError::TooManyCircles);
    EXPECT_LE(multiplied.circles.size(), 100'000u);

    // Builds 100,001 circles, one over the limit: exactly 100,000 are kept, along with one
    // problem.
    std::string crowded;
    for (int i = 0; i <= 100'000; ++i) {
        crowded += circle("1", "1", "1");
    }
    const DxfCircles capped = readDxfCircles(drawing(crowded));
    ASSERT_EQ(capped.problems.size(), 1u);
    EXPECT_EQ(capped.problems[0].error, ImportError::TooManyCircles);
    EXPECT_EQ(capped.circles.size(), 100'000u);

    // Entities the reader does not take, carrying counts and values that would be huge, negative
    // or not numbers if parsed; they must pass without any problem.
    const std::string ignored =
        "0\nLWPOLYLINE\n90\n2147483647\n10\nx\n0\nSPLINE\n71\n-5\n72\n99999999\n40\nnan\n";
    const DxfCircles passed = readDxfCircles(drawing(ignored + circle("1", "1", "1")));
    EXPECT_TRUE(passed.problems.empty());
    EXPECT_EQ(passed.circles.size(), 1u);

    // A single 1,048,576-byte line of '7' with no newline, read where a group code is expected,
    // must be refused as BadGroupCode.
    const std::string oneLine(1 << 20, '7');
    EXPECT_EQ(readDxfCircles(oneLine).problems.at(0).error, ImportError::BadGroupCode);
}

TEST(DxfReader, CancelledReadingGivesNothing) {
    std::string many;
    for (int i = 0; i < 50'000; ++i) {
        many += circle(std::to_string(i), "0", "1");
    }
    // Cancellation is set before reading starts, so the result holds neither circles nor problems.
    // The uncancelled read below returns all 50,000, showing that the cancel flag alone empties
    // the first result.
    const std::atomic<bool> cancel{true};
    const DxfCircles read = readDxfCircles(drawing(many), &cancel);
    EXPECT_TRUE(read.circles.empty());
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(readDxfCircles(drawing(many)).circles.size(), 50'000u);
}

}  // namespace
}  // namespace tesmara
