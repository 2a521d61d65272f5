#include "check/read/read_warnings.hpp"

#include <bit>
#include <bitset>
#include <string>
#include <vector>

namespace tesmara::check {

namespace {

constexpr int kFirstKept = 500;  // #500-#999 keep their values through power-off

bool isKept(int n) {
    return n >= kFirstKept && n < kVariableCount;
}

template <class F>
void forEachRead(const CompiledText& text, const Operand& o, F&& f) {
    switch (o.kind) {
        case Operand::Kind::Var:
        case Operand::Kind::NegVar:
            f(o.var);
            return;
        case Operand::Kind::Expr:
        case Operand::Kind::Pair:
            for (int i = o.first; i < o.first + o.count; ++i) {
                if (text.ops[i].code == OpCode::Var) {
                    f(text.ops[i].var);
                }
            }
            return;
        case Operand::Kind::Const:
            return;
    }
}

template <class F>
void forEachRead(const CompiledText& text, const Block& b, F&& f) {
    if (b.kind == BlockKind::MacroCall || b.kind == BlockKind::ModalCall) {
        const MacroCall& call = text.calls[b.nc];
        forEachRead(text, call.program, f);
        forEachRead(text, call.repeats, f);
        for (int i = call.firstArgument; i < call.firstArgument + call.argumentCount; ++i) {
            forEachRead(text, text.arguments[i].value, f);
        }
        return;
    }
    if (b.indirect >= 0) {
        forEachRead(text, text.targets[b.indirect], f);
    }
    if (b.kind == BlockKind::Nc) {
        const NcBlock& nc = text.nc[b.nc];
        const int count = std::popcount(nc.wordMask);
        for (int i = nc.firstWord; i < nc.firstWord + count; ++i) {
            forEachRead(text, text.words[i], f);
        }
        return;
    }
    forEachRead(text, b.cond, f);
    forEachRead(text, b.value, f);
}

void warnStoredVariables(CompiledText& text) {
    std::bitset<kVariableCount> set;
    for (const Block& b : text.blocks) {
        if ((b.kind == BlockKind::Assign || b.kind == BlockKind::IfThen) && isKept(b.assignVar)) {
            set.set(b.assignVar);
        }
    }
    std::bitset<kVariableCount> told;
    for (const Block& b : text.blocks) {
        forEachRead(text, b, [&](int n) {
            if (isKept(n) && !set.test(n) && !told.test(n)) {
                told.set(n);
                text.diagnostics.push_back(makeDiagnostic(Message::StoredVariableNotSet,
                                                          text.programs[b.program].number, b.line,
                                                          0, {std::to_string(n)}));
            }
        });
    }
}

// A jump into a loop is an alarm when it is taken: it is told here, and the
// run looks at it again when it jumps.
void warnJumpsIntoLoops(CompiledText& text) {
    const std::vector<int> loop = innermostLoops(text);
    for (std::size_t g = 0; g < text.blocks.size(); ++g) {
        Block& b = text.blocks[g];
        if ((b.kind != BlockKind::Goto && b.kind != BlockKind::IfGoto) || b.target < 0) {
            continue;
        }
        if (entersLoop(text, loop, static_cast<int>(g), b.target)) {
            const Operand& label = b.kind == BlockKind::Goto ? b.cond : b.value;
            text.diagnostics.push_back(
                makeDiagnostic(Message::GotoIntoLoop, text.programs[b.program].number, b.line, 0,
                               {std::to_string(static_cast<int>(label.value))}));
            b.target = -1;
        }
    }
}

}  // namespace

void warnAfterReading(CompiledText& text) {
    warnStoredVariables(text);
    warnJumpsIntoLoops(text);
}

std::vector<int> innermostLoops(const CompiledText& text) {
    std::vector<int> loop(text.blocks.size(), -1);
    std::vector<int> open;
    for (std::size_t i = 0; i < text.blocks.size(); ++i) {
        const Block& b = text.blocks[i];
        if (!open.empty() && static_cast<int>(i) >= text.blocks[open.back()].target) {
            open.pop_back();  // a loop whose END could not be read
        }
        loop[i] = open.empty() ? -1 : open.back();
        if (b.kind == BlockKind::While && b.target > static_cast<int>(i)) {
            open.push_back(static_cast<int>(i));
        } else if (b.kind == BlockKind::End && !open.empty() && b.target == open.back()) {
            open.pop_back();
        }
    }
    return loop;
}

bool entersLoop(const CompiledText& text, const std::vector<int>& loops, int from, int to) {
    for (int w = loops[to]; w >= 0; w = loops[w]) {
        if (!(w < from && from < text.blocks[w].target)) {
            return true;
        }
    }
    return false;
}

}  // namespace tesmara::check
