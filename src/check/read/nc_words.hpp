#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "check/read/compiled.hpp"
#include "check/read/reader.hpp"

namespace tesmara::check {

// Told a warning about a word: its message, column and arguments.
using WordWarning = std::function<void(Message message, int column, std::vector<std::string> args)>;

// An NC block as it is read, its words by address, before they are stored
// in the text's pools.
struct NcWords : NcBlock {
    std::uint8_t mCount = 0;
    std::uint16_t bare = 0;     // nonzero axis literals written without a decimal point
    std::uint16_t pointed = 0;  // literals written with one
    std::array<Operand, kAddressCount> words{};
    std::array<std::uint16_t, kAddressCount> columns{};
    std::array<std::string_view, kAddressCount> texts{};  // as written, letter included
};

// Reads the G, M and address words of an NC block up to the end of the line;
// a nonzero axis literal without a decimal point and a word no code of the
// block uses are told to `warn`, once the whole block is read, since G4 makes
// X a time.
NcWords readNcWords(LineReader& reader, std::vector<Op>& pool, const WordWarning& warn);

// Stores the block's words in the text and gives the block that refers to them.
NcBlock storeWords(const NcWords& read, CompiledText& text);

// An M98 with a literal P that names no program in the text is reported and
// its block made invalid.
void resolveCall(CompiledText& text, Block& block);

}  // namespace tesmara::check
