// An NC block: its words read, its modes and moves planned and checked, then
// applied and told.
#include <bit>

#include "check/run/machine.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {

namespace {

// A dwell's seconds: P in milliseconds or X in seconds; none is no wait.
double dwellSeconds(const Words& w) {
    constexpr double kMillisecond = 0.001;
    return w.has(Address::P) ? w[Address::P] * kMillisecond
                             : (w.has(Address::X) ? w[Address::X] : 0.0);
}

// Whether a planned move is made: a line that goes nowhere is not.
bool makes(const Segment& s, double squared) {
    return s.shape != Shape::Line || squared >= kSamePoint * kSamePoint;
}

BlockCommand commandOf(const NcBlock& nc, const Words& w, const ModalState& next,
                       const Planned& planned, const double* squared) {
    const auto written = [&w](Address a) { return w.has(a) ? w[a] : 0.0; };
    int made = 0;
    for (int i = 0; i < planned.count; ++i) {
        made += makes(planned.moves[i], squared[i]) ? 1 : 0;
    }
    return {modesOf(next),
            {nc.mCodes,
             w.present,
             nc.home,
             planned.count,
             made,
             {written(Address::X), written(Address::Y), written(Address::Z)},
             planned.cycle},
            planned.count > 0 ? &planned.moves[0] : nullptr};
}

}  // namespace

// Inline, as every NC block reads its words; a fault is told apart.
inline bool Machine::readWords(const NcBlock& nc, Words& words) {
    const Operand* operand = m_text.words.data() + nc.firstWord;
    for (unsigned mask = nc.wordMask; mask != 0; mask &= mask - 1, ++operand) {
        const int i = std::countr_zero(mask);
        const double v = m_eval.operand(*operand);
        if (std::isfinite(v)) {  // a fault, infinity and vacant are none of them
            words.value[i] = v;
            words.present |= std::uint16_t(1u << i);
        } else if (m_eval.failed() || std::isinf(v)) {
            return fault(Message::InfiniteAddress, {std::string(1, kAddressLetters[i])});
        }
    }
    return true;
}

bool Machine::executeNc(const Block& block) {
    const NcBlock& nc = m_text.nc[block.nc];
    Words w;
    if (!readWords(nc, w)) {
        return false;
    }
    if (nc.setData && !setData(nc, w)) [[unlikely]] {
        return false;
    }
    // Read, check, apply: the block's modes are built apart and become the
    // machine's only when its words, moves and positions are sound.
    ModalState& next = m_state == &m_states[0] ? m_states[1] : m_states[0];
    next = *m_state;
    double squared[2];  // a block moves at most twice
    const bool sound = m_planner.plan(nc, w, m_pc, next, m_planned, squared);
    if (const Settled& settled = m_planner.settled(); settled.axes != 0) [[unlikely]] {
        m_store.forEach([&](Segment& s) { settled.apply(s); });
        m_audience.settle(settled);
    }
    if (!sound) {
        const Fault& f = m_planner.fault();
        return error(f.message, f.args,
                     f.word >= 0 ? m_text.column(nc, static_cast<Address>(f.word)) : 0);
    }
    const double pause = nc.dwell ? dwellSeconds(w) : 0.0;
    if (pause < 0.0) {
        return error(Message::DwellNegative, {formatShort(pause)});
    }
    const double zBefore = m_state->position.z;
    m_state = &next;
    if (nc.lengthComp == 1 || nc.home) {
        inspectBlock(m_text, place(block), nc, w, next, m_planned, zBefore, m_warnings);
    }
    if (m_commands) [[unlikely]] {
        m_audience.now().command(commandOf(nc, w, next, m_planned, squared), place(block));
    }
    return apply(block, nc, w, pause, squared);
}

// The block's effects, once it is sound: its tool, local zero, dwell and
// moves told to every listener.
inline bool Machine::apply(const Block& block, const NcBlock& nc, const Words& w, double dwell,
                           const double* squared) {
    const Place at = place(block);
    if (nc.mCodes != 0) {
        m_lastM = kMCodes[std::countr_zero(nc.mCodes)];
    }
    if (hasM(nc, 6)) {
        m_totals.toolChange(m_state->tool, at);
        if (m_audience.listening()) {
            m_audience.now().toolChange(m_state->tool, at);
        }
    }
    if (nc.localShift) {
        m_totals.localZero(m_planner.origin(*m_state), m_state->shift);
    }
    if (nc.dwell) [[unlikely]] {
        m_totals.dwell(dwell, at);
        if (m_audience.listening()) {
            m_audience.now().dwell(dwell, at);
        }
    }
    Summary& sum = m_result.summary;
    const double feed = sum.feedLength;
    const double rapid = sum.rapidLength;
    const double seconds = sum.cycleSeconds;
    for (int i = 0; i < m_planned.count; ++i) {
        account(block, m_planned.moves[i], squared[i]);
    }
    if (m_planned.cycle) [[unlikely]] {
        applyCycle(block);
    }
    if (!std::isfinite(sum.feedLength + sum.rapidLength + sum.cycleSeconds)) {
        // The totals before the block are given back when its moves overflow them.
        sum.feedLength = feed;
        sum.rapidLength = rapid;
        sum.cycleSeconds = seconds;
        return error(Message::RunTooLarge);
    }
    if (hasM(nc, 5)) {
        m_state->spindle = SpindleTurn::Stopped;
    }
    if (nc.lengthComp >= 0) {
        m_moveWarnings.modes(modesOf(*m_state), at);
    }
    if (m_audience.listening()) {
        m_audience.after(*m_state, place(block));
    }
    if (m_commands) [[unlikely]] {
        m_audience.now().commandDone(place(block));
    }
    if (nc.mCodes & kFlowCodes) {
        return flow(nc, w);
    }
    if (!m_modalCalls.empty()) [[unlikely]] {
        constexpr std::uint16_t kAxes = bit(Address::X) | bit(Address::Y) | bit(Address::Z);
        if (nc.endModalCall) {
            m_modalCalls.pop_back();
        } else if ((w.present & kAxes) && !nc.dwell && !nc.localShift &&
                   m_modalCalls.back().depth == static_cast<int>(m_macroLevels.size())) {
            return callAfterMove();
        }
    }
    ++m_pc;
    return true;
}

// One planned move: made unless it is a line that goes nowhere, and told to
// the run's own listeners and the caller's.
inline void Machine::account(const Block& block, Segment& s, double squared, bool warn) {
    if (!makes(s, squared)) {
        return;
    }
    s.program = m_text.programs[block.program].number;
    s.line = block.line;
    const Place at = place(block);  // the move's own index: the moves before it
    ++m_result.summary.moves;
    m_lastMove = at;
    m_store.move(s, at);
    m_totals.move(s, at);
    if (warn) [[likely]] {
        m_moveWarnings.move(s, at);
    }
    if (m_audience.listening()) [[unlikely]] {
        m_audience.now().move(s, at);
    }
}

// A canned cycle's steps in their order: its moves, its dwells, and its
// spindle stops and reversals, which listeners hear as passing modes. The
// rapids inside a hole (retracts, the way back to a peck's depth, shifts)
// are the cycle's own, not rapids into the work; the way to R is warned about.
void Machine::applyCycle(const Block& block) {
    for (CycleStep& step : m_planned.steps) {
        const Place at = place(block);
        switch (step.kind) {
            case CycleStep::Kind::Move: {
                const Segment& s = step.move;
                const double dx = s.end.x - s.start.x;
                const double dy = s.end.y - s.start.y;
                const double dz = s.end.z - s.start.z;
                account(block, step.move, dx * dx + dy * dy + dz * dz,
                        !step.inHole || s.kind == MoveKind::Feed);
                break;
            }
            case CycleStep::Kind::Dwell:
                m_totals.dwell(step.seconds, at);
                if (m_audience.listening()) {
                    m_audience.now().dwell(step.seconds, at);
                }
                break;
            case CycleStep::Kind::Spindle:
                if (m_audience.listening()) {
                    Modes modes = modesOf(*m_state);
                    modes.spindle = step.spindle;
                    m_audience.now().modes(modes, at);
                }
                break;
        }
    }
}

}  // namespace tesmara::check
