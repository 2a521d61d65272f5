#include "base/utf8.hpp"

#include <gtest/gtest.h>

namespace tesmara {
namespace {

TEST(Utf8, WellFormedCharactersAreDecodedAndAllElseIsNone) {
    const struct {
        std::string_view bytes;
        char32_t code;
        std::size_t length;
    } cases[] = {
        {"G", U'G', 1},
        {"\xC3\xA9", U'é', 2},
        {"\xEF\xBC\x9B", U'；', 3},  // full-width semicolon, as input methods type it
        {"\xF0\x9F\x94\xA9", 0x1F529, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\x80", 0, 0},              // a continuation byte alone
        {"\xC0\xAF", 0, 0},          // overlong '/'
        {"\xE0\x80\xAF", 0, 0},      // overlong in three bytes
        {"\xF0\x80\x80\xAF", 0, 0},  // overlong in four bytes
        {"\xED\xA0\x80", 0, 0},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0, 0},
        {"\xE4\xB8", 0, 0},   // cut at the end of the text
        {"\xE4(\xAD", 0, 0},  // cut by an ASCII character
        {"\xB5\xB6", 0, 0},   // another code page's bytes (GBK)
    };
    for (const auto& c : cases) {
        const Utf8Char got = utf8CharAt(c.bytes, 0);
        EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got.code, c.code) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(utf8CharAt("X\xE5\xAD\x94", 1).code, U'孔');
    EXPECT_EQ(utf8Length("X", 1), 0u) << "past the end is no character";
}

}  // namespace
}  // namespace tesmara
