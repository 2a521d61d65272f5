/*
 * Tests the hole-list text format: holeListText writes the holes of a MultiHole, and readHoleList
 * gives back either the holes or one HoleListFault with a line and an error. As the checks show, a
 * file is the line "tesmara-hole-list 1", a tab-separated line of field names, one escaped line
 * per hole and "\end N". kMulti is built from kBlock and kBody; makeHole builds holes on its
 * layout, and textsOf reduces holes to per-field texts for comparison. read() turns any fault into
 * a test failure showing its English text.
 */
#include "holes/hole_list_file.hpp"

#include <gtest/gtest.h>

#include "operations/multi/multi_hole.hpp"

namespace tesmara {
namespace {

// Only the field pieces name hole fields; the literal pieces are text around them.
constexpr Piece kBlock[] = {lit("{&}#30="),  field("coordX"), lit("{&}#31="),
                            field("coordY"), lit("{&}M98 P"), field("subprogramNumber")};
constexpr Piece kBody[] = {lit("{&}G52 X#30 Y#31{&}G0 Z")};
const MultiHole kMulti{kBlock, kBody, "标签12"};

Hole makeHole(std::string_view x, std::string_view y, std::string_view p) {
    // The layout's names are sorted: coordX, coordY, subprogramNumber.
    return Hole(holeLayout(kMulti), {x, y, p});
}

std::vector<FieldValues> textsOf(const std::vector<Hole>& holes) {
    std::vector<FieldValues> texts;
    for (const Hole& h : holes) {
        texts.push_back(h.texts());
    }
    return texts;
}

// On a fault it records a failure and returns no holes, so the caller's comparison still runs and
// fails visibly.
std::vector<Hole> read(std::string_view text) {
    auto result = readHoleList(kMulti, text);
    if (const auto* fault = std::get_if<HoleListFault>(&result)) {
        ADD_FAILURE() << holeListFaultText(*fault, Language::English);
        return {};
    }
    return std::get<std::vector<Hole>>(std::move(result));
}

// Whatever the operator can type comes back as it was, one text per field.
TEST(HoleListFile, AwkwardTextsComeBackAsTheyWere) {
    // Tabs, backslashes, line breaks, CR, non-ASCII, 100,000 characters and empty texts are all
    // escaped within one line each. The count 8 is the version line, the names line, five holes
    // and the end line.
    const std::string longText(100000, '9');
    const std::vector<Hole> holes = {
        makeHole("1\t2", "a\\b", "\\t"),
        makeHole("line\nbreak", "cr\rlf\r\n", ""),
        makeHole("孔位 Ø20", "", "\\end 1"),
        makeHole(longText, "\\", "\\\\n"),
        makeHole("", "", ""),
    };
    const std::string text = holeListText(kMulti, holes);
    EXPECT_TRUE(text.starts_with("tesmara-hole-list 1\ncoordX\tcoordY\tsubprogramNumber\n"));
    EXPECT_TRUE(text.ends_with("\n\\end 5\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8) << "one line per hole";
    EXPECT_EQ(textsOf(read(text)), textsOf(holes));
    // No holes writes "\end 0" and reads back as an empty list.
    EXPECT_TRUE(read(holeListText(kMulti, {})).empty());
}

// A later window reads an older file and an older one a later file: by name,
// a missing field empty, a column it no longer has passed over. A file saved
// by a Windows editor (CRLF) reads the same.
TEST(HoleListFile, ReadsColumnsByName) {
    // The names line puts subprogramNumber first, yet the texts come back in the layout's own
    // order: oldDepth is dropped and the absent coordY is "".
    const std::vector<Hole> holes = read(
        "tesmara-hole-list 1\r\n"
        "subprogramNumber\toldDepth\tcoordX\r\n"
        "8000\t5\t10.5\r\n"
        "8001\t6\t-3\r\n"
        "\\end 2\r\n");
    const std::vector<FieldValues> expected = {
        {{"coordX", "10.5"}, {"coordY", ""}, {"subprogramNumber", "8000"}},
        {{"coordX", "-3"}, {"coordY", ""}, {"subprogramNumber", "8001"}},
    };
    EXPECT_EQ(textsOf(holes), expected);
}

// A damaged file is refused whole, with the line and the reason.
TEST(HoleListFile, DamagedFilesAreRefusedWithLineAndReason) {
    const std::string head = "tesmara-hole-list 1\ncoordX\tcoordY\tsubprogramNumber\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
        HoleListError error;
        const char* chinese;
    };
    const Case cases[] = {
        {"empty", "", 1, HoleListError::Empty, "第 1 行：文件是空的"},
        {"another file", "X,Y\n1,2\n", 1, HoleListError::NotHoleList,
         "第 1 行：不是孔表文件（第一行不对）"},
        {"a bad version", "tesmara-hole-list x\n", 1, HoleListError::NotHoleList, nullptr},
        {"a newer version", "tesmara-hole-list 2\nz\n", 1, HoleListError::NewerVersion,
         "第 1 行：文件是第 2 版格式，由更新的程序写成"},
        {"the first line only", "tesmara-hole-list 1\n", 1, HoleListError::Truncated, nullptr},
        {"a name twice", "tesmara-hole-list 1\ncoordX\tcoordX\n\\end 0\n", 2,
         HoleListError::RepeatedName, "第 2 行：字段“coordX”重复"},
        {"too few texts", head + "1\t2\t3\n1\t2\n\\end 2\n", 4, HoleListError::WrongTextCount,
         "第 4 行：有 2 项，字段名行为 3 项"},
        {"too many texts", head + "1\t2\t3\t4\n\\end 1\n", 3, HoleListError::WrongTextCount,
         nullptr},
        {"a bad escape", head + "1\\q\t2\t3\n\\end 1\n", 3, HoleListError::BadEscape,
         "第 3 行：“\\q”不是本格式的转义：文件已损坏"},
        {"a backslash at the end", head + "1\t2\t3\\\n\\end 1\n", 3, HoleListError::BadEscape,
         nullptr},
        {"cut in a line", head + "1\t2\t3\n4\t5", 4, HoleListError::Truncated,
         "第 4 行：文件在此处结束，没有结尾行：文件不完整"},
        {"cut between lines", head + "1\t2\t3\n4\t5\t6\n", 4, HoleListError::Truncated, nullptr},
        {"cut in the end line", head + "1\t2\t3\n\\end 1", 4, HoleListError::Truncated, nullptr},
        {"lines lost", head + "1\t2\t3\n\\end 3\n", 4, HoleListError::CountMismatch,
         "第 4 行：结尾行写的是 3 个孔，文件里有 1 个：文件已损坏"},
        {"lines after the end", head + "\\end 0\n1\t2\t3\n", 4, HoleListError::ExtraLines, nullptr},
        {"not UTF-8 (GBK)", head + "1\t\xbf\xd7\t3\n\\end 1\n", 3, HoleListError::NotUtf8,
         "第 3 行：有不是 UTF-8 文字的字节：文件已损坏"},
        {"not UTF-8 in the names", "tesmara-hole-list 1\n\xff\n\\end 0\n", 2,
         HoleListError::NotUtf8, nullptr},
    };
    for (const Case& c : cases) {
        const auto result = readHoleList(kMulti, c.text);
        const auto* fault = std::get_if<HoleListFault>(&result);
        ASSERT_NE(fault, nullptr) << c.what;
        EXPECT_EQ(fault->line, c.line) << c.what;
        EXPECT_EQ(fault->error, c.error) << c.what;
        // Wording is checked only where a case gives it; nullptr checks the line and error alone.
        if (c.chinese != nullptr) {
            EXPECT_EQ(holeListFaultText(*fault, Language::Chinese), c.chinese) << c.what;
        }
    }
}

TEST(HoleListFile, EveryErrorIsWordedInBothLanguages) {
    // Casting each index to HoleListError takes the error values to run from 0 below
    // kHoleListErrorCount. Both languages' templates must hold as many placeholders as the error
    // passes.
    for (int i = 0; i < kHoleListErrorCount; ++i) {
        const auto error = static_cast<HoleListError>(i);
        for (const Language language : {Language::English, Language::Chinese}) {
            EXPECT_TRUE(placeholdersMatch(holeListErrorTemplate(error, language),
                                          holeListErrorArgCount(error)))
                << i;
        }
    }
}

}  // namespace
}  // namespace tesmara
