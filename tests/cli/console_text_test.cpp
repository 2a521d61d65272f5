// Text for a Windows console: whatever way the UTF-8 is cut into writes, the
// console gets the same whole characters, and bytes that are no character show
// as U+FFFD without taking the text after them.
#include "cli/console_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tesmara::cli {
namespace {

std::u16string throughConsole(std::string_view bytes, std::size_t piece) {
    std::u16string shown;
    {
        ConsoleText console([&](std::u16string_view text) { shown += text; });
        std::ostream stream(&console);
        for (std::size_t i = 0; i < bytes.size(); i += piece) {
            stream << bytes.substr(i, piece) << std::flush;
        }
    }
    return shown;
}

TEST(ConsoleText, WholeCharactersWhereverTheWritesCut) {
    const std::string_view text = "加工时间：约 5 秒\n\xF0\x9F\x94\xA9 Ø20 \xE2\x9C\x94";
    const std::u16string expected = u"加工时间：约 5 秒\n\U0001F529 Ø20 ✔";
    for (std::size_t piece = 1; piece <= text.size(); ++piece) {
        EXPECT_EQ(throughConsole(text, piece), expected)
            << "written " << piece << " bytes at a time";
    }
}

TEST(ConsoleText, BytesThatAreNoCharacterShowAsReplacement) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {"code page 936 bytes", "\xD6\xD0\xCE\xC4 ok", u"\uFFFD\uFFFD\uFFFD\uFFFD ok"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"cut before a letter",
         "\xE5\x8A"
         "b",
         u"\uFFFD\uFFFDb"},
        {"cut at the very end", "end \xE5\x8A", u"end \uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF/", u"\uFFFD\uFFFD/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(throughConsole(c.bytes, 1), c.shown) << c.name;
        EXPECT_EQ(throughConsole(c.bytes, c.bytes.size()), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace tesmara::cli
