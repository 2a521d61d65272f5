#include "check/run/machine.hpp"
#include "check/sink.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "check/out/expand_run.hpp"
#include "check/path/centre_store.hpp"
#include "check/path/circles.hpp"
#include "check/read/read_warnings.hpp"
#include "check/read/variables.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

constexpr int kMaxCallDepth = 10;  // subprogram calls (M98)
// Expression operations a block may take on average before the run counts
// as one that does not end.
constexpr std::int64_t kOpsPerBlock = 16;

// Whether any block turns G41 or G42 on: the expanded centre path then writes
// every move as the tool centre makes it.
bool compensates(const CompiledText& text) {
    return std::any_of(text.nc.begin(), text.nc.end(),
                       [](const NcBlock& nc) { return nc.compensation > 0; });
}

bool isTrue(double v) {
    return orZero(v) != 0.0;
}

// The expression work past which the run does not end: more than
// kOpsPerBlock operations a block on average, without overflow at any limit.
std::int64_t workLimit(std::int64_t blockLimit) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (blockLimit < 0) {
        return -1;
    }
    if (blockLimit > (kMost - kOpsPerBlock) / kOpsPerBlock) {
        return kMost;
    }
    return blockLimit * kOpsPerBlock + kOpsPerBlock - 1;
}

}  // namespace

Machine::Machine(const CompiledText& text, const CheckOptions& options, CheckResult& result,
                 MoveSink* listeners)
    : m_text(text),
      m_options(options),
      m_result(result),
      m_vars(kVariableSpace, vacant()),
      m_eval(text.ops, m_vars.data(), options.comparison == Comparison::Exact),
      m_planner(options, text.blocks.size(), result.segments, listeners != nullptr, m_vars.data()),
      m_warnings(text, result.diagnostics),
      m_totals(result.summary, options.rapidRate),
      m_moveWarnings(m_warnings),
      m_store(result.segments, options.segmentLimit),
      m_audience(listeners, options.start.has_value()),
      m_workLimit(workLimit(options.blockLimit)),
      m_commands(listeners != nullptr && listeners->hearsCommands()) {
    for (const auto& [number, value] : options.keptVariables) {
        m_vars[number] = value;
    }
    setUpSystemVariables();
    if (options.start) {
        m_state->position = *options.start;
    } else {
        m_state->position = {0.0, 0.0, options.reference.z};
        m_state->unsettled = 3;
    }
}

void Machine::run() {
    if (m_text.programs.empty()) {
        m_result.summary.ended = true;
        m_audience.end(EndReason::Ended, 0);
        return;
    }
    m_pc = m_text.programs[0].firstBlock;
    m_endBlock = m_text.programs[0].endBlock;
    // The steps of every block are in this loop, not in a call per block.
    while (m_running) {
        if (m_pc >= m_endBlock) {
            // The end of a program's text: the run's end, or back to the caller.
            if (m_frames.empty()) {
                finish();
                break;
            }
            giveBack({});
            continue;
        }
        const Block& b = m_text.blocks[m_pc];
        if (!admit(b)) {
            break;
        }
        if (b.readsMachine) [[unlikely]] {
            refreshSystemVariables();
        }
        if (m_audience.listening()) [[unlikely]] {
            m_audience.now().block(place(b));
        }
        const bool going = dispatch(b);
        if (m_eval.takeFragile()) {
            m_warnings.warn(place(b), Message::FragileComparison);
        }
        if (!going) {
            break;
        }
    }
    m_result.variables.assign(m_vars.begin(), m_vars.begin() + kVariableCount);
    const Summary& sum = m_result.summary;
    m_audience.end(m_result.cancelled ? EndReason::Cancelled
                   : sum.ended        ? EndReason::Ended
                   : sum.endless      ? EndReason::BlockLimit
                                      : EndReason::Error,
                   sum.blocksExecuted);
}
bool Machine::error(Message message, std::vector<std::string> args, int column) {
    const Block& b = m_text.blocks[m_pc];
    m_result.summary.endless = codeOf(message) == Code::BlockLimit;
    m_result.diagnostics.push_back(makeDiagnostic(message, m_text.programs[b.program].number,
                                                  b.line, column, std::move(args)));
    m_running = false;
    return false;
}

void Machine::finish() {
    m_running = false;
    m_result.summary.ended = true;
    if (m_result.summary.moves > 0 && m_state->position.z <= 0.0) {
        m_result.diagnostics.push_back(makeDiagnostic(Message::NotSafeAtEnd, m_lastMove.program,
                                                      m_lastMove.line, 0,
                                                      {formatNumber(m_state->position.z)}));
    }
}

// Whether the block may run: it could be read, and the run is neither
// cancelled nor past its limits.
inline bool Machine::admit(const Block& b) {
    if (b.kind == BlockKind::Invalid) {
        m_running = false;  // told when the text was read
        return false;
    }
    // Cancelling is looked at once every few thousand blocks: often enough
    // to stop within a millisecond, seldom enough to cost nothing.
    constexpr std::uint64_t kEvery = 4096;
    const auto executed = static_cast<std::uint64_t>(m_result.summary.blocksExecuted);
    if (executed % kEvery == 0 && m_options.cancel != nullptr &&
        m_options.cancel->load(std::memory_order_relaxed)) {
        m_result.cancelled = true;
        m_running = false;
        return false;
    }
    const std::int64_t limit = m_options.blockLimit;
    const bool tooLong = m_eval.work() > m_workLimit;
    if (++m_result.summary.blocksExecuted > limit || tooLong) {
        --m_result.summary.blocksExecuted;
        return error(tooLong          ? Message::DoesNotEndWork
                     : m_mainRepeated ? Message::MainRepeatsAtM99
                                      : Message::DoesNotEnd,
                     {std::to_string(limit)});
    }
    return true;
}

inline bool Machine::condition(const Operand& operand, bool& holds) {
    const double c = m_eval.operand(operand);
    if (m_eval.failed()) {
        return fault(Message::Overflow);
    }
    holds = isTrue(c);
    return true;
}

// Inline in step(), as it runs for every block.
inline bool Machine::dispatch(const Block& b) {
    bool holds = false;
    switch (b.kind) {
        case BlockKind::Nc:
            return executeNc(b);
        case BlockKind::Assign:
            return assign(b) && (++m_pc, true);
        case BlockKind::Goto:
            return jump(b, b.cond);
        case BlockKind::IfGoto:
            return condition(b.cond, holds) && (holds ? jump(b, b.value) : (++m_pc, true));
        case BlockKind::IfThen:
            return condition(b.cond, holds) && (!holds || assign(b)) && (++m_pc, true);
        case BlockKind::While:
            if (!condition(b.value, holds)) {
                return false;
            }
            m_pc = holds ? m_pc + 1 : b.target;
            return true;
        case BlockKind::End:
            m_pc = b.target;
            return true;
        case BlockKind::MacroCall:
        case BlockKind::ModalCall:
            return macroCall(b);
        case BlockKind::Invalid:
            break;
    }
    return false;
}

// Inline in the block loop; the alarm and the faults are told apart.
inline bool Machine::assign(const Block& b) {
    const double v = m_eval.operand(b.value);
    if (m_eval.failed()) {
        return fault(Message::Overflow);
    }
    // One comparison leaves out #3000 and #[e]= (-1).
    if (static_cast<unsigned>(b.assignVar) < kVariableCount && !std::isinf(v)) [[likely]] {
        m_vars[b.assignVar] = v;
        if (m_audience.listening()) [[unlikely]] {
            m_audience.now().variable(b.assignVar, v, place(b));
        }
        return true;
    }
    if (b.indirect >= 0) {
        return assignIndirect(b, v);
    }
    if (b.assignVar != kAlarmVariable && !std::isinf(v)) {
        return setSystemVariable(b, b.assignVar, v);
    }
    if (b.assignVar == kAlarmVariable) {
        const std::string& text = m_text.messages[b.message];
        if (text.empty()) {
            return error(Message::Alarm, {formatShort(orZero(v))});
        }
        return error(Message::AlarmWithText, {formatShort(orZero(v)), text});
    }
    return error(Message::InfiniteVariable, {std::to_string(b.assignVar)});
}

// Most jumps go to a label known when the text was read.
inline bool Machine::jump(const Block& b, const Operand& label) {
    if (b.target >= 0) {
        m_pc = b.target;
        return true;
    }
    const double v = m_eval.operand(label);
    if (m_eval.failed()) {
        return fault(Message::Overflow);
    }
    const int n = whole(orZero(v));
    const int target = m_text.findLabel(b.program, n);
    if (target < 0) {
        return error(Message::MissingLabel, {std::to_string(n)});
    }
    // A literal label was looked at when the text was read.
    if (m_loops.empty()) {
        m_loops = innermostLoops(m_text);
    }
    if (entersLoop(m_text, m_loops, m_pc, target)) {
        return error(Message::GotoIntoLoopAlarm, {std::to_string(n)});
    }
    m_pc = target;
    return true;
}

bool Machine::call(const Words& words) {
    if (!words.has(Address::P)) {
        return error(Message::CallVacant);
    }
    const int number = whole(words[Address::P]);
    const ProgramInfo* p = m_text.findProgram(number);
    if (p == nullptr) {
        return error(Message::CallMissingProgram, {std::to_string(number)});
    }
    const int repeats = words.has(Address::L) ? whole(words[Address::L]) : 1;
    if (repeats <= 0) {
        ++m_pc;
        return true;
    }
    if (m_frames.size() - m_macroLevels.size() >= kMaxCallDepth) {
        return error(Message::NestingTooDeep, {std::to_string(kMaxCallDepth)});
    }
    m_frames.push_back({m_pc + 1, repeats - 1, m_program, false});
    m_program = static_cast<int>(p - m_text.programs.data());
    m_endBlock = p->endBlock;
    m_pc = p->firstBlock;
    return true;
}

// M99, or the end of a subprogram's text: repeat for L, else back to the caller.
bool Machine::giveBack(const Words& words) {
    if (m_frames.empty()) {
        m_mainRepeated = true;
        const ProgramInfo& main = m_text.programs[0];
        m_pc = main.firstBlock;
    } else if (m_frames.back().repeatsLeft > 0) {
        --m_frames.back().repeatsLeft;
        if (m_frames.back().macro) {
            const Locals& given = m_macroLevels.back().given;
            std::copy(given.begin(), given.end(), m_vars.begin());
        }
        m_pc = m_text.programs[m_program].firstBlock;
        return true;
    } else {
        if (m_frames.back().macro) {
            leaveMacro();
        }
        m_pc = m_frames.back().returnBlock;
        m_program = m_frames.back().program;
        m_endBlock = m_text.programs[m_program].endBlock;
        m_frames.pop_back();
    }
    if (!words.has(Address::P)) {
        return true;
    }
    const int n = whole(words[Address::P]);
    const int target = m_text.findLabel(m_program, n);
    if (target < 0) {
        return error(Message::ReturnLabelMissing, {std::to_string(n)});
    }
    m_pc = target;
    return true;
}

// A block with one of kFlowCodes: the end, a call or a return.
bool Machine::flow(const NcBlock& nc, const Words& words) {
    if (hasM(nc, 30) || hasM(nc, 2)) {
        finish();
        return false;
    }
    if (hasM(nc, 98)) {
        return call(words);
    }
    return giveBack(words);
}

// The evaluator's fault when it has one, else `otherwise`: the run ends.
bool Machine::fault(Message otherwise, std::vector<std::string> args) {
    if (m_eval.failed()) {
        return error(m_eval.fault().message, m_eval.fault().args);
    }
    return error(otherwise, std::move(args));
}

void run(const CompiledText& text, const CheckOptions& options, CheckResult& result,
         std::span<MoveSink* const> listeners) {
    result.segments.clear();
    result.summary = {};
    result.diagnostics = text.diagnostics;
    // A kept variable given a value is no longer read vacant.
    std::erase_if(result.diagnostics, [&](const Diagnostic& d) {
        return d.message == Message::StoredVariableNotSet &&
               std::any_of(options.keptVariables.begin(), options.keptVariables.end(),
                           [&](const auto& v) { return std::to_string(v.first) == d.args[0]; });
    });
    result.cancelled = false;
    result.tools = options.tools;
    std::vector<MoveSink*> to(listeners.begin(), listeners.end());
    // With a tool table the tool centre path is found as the run goes.
    CentreStore store(result, options.segmentLimit, options.rapidRate);
    std::vector<MoveSink*> behindCentre{&store};
    // The expanded program, behind the tool centre when it writes its path.
    const bool centreLineWritten =
        !options.tools.empty() && options.centreLine && options.expandTo && compensates(text);
    std::optional<RunWriter> writer;
    if (options.expandTo) {
        writer.emplace(options.expandTo, centreLineWritten);
        (centreLineWritten ? behindCentre : to).push_back(&*writer);
    }
    // One listener is told directly, several each in turn.
    Fanout centreListeners(behindCentre);
    std::optional<ToolCentre> centre;
    if (!options.tools.empty()) {
        centre.emplace(options.tools,
                       behindCentre.size() == 1 ? *behindCentre[0] : centreListeners);
        to.push_back(&*centre);
    }
    Fanout all(to);
    Machine machine(text, options, result, to.empty() ? nullptr : to.size() == 1 ? to[0] : &all);
    machine.run();
    if (centre) {
        store.finish(centre->registersWithoutRadius(), centre->diagnostics());
    } else {
        noteRegistersWithoutRadius(result);
    }
    summariseCircles(options.tools, result);
}

void run(const CompiledText& text, const CheckOptions& options, CheckResult& result) {
    run(text, options, result, {});
}

CheckResult run(const CompiledText& text, const CheckOptions& options) {
    CheckResult result;
    run(text, options, result);
    return result;
}

CheckResult checkProgram(std::string_view text, const CheckOptions& options) {
    return run(compileText(text), options);
}

bool CheckResult::hasError() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

std::optional<double> CheckResult::variable(int number) const {
    if (number < 0 || number >= static_cast<int>(variables.size()) || isVacant(variables[number])) {
        return std::nullopt;
    }
    return variables[number];
}

}  // namespace tesmara::check
