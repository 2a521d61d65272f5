/*
 * Turns a program's lines into the bytes sent for them. withoutComments and block clean and end
 * each line, leader and trailer put the settings' NUL feed and `%` marks around the whole, and
 * LineReader splits a stream of any size into lines through one fixed buffer. A sender reads lines
 * with LineReader::next, passes each to Framing::block, and sends the leader first and the trailer
 * last.
 */
#include "link/framing.hpp"

#include <algorithm>
#include "base/table_text.hpp"

namespace tesmara::link {

namespace {

// Drops each ( … ) span, counting nesting: "G01 (A (B) C) X1" gives "G01  X1". A `)` with no open
// `(` is kept, and an unclosed `(` drops the rest of the line.
std::string withoutComments(std::string_view line) {
    std::string out;
    int depth = 0;
    for (const char c : line) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string Framing::leader() const {
    std::string out(static_cast<std::size_t>(settings_.feed), '\0');
    if (settings_.percent) {
        out += '%';
        out += lineEndBytes(settings_.lineEnd);
    }
    return out;
}

std::string Framing::trailer() const {
    std::string out;
    if (settings_.percent) {
        out += '%';
        out += lineEndBytes(settings_.lineEnd);
    }
    return out + std::string(static_cast<std::size_t>(settings_.feed), '\0');
}

std::optional<std::string> Framing::block(std::string_view line) const {
    std::string text = settings_.stripComments ? withoutComments(line) : std::string(line);
    const std::string_view body = trimmed(text);
    if (body.empty() || body == "%") {
        return std::nullopt;
    }
    std::string out(body);
    // Only a to z shift, by 32 to A to Z; bytes of 0x80 and above, such as UTF-8 in comments, stay
    // as they are.
    if (settings_.upperCase) {
        std::transform(out.begin(), out.end(), out.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    }
    out += lineEndBytes(settings_.lineEnd);
    return out;
}

bool hasWideCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool LineReader::fill() {
    if (failed_ || !in_) {
        return false;
    }
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    size_ = static_cast<std::size_t>(in_.gcount());
    at_ = 0;
    if (in_.bad()) {
        failed_ = true;
    }
    return size_ > 0;
}

LineReader::Next LineReader::next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == size_ && !fill()) {
            if (failed_) {
                return Next::ReadError;
            }
            return any ? Next::Line : Next::End;
        }
        any = true;
        const char* const start = buffer_.data() + at_;
        const char* const end = buffer_.data() + size_;
        const char* const newline = std::find(start, end, '\n');
        line.append(start, newline);
        // The length is checked after each buffer's share is appended, so TooLong may see up to
        // one buffer more than the limit.
        if (line.size() > kMaxBlockLength) {
            return Next::TooLong;
        }
        at_ = static_cast<std::size_t>(newline - buffer_.data());
        if (newline != end) {
            ++at_;
            return Next::Line;
        }
    }
}

}  // namespace tesmara::link
