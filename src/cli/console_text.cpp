/*
 * Turns UTF-8 bytes written to a stream into UTF-16 text for a console writer, and on Windows puts
 * such a buffer under std::cout and std::cerr while they are consoles. Bytes gather in m_pending;
 * they are decoded when 4096 or more wait, on sync, and at destruction. A character cut at the end
 * of what is pending waits for its last bytes, except at destruction; every other byte that begins
 * no valid character becomes one U+FFFD.
 */
#include "cli/console_text.hpp"

#include <utility>

#include "base/utf8.hpp"

#ifdef _WIN32
#include <windows.h>

#include <iostream>
#endif

namespace tesmara::cli {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// Pending bytes are passed once this many gather, so long output with no flush still reaches the
// console in pieces.
constexpr std::size_t kPassAt = 4096;

// The bytes from `i` on are the beginning of a character still to come.
bool cutCharacter(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Length from the lead byte: F0 and up is 4, E0 and up 3, C2 and up 2; anything lower, ASCII,
    // a continuation or the leads C0 and C1, is 0 and never a cut character.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A lead with enough bytes after it for its whole length is invalid, not cut; a lead above F4
    // would pass U+10FFFF.
    if (length == 0 || bytes.size() - i >= length || lead > 0xF4) {
        return false;
    }
    // Every byte after the lead must be a continuation (10xxxxxx): E4 B8 at the end waits, E4 41
    // does not.
    for (std::size_t k = i + 1; k < bytes.size(); ++k) {
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // A surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D800+0x3D = D83D and DC00+0x200 =
    // DE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

}  // namespace

ConsoleText::ConsoleText(Writer write) : m_write(std::move(write)) {}

ConsoleText::~ConsoleText() {
    // all is true so that a character still cut at the end shows as U+FFFD instead of being
    // dropped.
    pass(true);
}

ConsoleText::int_type ConsoleText::overflow(int_type c) {
    // EOF is not stored; not_eof tells the stream the put succeeded.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        m_pending.push_back(traits_type::to_char_type(c));
        if (m_pending.size() >= kPassAt) {
            pass(false);
        }
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleText::xsputn(const char* bytes, std::streamsize count) {
    // Every byte is taken, so the whole count is returned.
    m_pending.append(bytes, static_cast<std::size_t>(count));
    if (m_pending.size() >= kPassAt) {
        pass(false);
    }
    return count;
}

int ConsoleText::sync() {
    pass(false);
    return 0;
}

void ConsoleText::pass(bool all) {
    std::u16string text;
    text.reserve(m_pending.size());
    std::size_t i = 0;
    while (i < m_pending.size()) {
        const Utf8Char c = utf8CharAt(m_pending, i);
        if (c.length > 0) {
            appendUtf16(text, c.code);
            i += c.length;
        } else if (!all && cutCharacter(m_pending, i)) {
            break;
        } else {
            text.push_back(kReplacement);
            ++i;
        }
    }
    // Only the bytes decoded or replaced are removed; a cut character is kept for the next pass.
    m_pending.erase(0, i);
    if (!text.empty()) {
        m_write(text);
    }
}

#ifdef _WIN32
struct ConsoleStreams::Taken {
    Taken(std::ostream& taken, HANDLE console)
        : stream(taken), own(taken.rdbuf()), text([console](std::u16string_view part) {
              DWORD written = 0;
              ::WriteConsoleW(console, part.data(), static_cast<DWORD>(part.size()), &written,
                              nullptr);
          }) {
        // Flushed before the swap, so bytes already in the stream's own buffer go out first and in
        // order.
        stream.flush();
        stream.rdbuf(&text);
    }

    std::ostream& stream;
    std::streambuf* own;
    ConsoleText text;
};

namespace {

std::unique_ptr<ConsoleStreams::Taken> take(std::ostream& stream, DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode fails for handles that are not consoles, which is how files and pipes are
    // told apart.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        ::GetConsoleMode(handle, &mode) == 0) {
        return nullptr;  // a file or a pipe: UTF-8 bytes as they are
    }
    return std::make_unique<ConsoleStreams::Taken>(stream, handle);
}

void giveBack(const std::unique_ptr<ConsoleStreams::Taken>& taken) {
    if (taken) {
        // Flushing passes what the console buffer still holds before the stream's own buffer is
        // put back.
        taken->stream.flush();
        taken->stream.rdbuf(taken->own);
    }
}

}  // namespace

ConsoleStreams::ConsoleStreams()
    : m_out(take(std::cout, STD_OUTPUT_HANDLE)), m_err(take(std::cerr, STD_ERROR_HANDLE)) {}

ConsoleStreams::~ConsoleStreams() {
    giveBack(m_out);
    giveBack(m_err);
}
#endif

}  // namespace tesmara::cli
