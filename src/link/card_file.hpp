#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "link/link_settings.hpp"

namespace tesmara::link {

// What the controls of one family read from a USB stick or a CF card.
struct CardFamily {
    std::string_view name;
    std::string_view english;
    std::string_view chinese;
    int digits;                  // of the O number in the file name, with leading zeros
    std::string_view extension;  // with its dot; empty: none
    LineEnd lineEnd;
    bool asciiOnly;             // the control shows no other characters
    std::uint64_t memoryBytes;  // the program memory, unless the profile says otherwise
};

std::span<const CardFamily> cardFamilies();
const CardFamily* findCardFamily(std::string_view name);

// Why a program cannot go on a card for a family.
enum class CardProblem {
    NoNumber,    // no O number to name the file by
    WideNumber,  // `number` has more digits than the family's names take
    NotAscii,    // `line` has characters the control does not show
    TooLong,     // `line` is longer than a block may be
    TooLarge,    // `size` bytes, more than `memory`
};

struct CardRefusal {
    CardProblem problem;
    std::uint64_t number = 0;
    std::uint64_t line = 0;
    std::uint64_t size = 0;
    std::uint64_t memory = 0;
};

struct CardFile {
    std::string name;
    std::string bytes;
};

// The file a control of `family` reads for `program`: named by its O number,
// framed with `%`, with the family's line ends; `memory` 0 is the family's own.
std::variant<CardFile, CardRefusal> cardFile(std::string_view program, const CardFamily& family,
                                             std::uint64_t memory = 0);

}  // namespace tesmara::link
