#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "check/check.hpp"

namespace tesmara::check {

// Where an event comes from: the program (its O number, as in Segment and
// Diagnostic), the 1-based line of the checked text, the count of blocks
// executed before this one (0 for the first), so that a listener can name
// "block k" of a run the same way every other listener does, and the count
// of moves made before the event (a move's own index in the run).
struct Place {
    std::int32_t program = 0;
    std::int32_t line = 0;
    std::int64_t block = 0;
    std::int64_t move = 0;
};

enum class SpindleTurn : std::int8_t { Stopped, Clockwise, CounterClockwise };

// The modal state as a listener sees it after a block committed it.
struct Modes {
    Motion motion = Motion::Rapid;
    bool absolute = true;  // G90
    bool polar = false;    // G16
    Compensation compensation = Compensation::Off;
    std::int32_t compensationRegister = 0;  // D
    bool lengthComp = false;                // G43
    std::int32_t lengthRegister = 0;        // H
    std::int32_t workOffset = 0;            // 0..5 for G54..G59, 6..53 for G54.1 P1..P48
    Point3 shift;                           // G52
    double feed = 0.0;                      // mm/min
    double speed = 0.0;                     // rpm
    SpindleTurn spindle = SpindleTurn::Stopped;
    std::int32_t tool = 0;  // in the spindle
};

// What an NC block carries beside its modes and moves.
struct BlockWords {
    std::uint16_t mCodes = 0;   // mBit of each M code
    std::uint16_t present = 0;  // bit(Address) of each address
    // 0, or the reference point a G28 (1) or G30 (2 to 4, its P) returns to:
    // the first move goes to the intermediate point.
    std::int32_t home = 0;
    std::int32_t planned = 0;  // moves planned
    std::int32_t made = 0;     // of them the moves made: a line to where the tool is makes none
    Point3 axes;               // X, Y and Z as written (increments under G91, polar under G16)
    bool cycle = false;        // a canned cycle's holes: its moves are told one by one
};

// An NC block as it takes effect: enough to write the run out again as
// plain G-code.
struct BlockCommand {
    Modes modes;  // as the block sets them
    BlockWords words;
    // The first planned move as planned then (nullptr when none), for the
    // time of the call: a listener keeps a copy.
    const Segment* first = nullptr;
};

// Why a run stopped.
enum class EndReason : std::uint8_t {
    Ended,       // M30, M02 or the end of the main program
    BlockLimit,  // a program that does not end
    Error,       // an error stopped it; its diagnostic is in the result
    Cancelled,
};

// A listener of a run. The interpreter calls it in execution order; a
// listener never reaches back into the interpreter. Every method has an empty
// default, so a listener overrides only what it needs.
class MoveSink {
public:
    virtual ~MoveSink() = default;

    // Every executed block, macro statements included, before its effects.
    virtual void block(const Place&) {}
    // A variable written by the block at `place` (NaN: made vacant).
    virtual void variable(int /*number*/, double /*value*/, const Place&) {}
    // The modes after a block that changed any of them.
    virtual void modes(const Modes&, const Place&) {}
    // One executed move in work coordinates (G52 and polar resolved), with
    // its tool, feed, spindle and source line in the segment.
    virtual void move(const Segment&, const Place&) {}
    virtual void toolChange(int /*tool*/, const Place&) {}
    virtual void dwell(double /*seconds*/, const Place&) {}
    // Once, last: why the run stopped and after how many blocks.
    virtual void end(EndReason, std::int64_t /*blocksExecuted*/) {}
    // An NC block whose checks passed, before its tool change, dwell and
    // moves; then, after its effects, the place past its moves. Told only
    // when some listener hears commands, as building them costs every block.
    virtual void command(const BlockCommand&, const Place&) {}
    virtual void commandDone(const Place&) {}
    virtual bool hearsCommands() const { return false; }
};

class Compensator;
class EventQueue;

// The tool centre stream: put between a run and a listener, it passes every
// event on in order, each move replaced by the moves of the tool centre where
// G41/G42 is on and `tools` gives the radius (as programmed elsewhere). A
// compensated move waits for the next move in the plane, the other side of its
// corner, and the events after it wait with it. A start-up, corner or arc the
// control would refuse ends the centre path: later moves are not passed on.
class ToolCentre final : public MoveSink {
public:
    ToolCentre(const ToolTable& tools, MoveSink& next);
    ~ToolCentre() override;

    void block(const Place& p) override;
    void variable(int number, double value, const Place& p) override;
    void modes(const Modes& modes, const Place& p) override;
    void move(const Segment& s, const Place& p) override;
    void toolChange(int tool, const Place& p) override;
    void dwell(double seconds, const Place& p) override;
    // Passes the waiting moves on first.
    void end(EndReason reason, std::int64_t blocks) override;
    void command(const BlockCommand& c, const Place& p) override;
    void commandDone(const Place& p) override;
    bool hearsCommands() const override { return m_next.hearsCommands(); }

    // While `next` is told a piece: the programmed move it comes from.
    const Segment& programmed() const;
    // Why the centre path ended, and the D registers the table lacks.
    const std::vector<Diagnostic>& diagnostics() const;
    const std::vector<int>& registersWithoutRadius() const;

private:
    void drain(bool last);

    std::unique_ptr<Compensator> m_compensator;
    std::unique_ptr<EventQueue> m_waiting;  // from the first waiting move on
    MoveSink& m_next;
};

// Runs `text` and tells every listener what happens, each in turn, beside
// the result's own listeners (totals, warnings, stored moves) and the
// expanded program's writer.
void run(const CompiledText& text, const CheckOptions& options, CheckResult& result,
         std::span<MoveSink* const> listeners);

}  // namespace tesmara::check
