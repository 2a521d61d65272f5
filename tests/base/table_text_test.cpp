// Table cells, trimming and JSON strings, written once for every reader and report.
#include "base/table_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesmara {
namespace {

TEST(TableText, CellsAreTrimmedAndUnquoted) {
    EXPECT_EQ(trimmed(" \t3,10 \r\n"), "3,10");
    EXPECT_EQ(trimmed(" \t\r\n"), "");
    const std::vector<std::string_view> cells = tableCells(" 3; \"10,5\" \t,,x\t\"\"", ",;\t");
    EXPECT_EQ(cells, (std::vector<std::string_view>{"3", "\"10", "5\"", "", "", "x", ""}))
        << "split at every separator, even inside quotes; quotes around a whole cell go";
    EXPECT_EQ(tableCells("", ","), std::vector<std::string_view>{""});
}

// Every JSON report is valid JSON whatever the program holds.
TEST(TableText, JsonStringsEscapeControlsAndReplaceWhatIsNoUtf8) {
    const struct {
        std::string_view text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\x1b[2J", "\"\\u000a\\u001b[2J\""},
        {"孔 \xE2\x80\xA8", "\"孔 \xE2\x80\xA8\""},
        {"\xB5\xB6(GBK)", "\"\\ufffd\\ufffd(GBK)\""},
        {"cut \xE4\xB8", "\"cut \\ufffd\\ufffd\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << c.text;
    }
}

}  // namespace
}  // namespace tesmara
