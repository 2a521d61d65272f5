#pragma once

#include "check/path/planner.hpp"
#include "check/run/events.hpp"

namespace tesmara::check {

// The listeners a caller gave the run: told every event in order, with the
// events held back while X or Y of the start is unknown, so that no listener
// hears a move from a place the tool never was.
class Audience {
public:
    // `to`: nullptr when nobody listens.
    Audience(MoveSink* to, bool startKnown)
        : m_to(to != nullptr && !startKnown ? &m_held : to), m_listeners(to) {}

    bool listening() const { return m_to != nullptr; }
    // Who hears the run now: the listeners, or the hold.
    MoveSink& now() { return *m_to; }
    // The modes after a block, when they changed, and the held events once
    // the start is known.
    void after(const ModalState& state, const Place& place);
    void settle(const Settled& settled) {
        m_held.forEachMove([&](Segment& s) { settled.apply(s); });
    }
    void end(EndReason reason, std::int64_t blocks);

private:
    MoveSink* m_to;
    MoveSink* m_listeners;
    EventQueue m_held;
    Modes m_told;  // the modes the listeners know
};

}  // namespace tesmara::check
