#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "check/out/expand_writer.hpp"
#include "check/sink.hpp"

namespace tesmara::check {

// The run written as plain G-code, block by block as it executes: a listener
// that hears commands. Each block's tool, spindle, coolant and length offset
// words, then its motion as programmed; or, behind a ToolCentre, the tool
// centre's pieces in place of the programmed moves, whose events come in
// order after the pieces of the moves before them. A canned cycle is written
// as its moves, dwells and spindle changes.
class RunWriter final : public MoveSink {
public:
    RunWriter(const std::function<void(std::string_view)>& sink, bool centreLine)
        : m_out(sink), m_centreLine(centreLine) {}

    bool hearsCommands() const override { return true; }
    void command(const BlockCommand& c, const Place& p) override;
    void dwell(double seconds, const Place&) override;
    void modes(const Modes& modes, const Place&) override;
    void move(const Segment& piece, const Place& p) override;
    // After the block's moves: a dwell, the M codes that stop.
    void commandDone(const Place& p) override;
    void end(EndReason, std::int64_t) override { m_out.finish(); }

private:
    void motion(const BlockCommand& c);

    ExpandWriter m_out;
    const bool m_centreLine;
    std::uint8_t m_axes = 7;  // the axes the block commanded
    bool m_asProgrammed = false;
    bool m_cycle = false;                          // the block is a canned cycle's
    SpindleTurn m_spindle = SpindleTurn::Stopped;  // as last written
    bool m_lengthComp = false;                     // G43 before the block
    std::uint16_t m_mCodes = 0;
    std::optional<double> m_dwell;  // the block's G4
};

}  // namespace tesmara::check
