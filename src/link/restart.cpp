/*
 * Rebuilds the modal state a program has reached just before a restart block and turns it into
 * setup blocks. restartHeader reads the program through the same Framing and LineReader as
 * sendProgram, so the block numbers agree. wordsOf splits each framed block into letter-number
 * words, and follow folds them into one ModalState. A block that either of them cannot read stops
 * the replay, marks where it stopped and leaves no header; otherwise the state is written out as
 * blocks in a fixed order.
 */
#include "link/restart.hpp"

#include <cctype>
#include <optional>

#include "link/framing.hpp"

namespace tesmara::link {

namespace {

// Each field holds the code as it was last written, such as "G21" or "S1200"; an empty field was
// never set and adds nothing to the header.
struct ModalState {
    std::string units, plane, distance, workOffset, tool, lengthOffset, speed, spindle, coolant,
        feed;
    std::string selected;  // the T word waiting for M6
};

// A word: its letter (upper case) and the number as written.
struct Word {
    char letter;
    std::string number;
};

// The words of a block with its comments taken out; nothing when the block
// computes or jumps, which a word-by-word reading cannot follow.
std::optional<std::vector<Word>> wordsOf(const std::string& block) {
    std::vector<Word> words;
    for (std::size_t i = 0; i < block.size();) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(block[i])));
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '(') {
            const std::size_t end = block.find(')', i);
            i = end == std::string::npos ? block.size() : end + 1;
            continue;
        }
        if (c < 'A' || c > 'Z') {
            return std::nullopt;  // #, [, = …: a macro
        }
        std::size_t j = i + 1;
        while (j < block.size() && (std::isdigit(static_cast<unsigned char>(block[j])) ||
                                    block[j] == '.' || block[j] == '-' || block[j] == '+')) {
            ++j;
        }
        if (j == i + 1) {
            return std::nullopt;  // IF, GOTO, WHILE …
        }
        words.push_back({c, block.substr(i + 1, j - i - 1)});
        i = j;
    }
    return words;
}

bool follow(ModalState& s, const std::vector<Word>& words) {
    for (const Word& w : words) {
        const std::string code = std::string(1, w.letter) + w.number;
        if (w.letter == 'G') {
            if (code == "G20" || code == "G21") {
                s.units = code;
            } else if (code == "G17" || code == "G18" || code == "G19") {
                s.plane = code;
            } else if (code == "G90" || code == "G91") {
                s.distance = code;
            } else if (code >= "G54" && code <= "G59" && code.size() == 3) {
                s.workOffset = code;
            } else if (code == "G49") {
                s.lengthOffset.clear();
            } else if (code == "G65" || code == "G66" || code.starts_with("G54.")) {
                return false;
            }
        } else if (w.letter == 'H') {
            // Any H word is taken as a G43 length offset with that register, so H3 gives "G43 H3".
            s.lengthOffset = "G43 " + code;
        } else if (w.letter == 'T') {
            // A T word only selects a tool; the tool counts as loaded once an M6 follows, in this
            // block or a later one.
            s.selected = code;
        } else if (w.letter == 'S') {
            s.speed = code;
        } else if (w.letter == 'F') {
            s.feed = code;
        } else if (w.letter == 'M') {
            if (code == "M6" || code == "M06") {
                s.tool = s.selected;
            } else if (code == "M3" || code == "M03" || code == "M4" || code == "M04" ||
                       code == "M5" || code == "M05") {
                // stoi drops the leading zero, so M03 and M3 both become "M3".
                s.spindle = "M" + std::to_string(std::stoi(w.number));
            } else if (code == "M7" || code == "M07" || code == "M8" || code == "M08" ||
                       code == "M9" || code == "M09") {
                s.coolant = "M" + std::to_string(std::stoi(w.number));
            } else if (code == "M98" || code == "M99") {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

RestartHeader restartHeader(std::istream& program, const LinkSettings& settings,
                            std::uint64_t block) {
    const Framing framing(settings);
    LineReader reader(program);
    RestartHeader out;
    ModalState s;
    std::string line;
    // The loop stops one block short of `block`: for block 5 it replays blocks 1 to 4, and for 0
    // or 1 it replays none. blocksRead stays below block - 1 when the program ends first.
    while (out.blocksRead + 1 < block && reader.next(line) == LineReader::Next::Line) {
        const std::optional<std::string> framed = framing.block(line);
        if (!framed) {
            continue;
        }
        ++out.blocksRead;
        const auto words = wordsOf(*framed);
        if (!words || !follow(s, *words)) {
            // The header comes back empty, carrying the count of the block that could not be
            // followed.
            out.unknownAt = out.blocksRead;
            return out;
        }
    }
    // Joins the non-empty parts with single spaces and appends the result as one block; when every
    // part is empty, no block is added. For G21, an empty plane, G90 and G54 it gives "G21 G90
    // G54".
    const auto add = [&](std::initializer_list<const std::string*> parts) {
        std::string b;
        for (const std::string* p : parts) {
            if (!p->empty()) {
                b += (b.empty() ? "" : " ") + *p;
            }
        }
        if (!b.empty()) {
            out.blocks.push_back(b);
        }
    };
    add({&s.units, &s.plane, &s.distance, &s.workOffset});
    // The tool change follows the setup block and comes before the length offset, spindle, coolant
    // and feed are restored.
    if (!s.tool.empty()) {
        const std::string change = s.tool + " M6";
        add({&change});
    }
    add({&s.lengthOffset});
    add({&s.speed, &s.spindle});
    add({&s.coolant});
    add({&s.feed});
    return out;
}

}  // namespace tesmara::link
