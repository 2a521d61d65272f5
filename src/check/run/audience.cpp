/*
 * Passes run events to the caller's listeners. Events wait in a queue while the start position is
 * unsettled, and the queue is released once it settles, grows too large, or the run ends. A mode
 * change is forwarded only when it differs from the last modes told.
 */
#include "check/run/audience.hpp"

namespace tesmara::check {

namespace {

bool same(const Point3& a, const Point3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameModes(const Modes& a, const Modes& b) {
    return a.motion == b.motion && a.absolute == b.absolute && a.polar == b.polar &&
           a.compensation == b.compensation && a.compensationRegister == b.compensationRegister &&
           a.lengthComp == b.lengthComp && a.lengthRegister == b.lengthRegister &&
           a.workOffset == b.workOffset && same(a.shift, b.shift) && a.feed == b.feed &&
           a.speed == b.speed && a.spindle == b.spindle && a.tool == b.tool;
}

}  // namespace

void Audience::after(const ModalState& state, const Place& place) {
    const Modes now = modesOf(state);
    if (!sameModes(now, m_told)) {
        m_told = now;
        m_to->modes(now, place);
    }
    // A start never given whole may hold the listeners' moves no longer.
    constexpr std::size_t kMostHeld = 100'000;
    // Flushing once is enough: after this, m_to points at the listeners and every later event goes
    // straight to them.
    if (m_to == &m_held && (state.unsettled == 0 || m_held.size() > kMostHeld)) {
        m_held.popAll(*m_listeners);
        m_to = m_listeners;
    }
}

void Audience::end(EndReason reason, std::int64_t blocks) {
    if (m_to == nullptr) {
        return;
    }
    // Release the queue first so the listeners hear every held event before the end.
    m_held.popAll(*m_listeners);
    m_to = m_listeners;
    m_to->end(reason, blocks);
}

}  // namespace tesmara::check
