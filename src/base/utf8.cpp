#include "base/utf8.hpp"

namespace tesmara {

Utf8Char utf8CharAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) {
        return {};
    }
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    const std::size_t n = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > text.size() || (n == 2 && c < 0xc2)) {
        return {};
    }
    constexpr unsigned char kLeadMask[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t code = c & kLeadMask[n];
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            return {};
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    const bool overlong =
        (n == 3 && c == 0xe0 && byte(i + 1) < 0xa0) || (n == 4 && c == 0xf0 && byte(i + 1) < 0x90);
    const bool surrogate = n == 3 && c == 0xed && byte(i + 1) >= 0xa0;
    const bool beyond = n == 4 && (c > 0xf4 || (c == 0xf4 && byte(i + 1) >= 0x90));
    return overlong || surrogate || beyond ? Utf8Char{} : Utf8Char{code, n};
}

}  // namespace tesmara
