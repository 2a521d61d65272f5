#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "check/sink.hpp"

namespace tesmara::check {

// Keeps the first moves of a run for drawing (CheckResult::segments): a
// program that never ends would otherwise fill the memory with one loop.
class MoveStore final : public MoveSink {
public:
    MoveStore(std::vector<Segment>& segments, std::size_t limit)
        : m_segments(segments), m_limit(limit) {
        m_segments.clear();
    }

    // Inline: the run tells it every move.
    void move(const Segment& s, const Place&) override {
        if (m_segments.size() < m_limit) {
            if (m_segments.size() == m_segments.capacity()) {
                grow();
            }
            m_segments.push_back(s);
        }
    }
    bool full() const { return m_segments.size() >= m_limit; }
    // The kept moves, for a start that becomes known after them.
    template <typename F>
    void forEach(F&& f) {
        std::for_each(m_segments.begin(), m_segments.end(), f);
    }

private:
    // Grown to the limit and no further, so that a run that goes on and on
    // holds no more moves than the limit.
    void grow() {
        m_segments.reserve(std::min(std::max<std::size_t>(64, 2 * m_segments.capacity()), m_limit));
    }

    std::vector<Segment>& m_segments;
    std::size_t m_limit;
};

}  // namespace tesmara::check
