#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/chunks.hpp"
#include "check/sink.hpp"

namespace tesmara {

// A macro variable as it stands after some block of a run.
struct VariableAt {
    int number = 0;
    double value = 0.0;      // NaN: vacant
    std::int64_t block = 0;  // the block that last set it
    std::int32_t line = 0;   // and its line
};

// What the preview's timeline shows of a run, recorded as it runs: the line
// of every executed block, the modes, and the local variables #1–#33, the
// common #100–#199 and #500–#999; the moves are the run's MoveTape. "At
// block k" means after block k (0-based) took effect. Kept compact for runs
// of millions of blocks: the lines as runs of consecutive ones, a variable's
// state rebuilt from a checkpoint and the writes after it, the modes from a
// table of the distinct ones and the G52 shift apart (a program of many
// holes shifts to each).
class Timeline final : public check::MoveSink {
public:
    static bool tracked(int number);

    void block(const check::Place& place) override;
    void variable(int number, double value, const check::Place& place) override;
    void modes(const check::Modes& modes, const check::Place& place) override;
    void end(check::EndReason reason, std::int64_t blocksExecuted) override;

    std::int64_t blocks() const { return m_blocks; }
    std::optional<check::EndReason> endReason() const { return m_end; }
    // The line of the checked text block k came from (0 outside the run).
    int lineAt(std::int64_t k) const;
    check::Modes modesAt(std::int64_t k) const;
    // Every tracked variable set by block k or before, by number.
    std::vector<VariableAt> variablesAt(std::int64_t k) const;
    // The first block after `after` that comes from `line`.
    std::optional<std::int64_t> nextBlockOfLine(int line, std::int64_t after) const;
    std::size_t memoryBytes() const;

    // The machine's time, from the cycle time: when each block ends, in
    // seconds from the start (the playback's clock); none when not given.
    void setBlockEnds(Chunks<float> ends) { m_blockEnds = std::move(ends); }
    bool timed() const { return !m_blockEnds.empty(); }
    double secondsAt(std::int64_t k) const;
    // The last block ended by `seconds` (0 before the first ends).
    std::int64_t blockAtSeconds(double seconds) const;

private:
    static constexpr int kTracked = 33 + 100 + 500;
    static constexpr std::size_t kCheckpointEvery = 4096;

    struct Write {
        double value = 0.0;
        std::int32_t block = 0;
        std::uint16_t slot = 0;
    };
    struct Slot {
        double value = 0.0;
        std::int32_t block = -1;  // never set
    };
    using State = std::array<Slot, kTracked>;
    // Blocks from `block` on come from `line` on, one line a block, until
    // the next run: a loop's body is one run a pass.
    struct LineRun {
        std::int32_t block = 0;
        std::int32_t line = 0;
    };
    // A value in force from `block` on, until the next change.
    template <class T>
    struct Change {
        std::int32_t block = 0;
        T value{};
    };
    template <class T>
    using Changes = Chunks<Change<T>>;

    static int slotOf(int number);
    static int numberOf(int slot);
    std::uint32_t modesIndex(const check::Modes& modes);
    Chunks<LineRun>::const_iterator lineRunOf(std::int64_t k) const;
    // `value` holds from `block` on: a block that tells it twice keeps the
    // last, and the value already in force is no change.
    template <class T, class Same>
    static void noteChange(Changes<T>& changes, std::int32_t block, const T& value, Same same);
    // The value in force after block k; none before the first change.
    template <class T>
    static const T* valueAt(const Changes<T>& changes, std::int64_t k);

    std::int64_t m_blocks = 0;
    Chunks<LineRun> m_lines;
    Chunks<Write> m_writes;
    std::vector<State> m_checkpoints;  // the state before write i * kCheckpointEvery
    State m_state{};
    std::vector<check::Modes> m_modeTable;
    Changes<std::uint32_t> m_modeChanges;  // an index of m_modeTable
    Changes<check::Point3> m_shiftChanges;
    std::optional<check::EndReason> m_end;
    Chunks<float> m_blockEnds;
};

}  // namespace tesmara
