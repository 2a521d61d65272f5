#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/text/diagnostic.hpp"

namespace tesmara::check {

// Variable numbers the interpreter stores in its flat array; #3000 is the
// alarm and is never stored.
constexpr int kVariableCount = 1000;
constexpr int kAlarmVariable = 3000;

constexpr bool isStoredVariable(int n) {
    return (n >= 0 && n <= 33) || (n >= 100 && n <= 199) || (n >= 500 && n <= 999);
}

// Postfix expression code; one pool per compiled text.
enum class OpCode : std::uint8_t {
    Const,
    Var,          // pushes the variable, vacant (NaN) kept
    VarIndirect,  // pops a number, pushes that variable
    Neg,
    Add,
    Sub,
    Mul,
    Div,
    Sin,
    Cos,
    Tan,
    Atan,
    Atan2,
    Sqrt,
    Abs,
    Round,
    Fix,
    Fup,
    Asin,
    Acos,
    Ln,
    Exp,
    Bin,           // BCD to binary
    Bcd,           // binary to BCD
    RoundAddress,  // ROUND inside an NC address: to the address's 0.001 mm
    Eq,
    Ne,
    Gt,
    Ge,
    Lt,
    Le,
    And,  // the logical operations work bitwise on whole numbers
    Or,
    Xor,
    Pow,
};

struct Op {
    OpCode code;
    std::int32_t var = 0;
    double value = 0.0;
};

// A word's value: most are a literal or one variable, so those skip the
// expression machine, and a loop's counting and test are mostly two plain
// values and one operation (Pair), which take a shorter way through it.
struct Operand {
    enum class Kind : std::uint8_t { Const, Var, NegVar, Expr, Pair } kind = Kind::Const;
    std::int32_t var = 0;
    std::int32_t first = 0;  // Expr and Pair: range in the op pool
    std::int32_t count = 0;
    double value = 0.0;
};

// The addresses an NC block may carry, in this order in its words.
enum class Address : std::uint8_t { X, Y, Z, I, J, R, F, S, T, D, H, P, L, Q, K };
constexpr int kAddressCount = 15;
constexpr std::string_view kAddressLetters = "XYZIJRFSTDHPLQK";

constexpr std::uint16_t bit(Address a) {
    return std::uint16_t(1u << static_cast<int>(a));
}

// The M codes this check runs; a block keeps them as one bit each.
inline constexpr int kMCodes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 30, 98, 99, 29};

constexpr std::uint16_t mBit(int code) {
    for (std::size_t i = 0; i < std::size(kMCodes); ++i) {
        if (kMCodes[i] == code) {
            return std::uint16_t(1u << i);
        }
    }
    return 0;
}

enum class Motion : std::int8_t { None = -1, Rapid = 0, Linear = 1, ArcCw = 2, ArcCcw = 3 };
enum class Compensation : std::int8_t { Off, Left, Right };

// Modal changes a block asks for; -1 (or None) leaves the mode as it is.
// Kept small, since the run reads one for every NC block: the values of its
// words lie in CompiledText::words, their columns beside them.
struct NcBlock {
    Motion motion = Motion::None;
    std::int8_t absolute = -1;        // G90 1, G91 0
    std::int8_t polar = -1;           // G16 1, G15 0
    std::int8_t compensation = -1;    // Compensation value
    std::int8_t lengthComp = -1;      // G43 1, G49 0
    std::int8_t workOffset = -1;      // G54..G59 as 0..5
    std::int8_t plane = -1;           // G17 0, G18 1 (ZX), G19 2 (YZ)
    std::int8_t rotation = -1;        // G68 1 (about X, Y by R), G69 0
    bool home = false;                // G28
    bool dwell = false;               // G4: P in ms or X in seconds, no move
    bool localShift = false;          // G52
    bool setData = false;             // G10: offsets from L, P, R and the axes, no move
    bool machineCoordinates = false;  // G53: a rapid to machine coordinates
    std::int8_t cycle = -1;           // G80 0, else the canned cycle's G code (G73..G89)
    std::int8_t returnLevel = -1;     // G98 1 (the initial level), G99 0 (the R level)
    bool endModalCall = false;        // G67
    std::uint16_t mCodes = 0;         // mBit of each M code
    std::uint16_t wordMask = 0;
    std::int32_t firstWord = 0;  // the first of the block's words, in address order
};

enum class BlockKind : std::uint8_t {
    Nc,
    Assign,     // #a = expr (message for #3000)
    Goto,       // to block `target`, or to the label `expr` gives
    IfGoto,     // cond; target as Goto
    IfThen,     // cond; then the assignment
    While,      // cond; `target` is the block after the matching END
    End,        // back to the WHILE at `target`
    MacroCall,  // G65: the call `nc` indexes in CompiledText::calls
    ModalCall,  // G66: as G65, called after every move until G67
    Invalid,    // a block that could not be read: the run stops here
};

struct Block {
    BlockKind kind = BlockKind::Invalid;
    bool readsMachine = false;  // the machine's variables are brought up to date first
    std::int32_t line = 0;
    std::int32_t program = 0;  // index into CompiledText::programs
    std::int32_t target = -1;
    std::int32_t assignVar = 0;
    std::int32_t nc = -1;        // index into CompiledText::nc
    std::int32_t message = -1;   // index into CompiledText::messages
    std::int32_t indirect = -1;  // #[e]= : index into CompiledText::targets, assignVar unused
    Operand cond;                // also GOTO's label when not resolved at compile time
    Operand value;
};

// Local variables of one macro level, #1..#33 at their own numbers ([0] unused).
constexpr int kLocalCount = 34;

// One argument of a macro call: the local variable it sets and its value.
struct MacroArgument {
    std::int32_t var;
    std::uint16_t column;
    char letter;
    Operand value;
};

// G65 or G66 P.. L.. and the arguments, in CompiledText::arguments.
struct MacroCall {
    Operand program;
    Operand repeats;  // L; 1 when not written
    std::int32_t firstArgument = 0;
    std::int32_t argumentCount = 0;
    std::int8_t code = 65;  // 65 or 66
};

struct Label {
    std::int32_t number;
    std::int32_t block;
};

struct ProgramInfo {
    std::int32_t number = 0;  // O number, 0 for text before any O
    std::int32_t firstBlock = 0;
    std::int32_t endBlock = 0;
    std::vector<Label> labels;  // sorted by number
};

// What reading the text gives: every block with its jumps and expressions
// resolved, so a run never looks at text again.
struct CompiledText {
    std::vector<Block> blocks;
    std::vector<NcBlock> nc;
    std::vector<Operand> words;              // every NC block's words, block after block
    std::vector<std::uint16_t> wordColumns;  // the column of each word, 0 past 65535
    std::vector<Op> ops;
    std::vector<MacroCall> calls;
    std::vector<MacroArgument> arguments;
    std::vector<Operand> targets;  // the variable numbers of #[e]= assignments
    std::vector<std::string> messages;
    std::vector<ProgramInfo> programs;  // the first one is the main program
    std::vector<Diagnostic> diagnostics;
    // (O number, index into programs) sorted by number, the first definition
    // of a number only: calls find a program in log time.
    std::vector<std::pair<std::int32_t, std::int32_t>> programIndex;

    const ProgramInfo* findProgram(int number) const;
    int findLabel(int program, int label) const;  // block index or -1
    // The block's word at `a`, nullptr when it has none.
    const Operand* word(const NcBlock& nc, Address a) const;
    int column(const NcBlock& nc, Address a) const;  // 0 when the block has no such word
};

CompiledText compileText(std::string_view text);

}  // namespace tesmara::check
