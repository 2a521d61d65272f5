#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "check/sink.hpp"

namespace tesmara::check {

// One event of a run, kept to be told later.
struct Event {
    enum class Kind : std::uint8_t {
        Block,
        Variable,
        Modes,
        Move,
        ToolChange,
        Dwell,
        Command,
        CommandDone,
    };
    Kind kind = Kind::Block;
    int number = 0;  // the variable or the tool
    double value = 0.0;
    Place place;
    Segment segment;  // also a command's first move
    Modes modes;      // also a command's
    BlockWords words;

    void tell(MoveSink& to) const;
};

// Events kept back in their order: while X and Y of the start are unknown,
// and while a move waits for the one after it.
class EventQueue final : public MoveSink {
public:
    void block(const Place& p) override { push(Event::Kind::Block, p); }
    void variable(int number, double value, const Place& p) override {
        Event& e = push(Event::Kind::Variable, p);
        e.number = number;
        e.value = value;
    }
    void modes(const Modes& modes, const Place& p) override {
        push(Event::Kind::Modes, p).modes = modes;
    }
    void move(const Segment& s, const Place& p) override { push(Event::Kind::Move, p).segment = s; }
    void toolChange(int tool, const Place& p) override {
        push(Event::Kind::ToolChange, p).number = tool;
    }
    void dwell(double seconds, const Place& p) override {
        push(Event::Kind::Dwell, p).value = seconds;
    }
    void command(const BlockCommand& c, const Place& p) override {
        Event& e = push(Event::Kind::Command, p);
        e.modes = c.modes;
        e.words = c.words;
        if (c.first != nullptr) {
            e.segment = *c.first;
        }
    }
    void commandDone(const Place& p) override { push(Event::Kind::CommandDone, p); }

    bool empty() const { return m_head == m_events.size(); }
    std::size_t size() const { return m_events.size() - m_head; }
    const Event& front() const { return m_events[m_head]; }
    // The kept moves, for a start that becomes known after them.
    template <typename F>
    void forEachMove(F&& f) {
        for (std::size_t i = m_head; i < m_events.size(); ++i) {
            if (m_events[i].kind == Event::Kind::Move) {
                f(m_events[i].segment);
            }
        }
    }
    // Tells the oldest event on and forgets it.
    void pop(MoveSink& to);
    void drop();
    void popAll(MoveSink& to);

private:
    Event& push(Event::Kind kind, const Place& p);

    std::vector<Event> m_events;
    std::size_t m_head = 0;
};

// Tells every listener the same event, each in turn.
class Fanout final : public MoveSink {
public:
    explicit Fanout(std::vector<MoveSink*> to);

    void block(const Place& p) override;
    void variable(int number, double value, const Place& p) override;
    void modes(const Modes& modes, const Place& p) override;
    void move(const Segment& s, const Place& p) override;
    void toolChange(int tool, const Place& p) override;
    void dwell(double seconds, const Place& p) override;
    void end(EndReason reason, std::int64_t blocks) override;
    void command(const BlockCommand& c, const Place& p) override;
    void commandDone(const Place& p) override;
    bool hearsCommands() const override;

private:
    std::vector<MoveSink*> m_to;
    std::vector<MoveSink*> m_hearing;  // those that hear commands
};

}  // namespace tesmara::check
