#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "check/out/centre_line.hpp"
#include "check/out/expand_writer.hpp"
#include "check/path/planner.hpp"

namespace tesmara::check {

// The run written as plain G-code, block by block as it executes: the
// programmed moves, or the tool centre's pieces a CentreLine is told.
class RunWriter {
public:
    explicit RunWriter(const std::function<void(std::string_view)>& sink) : m_out(sink) {}

    bool enabled() const { return m_out.enabled(); }
    ExpandWriter& writer() { return m_out; }
    void writeCentreLine(CentreLine* centreLine) { m_centreLine = centreLine; }

    // A block after `moves` moves: its tool, spindle, coolant and length
    // offset words, then its motion where it is written as programmed.
    void before(const NcBlock& nc, const Words& words, const ModalState& next,
                bool lengthCompBefore, const Planned& planned, std::int64_t moves);
    // Each move the block makes, for the centre line's pieces.
    void moved() {
        if (m_centreLine != nullptr) [[unlikely]] {
            m_centreLine->programmed(m_axes);
        }
    }
    // After the block's moves: a motion that made none, a dwell, the M codes
    // that stop.
    void after(const NcBlock& nc, const Words& words, const ModalState& next,
               const Planned& planned, bool movedNone, double dwell, std::int64_t moves);
    void finish() { m_out.finish(); }

private:
    void line(std::string text, std::int64_t moves);
    void motion(const NcBlock& nc, const Words& words, const ModalState& next,
                const Planned& planned, std::int64_t moves);

    ExpandWriter m_out;
    CentreLine* m_centreLine = nullptr;
    std::uint8_t m_axes = 7;  // the axes the executing block commanded
};

}  // namespace tesmara::check
