#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/run/evaluate.hpp"
#include "check/sink.hpp"

namespace tesmara::check {

// A canned cycle's mode and the hole data it keeps from block to block until
// G80 or a motion code ends it.
struct CycleMode {
    int code = 0;           // 0 none, else the cycle's G code (73..89)
    bool toInitial = true;  // G98 (the initial level), G99 (the R level)
    bool rigid = false;     // M29 since the cycle mode last ended
    double initialZ = 0.0;  // where Z stood as the cycle mode began
    // As written: absolute under G90, increments under G91.
    double r = 0.0;
    double z = 0.0;
    double q = 0.0;
    double p = 0.0;
    std::uint8_t given = 0;  // which of R, Z, Q and P: kCycleR...
};

constexpr std::uint8_t kCycleR = 1;
constexpr std::uint8_t kCycleZ = 2;
constexpr std::uint8_t kCycleQ = 4;
constexpr std::uint8_t kCycleP = 8;

// G68: the program turned by `degrees` about a centre in work coordinates.
struct Rotation {
    bool on = false;
    double x = 0.0;
    double y = 0.0;
    double degrees = 0.0;
};

// The modal state; a block builds the next one apart and commits it when
// its checks pass.
struct ModalState {
    Point3 position;  // work coordinates, G52 and work offset included
    // X (1) and Y (2) of a start nobody gave: unknown until a block sets them.
    std::uint8_t unsettled = 0;
    Point3 shift;  // G52
    Motion motion = Motion::Rapid;
    bool absolute = true;
    bool polar = false;
    std::int8_t plane = 0;  // G17 0, G18 1, G19 2
    Rotation rotation;
    Compensation compensation = Compensation::Off;
    int compensationRegister = 0;
    bool lengthComp = false;
    int lengthRegister = 0;
    int workOffset = 0;
    double feed = 0.0;
    double speed = 0.0;
    SpindleTurn spindle = SpindleTurn::Stopped;
    int selectedTool = 0;
    int tool = 0;
    CycleMode cycle;
};

// The modes as listeners see them.
Modes modesOf(const ModalState& state);

// The words of one NC block after evaluation; vacant words are absent and
// their values never read.
struct Words {
    std::uint16_t present = 0;
    double value[kAddressCount];
    bool has(Address a) const { return (present & bit(a)) != 0; }
    double operator[](Address a) const { return value[static_cast<int>(a)]; }
};

// Points closer than this (mm) are one.
constexpr double kSamePoint = 1e-9;

inline bool hasM(const NcBlock& nc, int code) {
    return (nc.mCodes & mBit(code)) != 0;
}

// A register or label number from a word's value, clamped so any value converts.
inline int whole(double v) {
    return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9)));
}

// One step of a canned cycle: a move, a dwell, or the spindle turning
// another way (stopped also for an oriented stop) from here on.
struct CycleStep {
    enum class Kind : std::uint8_t { Move, Dwell, Spindle };
    Kind kind = Kind::Move;
    bool inHole = false;  // past the way to the hole's R level
    SpindleTurn spindle = SpindleTurn::Stopped;
    double seconds = 0.0;
    Segment move;
};

// A block's moves, at most two (a reference return goes via a point), or a
// canned cycle's steps.
struct Planned {
    Segment moves[2];
    int count = 0;
    bool cycle = false;
    std::vector<CycleStep> steps;
};

// X and Y of the start that a block made known: the moves made before it
// never moved them, so they happened where the axes now are.
struct Settled {
    std::uint8_t axes = 0;  // X 1, Y 2
    double at[2] = {0.0, 0.0};
    void apply(Segment& s) const {
        if (axes & 1) {
            s.start.x = s.end.x = at[0];
        }
        if (axes & 2) {
            s.start.y = s.end.y = at[1];
        }
    }
};

// Plans the motion of NC blocks: the modes a block sets, where its moves go,
// the centre of its arcs, and whether its positions stay numbers.
class Planner {
public:
    // `kept`: the moves kept for drawing; `listening`: someone hears every
    // move. A full circle gets its start angle where either reads it.
    // `vars`: the run's variables, where the work offsets are read.
    Planner(const CheckOptions& options, std::size_t blocks, const std::vector<Segment>& kept,
            bool listening, const double* vars);

    // The block's modes into `next` and its moves into `out`. False with
    // fault() when the block cannot move so; the moves' lengths squared go
    // to `squaredLengths`.
    bool plan(const NcBlock& nc, const Words& words, int block, ModalState& next, Planned& out,
              double* squaredLengths);
    const Settled& settled() const { return m_settled; }
    const Fault& fault() const { return m_fault; }
    Point3 origin(const ModalState& state) const;

private:
    bool cycle(const Words& words, ModalState& next, Planned& out);
    bool arc(const Words& words, const ModalState& next, int block, Segment& arc);
    bool planeArc(const Words& words, ModalState& next, int block, Planned& out);
    bool centreByRadius(const Words& words, bool clockwise, bool circle, Segment& arc);
    bool keepsItsSign(const Words& words, const Segment& arc, bool circle, int block);
    Point3 target(const Words& words, const ModalState& next) const;
    Point3 programTarget(const Words& words, const ModalState& next) const;
    void rotate(const Words& words, ModalState& next) const;
    void home(const Words& words, const ModalState& next, Planned& out) const;
    void machineMove(const Words& words, ModalState& next, Planned& out);
    void settleStart(const Words& words, bool home, ModalState& next);
    bool fail(Message message, std::vector<std::string> args = {}, int word = -1);

    const CheckOptions& m_options;
    const double* m_vars;
    std::vector<std::int8_t> m_arcSide;  // per block, which side of its centre an arc started
    const std::vector<Segment>& m_kept;
    bool m_listening;
    Settled m_settled;
    Fault m_fault;
};

}  // namespace tesmara::check
