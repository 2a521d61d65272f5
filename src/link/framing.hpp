#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "link/link_settings.hpp"

namespace tesmara::link {

// The longest block read from a program file; a longer line is no block a
// control takes.
constexpr std::size_t kMaxBlockLength = 4096;

// The bytes on the line around and for each block, as the settings say.
class Framing {
public:
    explicit Framing(const LinkSettings& settings) : settings_(settings) {}

    // The NUL feed, then `%` and the end of block.
    std::string leader() const;
    // `%` and the end of block, then the NUL feed.
    std::string trailer() const;
    // The block as sent, ended; nothing for a line that is not sent: a `%`
    // mark (the framing has its own), an empty line, a comment stripped away.
    std::optional<std::string> block(std::string_view line) const;

private:
    LinkSettings settings_;
};

// Whether `text` has a byte beyond ASCII: a 7-bit line or an ASCII-only
// control cannot take it.
bool hasWideCharacters(std::string_view text);

// Reads a program line by line through a small buffer, whatever its size.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    enum class Next { Line, End, TooLong, ReadError };
    // The next line without its line end.
    Next next(std::string& line);

private:
    bool fill();

    std::istream& in_;
    std::array<char, 65536> buffer_{};
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace tesmara::link
