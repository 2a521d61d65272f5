#include "check/read/macro_call.hpp"

#include <algorithm>
#include <cmath>

namespace tesmara::check {

namespace {

// Argument list I: the local variable each letter sets. G, L, N,
// O and P are no arguments.
struct ArgumentLetter {
    char letter;
    int var;
};

constexpr ArgumentLetter kLetters[] = {
    {'A', 1},  {'B', 2},  {'C', 3},  {'I', 4},  {'J', 5},  {'K', 6},  {'D', 7},
    {'E', 8},  {'F', 9},  {'H', 11}, {'M', 13}, {'Q', 17}, {'R', 18}, {'S', 19},
    {'T', 20}, {'U', 21}, {'V', 22}, {'W', 23}, {'X', 24}, {'Y', 25}, {'Z', 26},
};

// Argument list II gives I, J and K up to ten times each: the nth
// I sets #(3n+1), J #(3n+2), K #(3n+3), so the first of each is the same
// variable as in list I. Where a letter of either sets a variable
// another one set before, the later one is taken.
constexpr int kMostRepeats = 10;

bool isRepeatable(char letter) {
    return letter == 'I' || letter == 'J' || letter == 'K';
}

}  // namespace

int macroCallCode(const LineReader& reader) {
    if (reader.peek() != 'G') {
        return 0;
    }
    LineReader probe = reader;
    probe.advance();
    if (probe.peek() < '0' || probe.peek() > '9') {
        return 0;
    }
    const int n = probe.readInteger("G");
    return (n == 65 || n == 66) && probe.peek() != '.' ? n : 0;
}

void readMacroCall(LineReader& reader, int code, CompiledText& text, Block& block) {
    const int codeColumn = reader.column();
    reader.advance();
    reader.readInteger("G");
    MacroCall call;
    call.code = static_cast<std::int8_t>(code);
    call.repeats.value = 1.0;
    call.firstArgument = static_cast<int>(text.arguments.size());
    bool hasP = false;
    bool hasL = false;
    int repeats[3] = {0, 0, 0};  // of I, J and K
    std::uint32_t given = 0;     // letters of list I given once
    for (reader.skipBlanks(); !reader.atEnd(); reader.skipBlanks()) {
        const int col = reader.column();
        const char letter = reader.readAddressLetter();
        const std::string name(1, letter);
        bool plain = false;
        bool point = false;
        if (letter == 'P' || letter == 'L') {
            bool& has = letter == 'P' ? hasP : hasL;
            if (has) {
                reader.failAt(Message::RepeatedAddress, col, {name});
            }
            has = true;
            (letter == 'P' ? call.program : call.repeats) =
                reader.readOperand(name, text.ops, plain, point);
            continue;
        }
        const auto* row =
            std::find_if(std::begin(kLetters), std::end(kLetters),
                         [letter](const ArgumentLetter& a) { return a.letter == letter; });
        if (row == std::end(kLetters)) {
            reader.failAt(Message::MacroArgumentNotKnown, col, {name, std::to_string(code)});
        }
        int var = row->var;
        if (isRepeatable(letter)) {
            int& count = repeats[letter - 'I'];
            if (count == kMostRepeats) {
                reader.failAt(Message::MacroArgumentTooOften, col, {name});
            }
            var += 3 * count++;
        } else {
            const std::uint32_t flag = 1u << (letter - 'A');
            if (given & flag) {
                reader.failAt(Message::RepeatedAddress, col, {name});
            }
            given |= flag;
        }
        const Operand value = reader.readOperand(name, text.ops, plain, point);
        text.arguments.push_back(
            {var, static_cast<std::uint16_t>(col <= 0xffff ? col : 0), letter, value});
    }
    if (!hasP) {
        reader.failAt(Message::MacroCallNeedsP, codeColumn, {std::to_string(code)});
    }
    call.argumentCount = static_cast<int>(text.arguments.size()) - call.firstArgument;
    block.kind = code == 65 ? BlockKind::MacroCall : BlockKind::ModalCall;
    block.nc = static_cast<int>(text.calls.size());
    text.calls.push_back(call);
}

void resolveMacroCall(CompiledText& text, Block& block) {
    const MacroCall& call = text.calls[block.nc];
    if (call.program.kind != Operand::Kind::Const) {
        return;
    }
    const int number = static_cast<int>(std::clamp(std::round(call.program.value), -1.0, 1e9));
    if (text.findProgram(number) == nullptr) {
        text.diagnostics.push_back(
            makeDiagnostic(Message::MacroCallMissingProgram, text.programs[block.program].number,
                           block.line, 0, {std::to_string(call.code), std::to_string(number)}));
        block.kind = BlockKind::Invalid;
    }
}

}  // namespace tesmara::check
