// Macro calls: G65 once, G66 after every move until G67, each with local
// variables of its own; and assignments to a computed variable number.
#include <algorithm>

#include "check/read/variables.hpp"
#include "check/run/machine.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

// Macro levels G65 and G66 may nest; subprogram calls do not count.
constexpr int kMaxMacroDepth = 4;
constexpr int kMostRepeats = 9999;

}  // namespace

// P, L and the arguments of a G65 or G66 block, as its locals will hold them.
bool Machine::readCall(const Block& block, int& program, int& repeats, Locals& given) {
    const MacroCall& call = m_text.calls[block.nc];
    const std::string code = std::to_string(call.code);
    const double p = m_eval.operand(call.program);
    const double l = m_eval.operand(call.repeats);
    if (m_eval.failed() || std::isinf(p) || std::isinf(l)) {
        return fault(Message::InfiniteAddress, {std::isinf(p) ? "P" : "L"});
    }
    if (isVacant(p)) {
        return error(Message::MacroCallVacant, {code});
    }
    const ProgramInfo* info = m_text.findProgram(whole(p));
    if (info == nullptr) {
        return error(Message::MacroCallMissingProgram, {code, std::to_string(whole(p))});
    }
    program = static_cast<int>(info - m_text.programs.data());
    repeats = isVacant(l) ? 1 : whole(l);
    if (repeats < 0 || repeats > kMostRepeats) {
        return error(Message::MacroRepeatOutOfRange, {code, formatShort(l)});
    }
    given.fill(vacant());
    const MacroArgument* first = m_text.arguments.data() + call.firstArgument;
    for (const MacroArgument* a = first; a != first + call.argumentCount; ++a) {
        const double v = m_eval.operand(a->value);
        if (m_eval.failed() || std::isinf(v)) {
            return m_eval.failed()
                       ? fault(Message::Overflow)
                       : error(Message::InfiniteAddress, {std::string(1, a->letter)}, a->column);
        }
        if (!isVacant(v)) {
            given[a->var] = v;  // a later letter for the same variable is the one taken
        }
    }
    return true;
}

bool Machine::macroCall(const Block& block) {
    int program = 0;
    int repeats = 0;
    Locals given;
    if (!readCall(block, program, repeats, given)) {
        return false;
    }
    if (block.kind == BlockKind::MacroCall) {
        return enterMacro(program, repeats, given, m_pc + 1);
    }
    m_modalCalls.push_back({program, repeats, static_cast<int>(m_macroLevels.size()), given});
    ++m_pc;
    return true;
}

// The caller's locals are kept aside and come back when the macro ends.
bool Machine::enterMacro(int program, int repeats, const Locals& given, int returnBlock) {
    if (repeats == 0) {
        m_pc = returnBlock;
        return true;
    }
    if (m_macroLevels.size() >= kMaxMacroDepth) {
        return error(Message::MacroNestingTooDeep, {std::to_string(kMaxMacroDepth)});
    }
    MacroLevel& level = m_macroLevels.emplace_back();
    std::copy(m_vars.begin(), m_vars.begin() + kLocalCount, level.caller.begin());
    level.given = given;
    std::copy(given.begin(), given.end(), m_vars.begin());
    m_frames.push_back({returnBlock, repeats - 1, m_program, true});
    m_program = program;
    const ProgramInfo& info = m_text.programs[program];
    m_endBlock = info.endBlock;
    m_pc = info.firstBlock;
    return true;
}

void Machine::leaveMacro() {
    const Locals& caller = m_macroLevels.back().caller;
    std::copy(caller.begin(), caller.end(), m_vars.begin());
    m_macroLevels.pop_back();
    // A G66 the macro left on ends with it.
    const int depth = static_cast<int>(m_macroLevels.size());
    while (!m_modalCalls.empty() && m_modalCalls.back().depth > depth) {
        m_modalCalls.pop_back();
    }
}

// G66's call after a move block of its own macro level; a macro it calls
// moves without calling again unless it gives a G66 of its own.
bool Machine::callAfterMove() {
    const ModalCall& call = m_modalCalls.back();
    return enterMacro(call.program, call.repeats, call.given, m_pc + 1);
}

bool Machine::assignIndirect(const Block& block, double value) {
    const double target = m_eval.operand(m_text.targets[block.indirect]);
    if (m_eval.failed()) {
        return fault(Message::Overflow);
    }
    const double n = std::round(orZero(target));
    const int number = n > 0 && n < kVariableSpace ? canonicalVariable(static_cast<int>(n)) : 0;
    if (!isStoredVariable(number) && (!isSettableSystemVariable(number) ||
                                      number == kAlarmVariable || number == kStopVariable)) {
        return error(Message::VariableNotSettableHere, {formatShort(orZero(target))});
    }
    if (std::isinf(value)) {
        return error(Message::InfiniteVariable, {formatShort(n)});
    }
    if (!isStoredVariable(number)) {
        return setSystemVariable(block, number, value);
    }
    m_vars[number] = value;
    if (m_audience.listening()) [[unlikely]] {
        m_audience.now().variable(static_cast<int>(n), value, place(block));
    }
    return true;
}

}  // namespace tesmara::check
