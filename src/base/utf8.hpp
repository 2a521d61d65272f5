#pragma once

#include <cstddef>
#include <string_view>

namespace tesmara {

// One character of UTF-8 text.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;  // in bytes; 0 when the bytes are no character
};

// The character starting at byte `i`. Only the well-formed sequences are
// characters: shortest form, no surrogate, nothing past U+10FFFF; a stray
// continuation byte, a cut sequence or another code page's bytes have length 0.
Utf8Char utf8CharAt(std::string_view text, std::size_t i);

// The length of the character at `i`, 0 when the bytes there are none.
inline std::size_t utf8Length(std::string_view text, std::size_t i) {
    return utf8CharAt(text, i).length;
}

}  // namespace tesmara
