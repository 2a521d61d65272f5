#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/chunks.hpp"
#include "check/sink.hpp"
#include "machine/machine_profile.hpp"

namespace tesmara {

// A run's time on a machine, in seconds, by what the machine is doing.
struct CycleTime {
    double cutting = 0.0;     // feed moves
    double rapid = 0.0;       // rapids, each axis at its own rate
    double toolChange = 0.0;  // M6
    double other = 0.0;       // dwells and spindle starts

    double total() const { return cutting + rapid + toolChange + other; }
};

// Times a run as the profile's machine would make it: every move under a
// trapezoidal velocity profile within the axes' accelerations, arcs no faster
// than their centripetal acceleration allows, feed moves joined at the speed
// the look-ahead carries through the joint (stopping between blocks at 0),
// rapids moved by each axis on its own and stopping exactly, and the fixed
// times of tool changes, spindle starts and dwells.
class CycleTimer : public check::MoveSink {
public:
    explicit CycleTimer(const MachineProfile& profile);

    void modes(const check::Modes& modes, const check::Place& place) override;
    void move(const check::Segment& segment, const check::Place& place) override;
    void toolChange(int tool, const check::Place& place) override;
    void dwell(double seconds, const check::Place& place) override;
    void end(check::EndReason reason, std::int64_t blocksExecuted) override;

    // Feed moves still waiting for the look-ahead count once end() is called.
    const CycleTime& time() const { return m_time; }
    // Keeps the time each block takes, for playing a run at the machine's pace.
    void keepBlockTimes() { m_keepBlocks = true; }
    // After end(): when each of the first `blocks` blocks ends, in seconds
    // from the start; empty unless kept. The kept times become the ends.
    Chunks<float> takeBlockEnds(std::int64_t blocks);
    // When the tool in the spindle changes: the modes name the new tool, or the
    // run tells the change itself; each change is counted once.
    void changeTool(int tool);

private:
    struct Vector3 {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    // A feed move waiting to be planned with the moves after it.
    struct Pending {
        double length;
        double maxSpeed;  // mm/s
        double accel;     // mm/s² along the path
        double junction;  // mm/s, the most the joint with the move before allows
        std::int64_t block;
    };

    void feed(const check::Segment& segment);
    void rapid(const check::Segment& segment);
    // Plans the waiting moves with a stop after the last; all are timed, or
    // only the first part when the look-ahead is full.
    void plan(bool all);
    void flush() { plan(true); }
    void startSpindle(const check::Segment& segment);
    // Adds to one part of the time, and to the block's when they are kept.
    void spend(double& part, double seconds, std::int64_t block);

    MachineProfile m_profile;
    CycleTime m_time;
    std::vector<Pending> m_pending;
    std::vector<double> m_entry;  // planned entry speeds, one more than m_pending
    double m_chainEntry = 0.0;    // speed at the start of the first waiting move
    Vector3 m_lastDirection;      // at the end of the last waiting move
    double m_lastMaxSpeed = 0.0;
    bool m_spindleTurning = false;
    int m_tool = 0;            // in the spindle
    std::int64_t m_block = 0;  // of the last event
    bool m_keepBlocks = false;
    Chunks<float> m_blockSeconds;  // spent in each block
};

// Runs `text` as check::checkProgram does and times it on `profile` meanwhile.
check::CheckResult checkTimed(std::string_view text, const check::CheckOptions& options,
                              const MachineProfile& profile, CycleTime& time);

}  // namespace tesmara
