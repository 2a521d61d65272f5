/*
 * Compiles a program text into a CompiledText. It reads the text line by line and then resolves
 * jumps and calls in a second pass. compileText splits the text into lines and passes each one to
 * Compiler::compileLine. An O line starts a new program; any other line adds exactly one Block,
 * whose slot is reserved before it is read so nested steps can use blocks.size() - 1 as its index.
 * Compiler keeps the open DO loops and the O numbers seen so far across lines. Read errors become
 * diagnostics instead of ending the read, and the last program must be finished and indexed before
 * jumps are resolved.
 */
#include <algorithm>
#include <bit>
#include <unordered_set>

#include "check/read/compiled.hpp"
#include "check/read/macro_call.hpp"
#include "check/read/nc_words.hpp"
#include "check/read/read_warnings.hpp"
#include "check/read/reader.hpp"
#include "check/read/variables.hpp"

namespace tesmara::check {

namespace {

// DO and END ids must lie in 1..3, and at most this many loops may be open at once.
constexpr int kMaxLoopNesting = 3;

// A DO that has not yet met its END: its id and the index of its While block, whose target the END
// fills in.
struct OpenLoop {
    int id;
    int block;
};

// m_loops is a stack of the current program's open DOs, innermost last; m_numbers holds every O
// number seen, to detect duplicates.
class Compiler {
public:
    explicit Compiler(CompiledText& out) : m_out(out) {}

    void compileLine(std::string_view text, int line);
    void finishProgram();
    void resolveJumps();

private:
    void startProgram(LineReader& reader, int line);
    void compileBlock(LineReader& reader, Block& block);
    void compileStatement(LineReader& reader, std::string_view word, int col, Block& block);
    void compileAssignment(LineReader& reader, Block& block);
    void openLoop(LineReader& reader, int col, const Operand& cond, Block& block);
    void compileLoopEnd(LineReader& reader, int col, Block& block);
    void report(Message message, int line, int column, std::vector<std::string> args = {});
    ProgramInfo& program();

    CompiledText& m_out;
    std::vector<OpenLoop> m_loops;
    std::unordered_set<int> m_numbers;
};

// Blocks before any O line get an implicit program numbered 0 that starts at block 0; it is
// created on the first such block.
ProgramInfo& Compiler::program() {
    if (m_out.programs.empty()) {
        m_out.programs.push_back({0, 0, 0, {}});
    }
    return m_out.programs.back();
}

// Each diagnostic carries the current program's number, or 0 before any program exists.
void Compiler::report(Message message, int line, int column, std::vector<std::string> args) {
    const int number = m_out.programs.empty() ? 0 : m_out.programs.back().number;
    m_out.diagnostics.push_back(makeDiagnostic(message, number, line, column, std::move(args)));
}

void Compiler::compileLine(std::string_view text, int line) {
    LineReader reader(text);
    reader.skipBlanks();
    if (reader.atEnd()) {
        return;
    }
    // A program header adds no block; an error in it is reported and the line is dropped.
    if (reader.peek() == 'O') {
        try {
            startProgram(reader, line);
        } catch (const ReadError& e) {
            report(e.message, line, e.column, e.args);
        }
        return;
    }
    // An empty slot is pushed first so that labels, loops and END can refer to this block's index;
    // the finished block is stored back into the slot at the end, even after an error.
    const int index = static_cast<int>(m_out.blocks.size());
    program();
    m_out.blocks.push_back({});
    Block block;
    block.line = line;
    block.program = static_cast<int>(m_out.programs.size()) - 1;
    try {
        reader.checkBrackets();
        compileBlock(reader, block);
        block.readsMachine = reader.readsMachine();
        reader.skipBlanks();
        if (!reader.atEnd()) {
            reader.failOnCharacter(Message::NotExpectedHere);
        }
    } catch (const ReadError& e) {
        block.kind = BlockKind::Invalid;
        report(e.message, line, e.column, e.args);
    }
    m_out.blocks[index] = block;
}

// The previous program is finished before the new one opens, so its open loops are reported under
// its own number. A duplicate number still gets its own ProgramInfo: for example, a second O100 is
// reported, and indexPrograms keeps the first.
void Compiler::startProgram(LineReader& reader, int line) {
    reader.advance();
    const int number = reader.readInteger("O");
    reader.skipBlanks();
    if (!reader.atEnd()) {
        reader.fail(Message::OnlyCommentAfterProgramNumber);
    }
    finishProgram();
    const bool duplicate = !m_numbers.insert(number).second;
    const int first = static_cast<int>(m_out.blocks.size());
    m_out.programs.push_back({number, first, first, {}});
    if (duplicate) {
        report(Message::DuplicateProgram, line, 1, {std::to_string(number)});
    }
}

// endBlock is one past the program's last block. Any DO still open makes its While block Invalid.
// A stable sort leaves duplicate N labels in written order, so findLabel finds the first one.
void Compiler::finishProgram() {
    if (m_out.programs.empty()) {
        return;
    }
    ProgramInfo& p = m_out.programs.back();
    p.endBlock = static_cast<int>(m_out.blocks.size());
    for (const OpenLoop& loop : m_loops) {
        Block& b = m_out.blocks[loop.block];
        b.kind = BlockKind::Invalid;
        report(Message::DoWithoutEnd, b.line, 0, {std::to_string(loop.id)});
    }
    m_loops.clear();
    std::stable_sort(p.labels.begin(), p.labels.end(),
                     [](const Label& a, const Label& b) { return a.number < b.number; });
}

// The checks run in this order: block delete, an optional N label, then an assignment, a G65/G66
// call, a control word, and otherwise NC words.
void Compiler::compileBlock(LineReader& reader, Block& block) {
    if (reader.peek() == '/') {
        reader.fail(Message::BlockDelete);
    }
    if (reader.peek() == 'N') {
        reader.advance();
        const int label = reader.readInteger("N");
        // The label points at this block's reserved slot.
        program().labels.push_back({label, static_cast<int>(m_out.blocks.size()) - 1});
        reader.skipBlanks();
    }
    if (reader.peek() == '#') {
        compileAssignment(reader, block);
        return;
    }
    // macroCallCode only looks ahead, so a G code other than 65 or 66 falls through to the NC
    // words.
    if (const int call = macroCallCode(reader); call != 0) {
        readMacroCall(reader, call, m_out, block);
        return;
    }
    const std::string_view word = reader.peekWord();
    if (word == "IF" || word == "GOTO" || word == "WHILE" || word == "DO" || word == "END") {
        const int col = reader.column();
        reader.readWord();
        compileStatement(reader, word, col, block);
        return;
    }
    block.kind = BlockKind::Nc;
    // The index is taken before the push, so it names the NcBlock pushed below.
    block.nc = static_cast<int>(m_out.nc.size());
    const NcWords read = readNcWords(
        reader, m_out.ops, [&](Message message, int column, std::vector<std::string> args) {
            report(message, block.line, column, std::move(args));
        });
    m_out.nc.push_back(storeWords(read, m_out));
}

void Compiler::compileAssignment(LineReader& reader, Block& block) {
    // In IF [..] THEN, the kind stays IfThen; otherwise the block is a plain assignment.
    block.kind = block.kind == BlockKind::IfThen ? BlockKind::IfThen : BlockKind::Assign;
    Operand indirect;
    block.assignVar = reader.readTargetVariable(m_out.ops, indirect);
    // A negative number means an indirect target #[e]; its expression is stored in targets.
    if (block.assignVar < 0) {
        block.indirect = static_cast<int>(m_out.targets.size());
        m_out.targets.push_back(indirect);
    }
    reader.expect('=', Message::EqualsExpected);
    block.value = reader.readExpression(m_out.ops);
    reader.skipBlanks();
    // For the alarm and stop variables, the line's last comment is kept as the message.
    if (block.assignVar == kAlarmVariable || block.assignVar == kStopVariable) {
        block.message = static_cast<int>(m_out.messages.size());
        m_out.messages.emplace_back(reader.lastComment());
    }
}

// GOTO's label: a literal is resolved once all labels are known.
void readGotoTarget(LineReader& reader, std::vector<Op>& pool, Block& block) {
    // Fails when readOperand reports both plain and point for the label.
    bool plain = false;
    bool point = false;
    block.cond = reader.readOperand("GOTO", pool, plain, point);
    if (plain && point) {
        reader.fail(Message::LabelNotWhole);
    }
}

// WHILE [c] DO n opens a loop; IF [c] GOTO n stores c in cond and the label in value; IF [c] THEN
// is followed by an assignment.
void Compiler::compileStatement(LineReader& reader, std::string_view word, int col, Block& block) {
    if (word == "GOTO") {
        block.kind = BlockKind::Goto;
        readGotoTarget(reader, m_out.ops, block);
        return;
    }
    if (word == "END") {
        compileLoopEnd(reader, col, block);
        return;
    }
    if (word == "DO") {
        Operand always;
        // A constant 1.0 as the condition, so the loop test never fails.
        always.value = 1.0;
        openLoop(reader, col, always, block);  // DO without WHILE loops until a GOTO leaves
        return;
    }
    reader.skipBlanks();
    if (reader.peek() != '[') {
        reader.fail(Message::ConditionExpected, {std::string(word)});
    }
    bool plain = false;
    bool point = false;
    const Operand cond = reader.readOperand(word, m_out.ops, plain, point);
    reader.skipBlanks();
    const std::string_view next = reader.readWord();
    if (word == "WHILE") {
        if (next != "DO") {
            reader.fail(Message::WhileNeedsDo);
        }
        openLoop(reader, col, cond, block);
        return;
    }
    block.cond = cond;
    if (next == "GOTO") {
        block.kind = BlockKind::IfGoto;
        Block target;
        // A scratch Block is used because readGotoTarget writes cond, which already holds the IF
        // condition.
        readGotoTarget(reader, m_out.ops, target);
        block.value = target.cond;
    } else if (next == "THEN") {
        block.kind = BlockKind::IfThen;
        reader.skipBlanks();
        compileAssignment(reader, block);
    } else {
        reader.fail(Message::IfNeedsGoto);
    }
}

void Compiler::openLoop(LineReader& reader, int col, const Operand& cond, Block& block) {
    const int id = reader.readInteger("DO");
    // For example, DO 4, or a fourth nested DO, fails at the statement's column.
    if (id < 1 || id > kMaxLoopNesting || m_loops.size() == kMaxLoopNesting) {
        reader.failAt(Message::LoopTooDeep, col);
    }
    block.kind = BlockKind::While;
    block.value = cond;
    m_loops.push_back({id, static_cast<int>(m_out.blocks.size()) - 1});
}

// END n must close the innermost open DO. If WHILE is block 4 and its END is block 9, block 9
// targets 4 and block 4 targets 10, the block after the END.
void Compiler::compileLoopEnd(LineReader& reader, int col, Block& block) {
    const int id = reader.readInteger("END");
    if (m_loops.empty() || m_loops.back().id != id) {
        if (m_loops.empty()) {
            reader.failAt(Message::EndWithoutDo, col, {std::to_string(id)});
        }
        reader.failAt(Message::EndNotInnermost, col,
                      {std::to_string(id), std::to_string(m_loops.back().id)});
    }
    const int index = static_cast<int>(m_out.blocks.size()) - 1;
    block.kind = BlockKind::End;
    block.target = m_loops.back().block;
    m_out.blocks[block.target].target = index + 1;
    m_loops.pop_back();
}

// Literal GOTO labels and M98 programs are looked up once here; a missing one
// is reported with its line and stops the run when it is reached.
void Compiler::resolveJumps() {
    for (Block& b : m_out.blocks) {
        const bool isGoto = b.kind == BlockKind::Goto || b.kind == BlockKind::IfGoto;
        if (isGoto) {
            const Operand& label = b.kind == BlockKind::Goto ? b.cond : b.value;
            if (label.kind == Operand::Kind::Const) {
                // The clamp keeps the cast within int range; GOTO 1e12 becomes 1e9 and finds no
                // label. Labels are looked up only within the block's own program.
                const int n = static_cast<int>(std::clamp(label.value, -1.0, 1e9));
                b.target = m_out.findLabel(b.program, n);
                if (b.target < 0) {
                    // Only an error when the branch is taken; the run says so then.
                    m_out.diagnostics.push_back(makeDiagnostic(Message::LabelNotFound,
                                                               m_out.programs[b.program].number,
                                                               b.line, 0, {std::to_string(n)}));
                }
            }
        }
        // NC blocks with M98, and G65/G66 calls, are checked for their programs; either check may
        // make the block Invalid.
        if (b.kind == BlockKind::Nc) {
            resolveCall(m_out, b);
        } else if (b.kind == BlockKind::MacroCall || b.kind == BlockKind::ModalCall) {
            resolveMacroCall(m_out, b);
        }
    }
}

// Builds one (number, index) pair per program. For programs O0, O100, O100, the result is
// (0,0),(100,1).
void indexPrograms(CompiledText& text) {
    text.programIndex.clear();
    for (std::size_t i = 0; i < text.programs.size(); ++i) {
        text.programIndex.emplace_back(text.programs[i].number, static_cast<std::int32_t>(i));
    }
    // Stable, so the first of two equal numbers stays in front and is the one kept.
    std::stable_sort(text.programIndex.begin(), text.programIndex.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    text.programIndex.erase(
        std::unique(text.programIndex.begin(), text.programIndex.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; }),
        text.programIndex.end());
}

}  // namespace

// Binary search over programIndex; nullptr when the number was never defined.
const ProgramInfo* CompiledText::findProgram(int number) const {
    const auto it = std::lower_bound(programIndex.begin(), programIndex.end(), number,
                                     [](const auto& entry, int n) { return entry.first < n; });
    return it != programIndex.end() && it->first == number ? &programs[it->second] : nullptr;
}

// Relies on the labels being sorted, which finishProgram does for each program.
int CompiledText::findLabel(int program, int label) const {
    const std::vector<Label>& labels = programs[program].labels;
    const auto it = std::lower_bound(labels.begin(), labels.end(), label,
                                     [](const Label& l, int n) { return l.number < n; });
    return it != labels.end() && it->number == label ? it->block : -1;
}

// Words are stored only for the addresses present, in address order. The word's position is
// therefore firstWord plus the number of present addresses below a. For example, with X, Z and F
// present, F is at firstWord + 2.
const Operand* CompiledText::word(const NcBlock& nc, Address a) const {
    const unsigned below = nc.wordMask & (bit(a) - 1u);
    return nc.wordMask & bit(a) ? &words[nc.firstWord + std::popcount(below)] : nullptr;
}

int CompiledText::column(const NcBlock& nc, Address a) const {
    const Operand* w = word(nc, a);
    // The pointer's offset into words is also its index into the parallel wordColumns.
    return w == nullptr ? 0 : wordColumns[w - words.data()];
}

CompiledText compileText(std::string_view text) {
    CompiledText out;
    // One block a line at most: grown once, never copied along the way.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    out.blocks.reserve(lines);
    out.nc.reserve(lines);
    Compiler compiler(out);
    // A leading "%" opens the program text and the next "%" closes it; a text
    // without a leading "%" is read up to its first "%".
    bool opened = false;
    int line = 0;
    std::size_t pos = 0;
    // The <= also reads the last line when the text has no final newline, and an empty line after
    // a trailing one.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view content = text.substr(pos, end - pos);
        // A CRLF line ending is stripped to its content.
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        ++line;
        pos = end + 1;
        const std::size_t first = content.find_first_not_of(" \t");
        // Blank lines are skipped, but the line number still counts them.
        if (first == std::string_view::npos) {
            continue;
        }
        if (content[first] == '%') {
            if (opened) {
                break;
            }
            opened = true;
            continue;
        }
        // Any content line counts as opening the text, so a later % ends the read.
        opened = true;
        compiler.compileLine(content, line);
    }
    // This order is required: the last program is closed and its labels sorted, the index is
    // built, and only then can jumps and calls be looked up.
    compiler.finishProgram();
    indexPrograms(out);
    compiler.resolveJumps();
    warnAfterReading(out);
    return out;
}

}  // namespace tesmara::check
