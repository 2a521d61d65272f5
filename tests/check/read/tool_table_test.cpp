// The tool table as CSV: what is read, what is refused and on which line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/read/tool_table.hpp"

namespace tesmara::check {
namespace {

TEST(ToolTable, RegistersTakeTheRadiusOfTheirTool) {
    const ToolTableRead read =
        parseToolTable("\xEF\xBB\xBFtool,diameter,radius_register\r\n3,10,\r\n\r\n5, 6.35 ,23\n");
    ASSERT_EQ(read.error(), "");
    EXPECT_EQ(read.table.diameter(3), 10.0);
    EXPECT_EQ(read.table.radius(3), 5.0);
    EXPECT_EQ(read.table.diameter(5), 6.35);
    EXPECT_EQ(read.table.radius(23), 3.175);
    EXPECT_EQ(read.table.radius(5), std::nullopt) << "tool 5 keeps its radius in D23";
    EXPECT_EQ(read.table.diameter(4), std::nullopt);
    EXPECT_EQ(read.table.radius(0), 0.0) << "D0 cancels the offset";
}

TEST(ToolTable, WrittenTableReadsBackTheSame) {
    const ToolTable table{{{3, 10.0, 0}, {5, 6.35, 23}}};
    const ToolTableRead read = parseToolTable(toolTableCsv(table));
    ASSERT_EQ(read.error(), "");
    ASSERT_EQ(read.table.tools.size(), 2u);
    EXPECT_EQ(read.table.tools[1].tool, 5);
    EXPECT_EQ(read.table.tools[1].diameter, 6.35);
    EXPECT_EQ(read.table.tools[1].radiusRegister, 23);
}

TEST(ToolTable, ShapeColumnsAreOptionalInAnyOrderAndReadBack) {
    const ToolTableRead read = parseToolTable(
        "tool,diameter,holder_diameter,corner_radius,stick_out,flute_length\n"
        "3,10,32,1,40,25\n4,8,,4,,\n");
    ASSERT_EQ(read.error(), "");
    const ToolEntry& bull = read.table.tools[0];
    EXPECT_EQ(bull.cornerRadius, 1.0);
    EXPECT_EQ(bull.fluteLength, 25.0);
    EXPECT_EQ(bull.stickOut, 40.0);
    EXPECT_EQ(bull.holderDiameter, 32.0);
    EXPECT_EQ(read.table.tools[1].cornerRadius, 4.0) << "a ball: half the diameter";
    EXPECT_EQ(read.table.tools[1].fluteLength, std::nullopt) << "empty: not known";
    const ToolTableRead back = parseToolTable(toolTableCsv(read.table));
    ASSERT_EQ(back.error(), "");
    EXPECT_EQ(back.table.tools[0].holderDiameter, 32.0);
    EXPECT_EQ(back.table.tools[1].cornerRadius, 4.0);
    EXPECT_EQ(toolTableCsv(ToolTable{{{3, 10.0, 0}}}), "tool,diameter,radius_register\n3,10,\n")
        << "a table without shapes is written as older versions read it";
}

TEST(ToolTable, TypedZeroStaysZeroAndEmptyStaysEmpty) {
    const ToolTableRead read = parseToolTable(
        "tool,diameter,radius_register,corner_radius,flute_length,stick_out,"
        "holder_diameter\n3,10,,0,,0,\n");
    ASSERT_EQ(read.error(), "");
    EXPECT_EQ(read.table.tools[0].cornerRadius, 0.0) << "0: a flat end, not unknown";
    EXPECT_EQ(read.table.tools[0].stickOut, 0.0);
    EXPECT_EQ(read.table.tools[0].fluteLength, std::nullopt);
    EXPECT_EQ(toolTableCsv(read.table),
              "tool,diameter,radius_register,corner_radius,flute_length,stick_out,"
              "holder_diameter\n3,10,,0,,0,\n");
}

// A drill's point angle, a tap's pitch and hand: read in any order, written
// back only where a tool has one, so an older table is written as before.
TEST(ToolTable, HoleToolColumnsReadBackAndLeaveOlderTablesAsTheyWere) {
    const ToolTableRead read = parseToolTable(
        "tool,diameter,hand,pitch,point_angle\n5,6.8,,,118\n6,8,R,1.25,\n7,10,l,1.5,\n8,3,右,,\n");
    ASSERT_EQ(read.error(), "");
    const std::vector<ToolEntry>& t = read.table.tools;
    EXPECT_EQ(t[0].pointAngle, 118.0);
    EXPECT_EQ(t[0].pitch, std::nullopt);
    EXPECT_EQ(t[0].hand, std::nullopt);
    EXPECT_EQ(t[1].pitch, 1.25);
    EXPECT_EQ(t[1].hand, ThreadHand::Right);
    EXPECT_EQ(t[2].hand, ThreadHand::Left);
    EXPECT_EQ(t[3].hand, ThreadHand::Right);
    EXPECT_EQ(toolTableCsv(read.table),
              "tool,diameter,radius_register,corner_radius,flute_length,stick_out,"
              "holder_diameter,point_angle,pitch,hand\n5,6.8,,,,,,118,,\n6,8,,,,,,,1.25,R\n"
              "7,10,,,,,,,1.5,L\n8,3,,,,,,,,R\n");
    const ToolTableRead back = parseToolTable(toolTableCsv(read.table));
    ASSERT_EQ(back.error(), "");
    EXPECT_EQ(back.table.tools[2].pitch, 1.5);
    EXPECT_EQ(back.table.tools[2].hand, ThreadHand::Left);
    const char* older =
        "tool,diameter,radius_register,corner_radius,flute_length,stick_out,"
        "holder_diameter\n3,10,,1,25,40,32\n";
    EXPECT_EQ(toolTableCsv(parseToolTable(older).table), older);
}

struct BadCase {
    const char* csv;
    const char* error;  // the start of the message, which names the line
};

TEST(ToolTable, RefusesWhatItCannotReadNamingTheLine) {
    const BadCase cases[] = {
        {"", "line 1: the header tool,diameter is missing"},
        {"tool;diameter\n3;10\n", "line 1: the header must be"},
        {"tool,diameter\n3,10\nx,10\n", "line 3: tool 'x' is not a tool number"},
        {"tool,diameter\n0,10\n", "line 2: tool '0'"},
        {"tool,diameter\n3,0\n", "line 2: diameter '0' is not a length above 0"},
        {"tool,diameter\n3,10mm\n", "line 2: diameter '10mm'"},
        {"tool,diameter\n3,10,23\n", "line 2: has 3 cells, the header 2"},
        {"tool,diameter,radius_register\n3,10,D3\n", "line 2: radius_register 'D3'"},
        {"tool,diameter\n3,10\n\n3,12\n", "line 4: tool 3 is listed twice"},
        {"tool,diameter,radius_register\n3,10\n", "line 2: has 2 cells"},
        {"tool,diameter,radius_register\n3,10,7\n7,8,\n", "line 3: D7 already holds the radius"},
        {"tool,diameter,shank\n", "line 1: column 'shank' is none of"},
        {"tool,diameter,stick_out,stick_out\n", "line 1: column 'stick_out'"},
        {"tool,diameter,flute_length\n3,10,-1\n", "line 2: flute_length '-1' is not a length"},
        {"tool,diameter,corner_radius\n3,10,6\n", "line 2: corner_radius '6' is larger"},
        {"tool,diameter,point_angle\n3,10,180\n", "line 2: point_angle '180' is not an angle"},
        {"tool,diameter,point_angle\n3,10,0\n", "line 2: point_angle '0' is not an angle"},
        {"tool,diameter,pitch\n3,10,0\n", "line 2: pitch '0' is not a length above 0"},
        {"tool,diameter,hand\n3,10,RH\n", "line 2: hand 'RH' is none of R (right) and L"},
        // A cell is echoed with its control characters escaped, never raw.
        {"tool,diameter\n3,\x1b[2J\n", "line 2: diameter '\\x1B[2J' is not"},
        {"tool,diameter,\x1b]0;x\a\n", "line 1: column '\\x1B]0;x\\x07' is none of"},
        // A long cell is quoted as its start.
        {"tool,diameter\n3,12345678901234567890123456789012345678901234567890x\n",
         "line 2: diameter '123456789012345678901234567890123456789012345678…' is not"},
        {"tool;\x1b[2J\n",
         "line 1: the header must be tool,diameter or "
         "tool,diameter,radius_register, not 'tool;\\x1B[2J'"},
    };
    for (const BadCase& c : cases) {
        const ToolTableRead read = parseToolTable(c.csv);
        EXPECT_TRUE(read.error().starts_with(c.error)) << c.csv << "\ngave: " << read.error();
    }
}

}  // namespace
}  // namespace tesmara::check
