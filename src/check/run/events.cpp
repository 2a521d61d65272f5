/*
 * Event::tell replays one stored event by calling the sink method that matches its kind.
 * EventQueue records sink calls as events and later tells them on oldest first; m_head marks the
 * first event not yet told. Told events stay in the vector until compaction or emptying removes
 * them. Fanout passes each call to all its sinks in order, but sends commands and command ends
 * only to the sinks that hear them, picked once at construction.
 */
#include "check/run/events.hpp"

#include <algorithm>
#include <iterator>

namespace tesmara::check {

void Event::tell(MoveSink& to) const {
    switch (kind) {
        case Kind::Block:
            to.block(place);
            break;
        case Kind::Variable:
            to.variable(number, value, place);
            break;
        case Kind::Modes:
            to.modes(modes, place);
            break;
        case Kind::Move:
            to.move(segment, place);
            break;
        case Kind::ToolChange:
            to.toolChange(number, place);
            break;
        case Kind::Dwell:
            to.dwell(value, place);
            break;
        case Kind::Command:
            // The stored segment is passed as the command's first move only when words.planned is
            // above zero, and as null otherwise.
            to.command({modes, words, words.planned > 0 ? &segment : nullptr}, place);
            break;
        case Kind::CommandDone:
            to.commandDone(place);
            break;
    }
}

Event& EventQueue::push(Event::Kind kind, const Place& p) {
    // The told events are dropped now and then, not one by one.
    if (m_head > 0 && m_head * 2 >= m_events.size()) {
        m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    Event& e = m_events.emplace_back();
    e.kind = kind;
    e.place = p;
    return e;
}

void EventQueue::pop(MoveSink& to) {
    m_events[m_head].tell(to);
    drop();
}

void EventQueue::drop() {
    ++m_head;
    // Once the last event is told, the vector is cleared at once and no erase is needed.
    if (m_head == m_events.size()) {
        m_events.clear();
        m_head = 0;
    }
}

void EventQueue::popAll(MoveSink& to) {
    while (!empty()) {
        pop(to);
    }
}

Fanout::Fanout(std::vector<MoveSink*> to) : m_to(std::move(to)) {
    // The hearing list is fixed here, so a sink whose hearsCommands answer changes later is not
    // picked up.
    std::copy_if(m_to.begin(), m_to.end(), std::back_inserter(m_hearing),
                 [](const MoveSink* s) { return s->hearsCommands(); });
}

void Fanout::block(const Place& p) {
    for (MoveSink* s : m_to) {
        s->block(p);
    }
}

void Fanout::variable(int number, double value, const Place& p) {
    for (MoveSink* s : m_to) {
        s->variable(number, value, p);
    }
}

void Fanout::modes(const Modes& modes, const Place& p) {
    for (MoveSink* s : m_to) {
        s->modes(modes, p);
    }
}

void Fanout::move(const Segment& segment, const Place& p) {
    for (MoveSink* s : m_to) {
        s->move(segment, p);
    }
}

void Fanout::toolChange(int tool, const Place& p) {
    for (MoveSink* s : m_to) {
        s->toolChange(tool, p);
    }
}

void Fanout::dwell(double seconds, const Place& p) {
    for (MoveSink* s : m_to) {
        s->dwell(seconds, p);
    }
}

void Fanout::end(EndReason reason, std::int64_t blocks) {
    for (MoveSink* s : m_to) {
        s->end(reason, blocks);
    }
}

void Fanout::command(const BlockCommand& c, const Place& p) {
    for (MoveSink* s : m_hearing) {
        s->command(c, p);
    }
}

void Fanout::commandDone(const Place& p) {
    for (MoveSink* s : m_hearing) {
        s->commandDone(p);
    }
}

// The Machine reads this once to decide whether to send commands at all.
bool Fanout::hearsCommands() const {
    return !m_hearing.empty();
}

}  // namespace tesmara::check
