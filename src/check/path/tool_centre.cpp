/*
 * Sits between the run and the next move sink and passes events on in order while the compensator
 * turns programmed moves into tool-centre moves. A move the compensator cannot place alone is
 * pushed to it and queued, and any event after it waits behind it. drain releases the queue once
 * the compensator is ready, and end flushes it. After the compensator fails, moves are dropped but
 * other events still pass.
 */
#include "check/path/compensation.hpp"
#include "check/run/events.hpp"
#include "check/sink.hpp"

namespace tesmara::check {

ToolCentre::ToolCentre(const ToolTable& tools, MoveSink& next)
    : m_compensator(std::make_unique<Compensator>(tools)),
      m_waiting(std::make_unique<EventQueue>()),
      m_next(next) {}

ToolCentre::~ToolCentre() = default;

// Events before the first waiting move go straight on.
void ToolCentre::block(const Place& p) {
    // Once a move waits, an event sent straight on would reach the next sink before that move's
    // pieces, so it queues behind the move instead.
    m_waiting->empty() ? m_next.block(p) : m_waiting->block(p);
}

void ToolCentre::variable(int number, double value, const Place& p) {
    m_waiting->empty() ? m_next.variable(number, value, p) : m_waiting->variable(number, value, p);
}

void ToolCentre::modes(const Modes& modes, const Place& p) {
    m_waiting->empty() ? m_next.modes(modes, p) : m_waiting->modes(modes, p);
}

void ToolCentre::toolChange(int tool, const Place& p) {
    m_waiting->empty() ? m_next.toolChange(tool, p) : m_waiting->toolChange(tool, p);
}

void ToolCentre::dwell(double seconds, const Place& p) {
    m_waiting->empty() ? m_next.dwell(seconds, p) : m_waiting->dwell(seconds, p);
}

void ToolCentre::command(const BlockCommand& c, const Place& p) {
    m_waiting->empty() ? m_next.command(c, p) : m_waiting->command(c, p);
}

void ToolCentre::commandDone(const Place& p) {
    m_waiting->empty() ? m_next.commandDone(p) : m_waiting->commandDone(p);
}

void ToolCentre::move(const Segment& s, const Place& p) {
    if (m_compensator->failed()) {
        return;
    }
    // A move skips the queue only when nothing waits before it and the compensator lets it pass as
    // it is.
    if (m_waiting->empty() && m_compensator->passes(s)) {
        m_next.move(s, p);
        return;
    }
    m_compensator->push(s);
    m_waiting->move(s, p);
    drain(false);
}

void ToolCentre::end(EndReason reason, std::int64_t blocks) {
    // With last true the compensator places its final waiting move without a following one, so
    // every piece is out before end is told.
    drain(true);
    m_next.end(reason, blocks);
}

// Tells the waiting events on up to the first move that still waits for the
// one after it; after a fault no move is passed on.
void ToolCentre::drain(bool last) {
    while (!m_waiting->empty()) {
        const Event& e = m_waiting->front();
        if (e.kind != Event::Kind::Move) {
            m_waiting->pop(m_next);
            continue;
        }
        if (!m_compensator->failed()) {
            // Not ready means this move's end depends on a move not yet seen, so the loop stops
            // and holds this move and every event behind it.
            if (!m_compensator->ready(last)) {
                return;
            }
            m_compensator->step();
            for (const Segment& piece : m_compensator->pieces()) {
                m_next.move(piece, e.place);
            }
        }
        m_waiting->drop();
    }
}

const Segment& ToolCentre::programmed() const {
    return m_compensator->source();
}

const std::vector<Diagnostic>& ToolCentre::diagnostics() const {
    return m_compensator->diagnostics();
}

const std::vector<int>& ToolCentre::registersWithoutRadius() const {
    return m_compensator->registersWithoutRadius();
}

}  // namespace tesmara::check
