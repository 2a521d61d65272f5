#include "program/language.hpp"

#include <bitset>

#include "base/utf8.hpp"

namespace tesmara {

namespace {

constexpr int kMaxPlaceholders = 10;

// The placeholder index at `i` ("{3}" gives 3), or -1 when there is none.
int placeholderAt(std::string_view pattern, std::size_t i) {
    if (i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
        return pattern[i + 1] - '0';
    }
    return -1;
}

}  // namespace

std::string fillTemplate(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int n = placeholderAt(pattern, i);
        if (n >= 0 && static_cast<std::size_t>(n) < args.size()) {
            out += args[static_cast<std::size_t>(n)];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

bool placeholdersMatch(std::string_view pattern, int count) {
    std::bitset<kMaxPlaceholders> used;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int n = placeholderAt(pattern, i);
        if (n >= count) {
            return false;
        }
        if (n >= 0) {
            used.set(static_cast<std::size_t>(n));
        }
    }
    return static_cast<int>(used.count()) == count;
}

std::string shownText(std::string_view text) {
    return shownPiece(text, text.size());
}

std::string shownPiece(std::string_view text, std::size_t most) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == most) {
            return shown + "…";
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const Utf8Char c = utf8CharAt(text, i);
        if (byte >= 0x20 && byte != 0x7f && c.length > 0 && (c.code < 0x80 || c.code > 0x9f)) {
            shown.append(text.substr(i, c.length));
            i += c.length;
        } else if (c.length == 2) {  // C1
            shown += {'\\', 'u', '0', '0', kHex[c.code >> 4], kHex[c.code & 0xf]};
            i += 2;
        } else {
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
            ++i;
        }
    }
    return shown;
}

}  // namespace tesmara
