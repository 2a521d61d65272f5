/*
 * Names the character at a byte offset for a diagnostic. Control bytes are checked before UTF-8
 * decoding, so such a byte is reported by its number.
 */
#include "check/read/characters.hpp"

#include "base/utf8.hpp"

namespace tesmara::check {

namespace {

// Input methods type these for the ASCII characters U+0021..U+007E.
constexpr char32_t kFullWidthFirst = 0xff01;
constexpr char32_t kFullWidthLast = 0xff5e;
constexpr char32_t kFullWidthOffset = 0xfee0;
constexpr char32_t kIdeographicFullStop = 0x3002;

}  // namespace

CharacterProblem describeCharacter(std::string_view text, std::size_t i, Message foreign) {
    if (i >= text.size()) {
        return {Message::UnreadableCharacter, {}};
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
        return {Message::ControlCharacter, {std::to_string(byte)}};
    }
    const auto [c, n] = utf8CharAt(text, i);
    if (n == 0) {
        return {Message::UnreadableCharacter, {}};
    }
    const std::string character(text.substr(i, n));
    // A full-width form maps to ASCII by subtracting the offset: U+FF21 minus 0xFEE0 gives 0x41,
    // 'A', which is passed second as the character to type instead.
    if (c >= kFullWidthFirst && c <= kFullWidthLast) {
        return {Message::FullWidthCharacter,
                {character, std::string(1, static_cast<char>(c - kFullWidthOffset))}};
    }
    if (c == kIdeographicFullStop) {
        return {Message::FullWidthCharacter, {character, "."}};
    }
    return {foreign, {character}};
}

}  // namespace tesmara::check
