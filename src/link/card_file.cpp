/*
 * Turns an NC program text into a file for a control's memory card. cardFile reads the program
 * number from the first block, checks that it fits the family's digits and names the file from it,
 * then frames each line through Framing, with the family's line end, between a leader and a
 * trailer. It refuses with a CardRefusal on a missing or too wide number, a too long line, wide
 * characters in an ASCII-only family, or a result larger than the memory.
 */
#include "link/card_file.hpp"

#include <algorithm>

#include "link/framing.hpp"

namespace tesmara::link {

namespace {

// A digits value of 0 means no zero padding and no width limit; 128u << 10 is 131072 bytes.
constexpr CardFamily kFamilies[] = {
    {"o4", "older control: O0012, no extension, CR LF, ASCII, 128 KB",
     "老式系统：O0012，无扩展名，CR LF，仅 ASCII，128 KB", 4, "", LineEnd::CrLf, true, 128u << 10},
    {"o4-nc", "8.3 names: O0012.NC, CR LF, ASCII, 2 MB",
     "8.3 文件名：O0012.NC，CR LF，仅 ASCII，2 MB", 4, ".NC", LineEnd::CrLf, true, 2u << 20},
    {"o8-nc", "eight-digit program numbers: O00000012.NC, LF, ASCII, 64 MB",
     "八位程序号：O00000012.NC，LF，仅 ASCII，64 MB", 8, ".NC", LineEnd::Lf, true, 64u << 20},
    {"pc-utf8", "PC-based control showing Chinese: O12.nc, LF, UTF-8, 1 GB",
     "可显示中文的 PC 型系统：O12.nc，LF，UTF-8，1 GB", 0, ".nc", LineEnd::Lf, false, 1u << 30},
};

// The program's number: the first block that starts with O, or with `:` as
// tapes wrote it; comments and `%` before it are passed over.
std::optional<std::uint64_t> programNumber(std::string_view program) {
    while (!program.empty()) {
        // npos is clamped to the size, so the last line needs no break.
        const std::size_t end = std::min(program.find('\n'), program.size());
        std::string_view line = program.substr(0, end);
        program.remove_prefix(std::min(end + 1, program.size()));
        // Lines of only spaces, tabs, CR or % are passed over, and so are lines that begin with a
        // comment.
        const std::size_t first = line.find_first_not_of(" \t\r%");
        if (first == std::string_view::npos || line[first] == '(') {
            continue;
        }
        line.remove_prefix(first);
        if (line[0] != 'O' && line[0] != 'o' && line[0] != ':') {
            return std::nullopt;
        }
        std::uint64_t number = 0;
        std::size_t i = 1;
        // At most 18 digits are read, which always fits in 64 bits; "O0012" gives 12 and a bare
        // "O" gives nothing.
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 19; ++i) {
            number = number * 10 + static_cast<std::uint64_t>(line[i] - '0');
        }
        return i > 1 ? std::optional(number) : std::nullopt;
    }
    return std::nullopt;
}

std::string fileName(std::uint64_t number, const CardFamily& family) {
    std::string digits = std::to_string(number);
    // Shorter numbers are padded with zeros to the family's width: 12 with eight digits gives
    // "O00000012.NC".
    if (digits.size() < static_cast<std::size_t>(family.digits)) {
        digits.insert(0, static_cast<std::size_t>(family.digits) - digits.size(), '0');
    }
    return "O" + digits + std::string(family.extension);
}

}  // namespace

std::span<const CardFamily> cardFamilies() {
    return kFamilies;
}

const CardFamily* findCardFamily(std::string_view name) {
    const auto it = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                 [&](const CardFamily& f) { return f.name == name; });
    return it == std::end(kFamilies) ? nullptr : it;
}

std::variant<CardFile, CardRefusal> cardFile(std::string_view program, const CardFamily& family,
                                             std::uint64_t memory) {
    const std::optional<std::uint64_t> number = programNumber(program);
    if (!number) {
        return CardRefusal{CardProblem::NoNumber};
    }
    // With four digits, O123456 is refused; a family with 0 digits takes a number of any length.
    if (family.digits > 0 &&
        std::to_string(*number).size() > static_cast<std::size_t>(family.digits)) {
        return CardRefusal{CardProblem::WideNumber, *number};
    }
    CardFile file{fileName(*number, family), {}};
    LinkSettings settings;
    settings.lineEnd = family.lineEnd;
    settings.feed = 0;
    const Framing framing(settings);
    file.bytes = framing.leader();
    std::uint64_t lineNumber = 0;
    while (!program.empty()) {
        const std::size_t end = std::min(program.find('\n'), program.size());
        const std::string_view line = program.substr(0, end);
        program.remove_prefix(std::min(end + 1, program.size()));
        // Every line counts, blank or not, so a refusal's line number is the program's own.
        ++lineNumber;
        if (line.size() > kMaxBlockLength) {
            return CardRefusal{CardProblem::TooLong, *number, lineNumber};
        }
        if (family.asciiOnly && hasWideCharacters(line)) {
            return CardRefusal{CardProblem::NotAscii, *number, lineNumber};
        }
        // A line the framing gives no block for adds no bytes.
        if (const std::optional<std::string> block = framing.block(line)) {
            file.bytes += *block;
        }
    }
    file.bytes += framing.trailer();
    // A memory of 0 means the family's size; the limit covers leader and trailer too, since it is
    // checked on the finished bytes.
    const std::uint64_t limit = memory > 0 ? memory : family.memoryBytes;
    if (file.bytes.size() > limit) {
        return CardRefusal{CardProblem::TooLarge, *number, 0, file.bytes.size(), limit};
    }
    return file;
}

}  // namespace tesmara::link
