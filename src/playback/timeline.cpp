/*
 * Records what the timeline shows at each block. Blocks are kept against source lines as runs of
 * consecutive lines, and writes to tracked variables are kept with full-state checkpoints. Modal
 * states are kept as changes pointing into a table of distinct sets, with the G52 shift kept
 * beside them, and each block's end time is kept too. block, variable and modes are called as the
 * run goes, so every record grows in block order. The queries rely on that order for their binary
 * searches.
 */
#include "playback/timeline.hpp"

#include <algorithm>
#include <functional>

namespace tesmara {

namespace {

// The comparison is exact, so any difference in the shift is recorded as a change.
bool samePoint(const check::Point3& a, const check::Point3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The modes but the G52 shift, which is kept apart.
bool sameModes(const check::Modes& a, const check::Modes& b) {
    return a.motion == b.motion && a.absolute == b.absolute && a.polar == b.polar &&
           a.compensation == b.compensation && a.compensationRegister == b.compensationRegister &&
           a.lengthComp == b.lengthComp && a.lengthRegister == b.lengthRegister &&
           a.workOffset == b.workOffset && a.feed == b.feed && a.speed == b.speed &&
           a.spindle == b.spindle && a.tool == b.tool;
}

// Most programs switch between a handful of modal states: the last few
// distinct ones are looked at before a new one is kept.
constexpr std::size_t kModesLookBack = 16;

}  // namespace

bool Timeline::tracked(int number) {
    return slotOf(number) >= 0;
}

int Timeline::slotOf(int number) {
    // Three number ranges map onto consecutive slots. For example, 33 gives slot 32, 105 gives 38
    // and 500 gives 133. Any other number gives -1 and is not tracked.
    if (number >= 1 && number <= 33) {
        return number - 1;
    }
    if (number >= 100 && number <= 199) {
        return number - 100 + 33;
    }
    if (number >= 500 && number <= 999) {
        return number - 500 + 133;
    }
    return -1;
}

int Timeline::numberOf(int slot) {
    // This is the inverse of slotOf: slot 38 gives back 105. The slot must be one slotOf can
    // return.
    if (slot < 33) {
        return slot + 1;
    }
    return slot < 133 ? slot - 33 + 100 : slot - 133 + 500;
}

void Timeline::block(const check::Place& place) {
    const auto line = static_cast<std::int32_t>(place.line);
    if (m_lines.empty() || line != m_lines.back().line + (m_blocks - m_lines.back().block)) {
        m_lines.push_back({static_cast<std::int32_t>(m_blocks), line});
    }
    ++m_blocks;
}

void Timeline::variable(int number, double value, const check::Place& place) {
    const int slot = slotOf(number);
    if (slot < 0) {
        return;
    }
    // Checkpoint c holds the state before write c times kCheckpointEvery.
    if (m_writes.size() % kCheckpointEvery == 0) {
        m_checkpoints.push_back(m_state);
    }
    const auto block = static_cast<std::int32_t>(place.block);
    m_writes.push_back({value, block, static_cast<std::uint16_t>(slot)});
    // m_state always holds the latest value of each slot.
    m_state[static_cast<std::size_t>(slot)] = {value, block};
}

std::uint32_t Timeline::modesIndex(const check::Modes& modes) {
    const std::size_t from =
        m_modeTable.size() > kModesLookBack ? m_modeTable.size() - kModesLookBack : 0;
    // Only the last 16 entries are searched, newest first. A set seen further back is added again,
    // so the table can repeat entries.
    for (std::size_t i = m_modeTable.size(); i > from; --i) {
        if (sameModes(m_modeTable[i - 1], modes)) {
            return static_cast<std::uint32_t>(i - 1);
        }
    }
    m_modeTable.push_back(modes);
    return static_cast<std::uint32_t>(m_modeTable.size() - 1);
}

template <class T, class Same>
void Timeline::noteChange(Changes<T>& changes, std::int32_t block, const T& value, Same same) {
    // Several modes in one block leave only the last. Otherwise a value equal to the previous
    // change is not recorded.
    if (!changes.empty() && changes.back().block == block) {
        changes.back().value = value;
    } else if (changes.empty() || !same(changes.back().value, value)) {
        changes.push_back({block, value});
    }
}

template <class T>
const T* Timeline::valueAt(const Changes<T>& changes, std::int64_t k) {
    // With changes at blocks 0, 5 and 9, k=7 gives block 5's value. Before the first change the
    // result is null.
    const auto after =
        std::upper_bound(changes.begin(), changes.end(), k,
                         [](std::int64_t block, const Change<T>& c) { return block < c.block; });
    return after == changes.begin() ? nullptr : &std::prev(after)->value;
}

void Timeline::modes(const check::Modes& modes, const check::Place& place) {
    const auto block = static_cast<std::int32_t>(place.block);
    // Indexes are compared, so a set that returns beyond the look-back is recorded as a change.
    noteChange(m_modeChanges, block, modesIndex(modes), std::equal_to<>());
    noteChange(m_shiftChanges, block, modes.shift, samePoint);
}

// The records that grow with the run are kept in blocks, never much larger
// than what they keep; the two tables are kept at their size.
void Timeline::end(check::EndReason reason, std::int64_t) {
    m_end = reason;
    m_checkpoints.shrink_to_fit();
    m_modeTable.shrink_to_fit();
}

// The run of lines block k is in (k within the run).
Chunks<Timeline::LineRun>::const_iterator Timeline::lineRunOf(std::int64_t k) const {
    // m_lines must hold a run at or before k; lineAt checks the range first.
    return std::prev(
        std::upper_bound(m_lines.begin(), m_lines.end(), k,
                         [](std::int64_t block, const LineRun& run) { return block < run.block; }));
}

int Timeline::lineAt(std::int64_t k) const {
    if (k < 0 || k >= blocks()) {
        return 0;
    }
    const LineRun& run = *lineRunOf(k);
    return static_cast<int>(run.line + (k - run.block));
}

// Before any modes are recorded, default modes are returned.
check::Modes Timeline::modesAt(std::int64_t k) const {
    const std::uint32_t* index = valueAt(m_modeChanges, k);
    if (index == nullptr) {
        return {};
    }
    check::Modes modes = m_modeTable[*index];
    if (const check::Point3* shift = valueAt(m_shiftChanges, k)) {
        modes.shift = *shift;
    }
    return modes;
}

std::vector<VariableAt> Timeline::variablesAt(std::int64_t k) const {
    const auto end = std::upper_bound(
        m_writes.begin(), m_writes.end(), k,
        [](std::int64_t block, const Write& write) { return block < write.block; });
    const auto count = static_cast<std::size_t>(end - m_writes.begin());
    std::vector<VariableAt> shown;
    if (count == 0) {
        return shown;
    }
    // With N as kCheckpointEvery and count 2N+2, checkpoint 2 is copied and the last two writes
    // are replayed. At count 2N with no third checkpoint, m_state is already exact and nothing is
    // replayed.
    const std::size_t checkpoint = count / kCheckpointEvery;
    State state = checkpoint < m_checkpoints.size() ? m_checkpoints[checkpoint] : m_state;
    for (std::size_t i = checkpoint * kCheckpointEvery; i < count; ++i) {
        state[m_writes[i].slot] = {m_writes[i].value, m_writes[i].block};
    }
    for (int slot = 0; slot < kTracked; ++slot) {
        const Slot& s = state[static_cast<std::size_t>(slot)];
        // A slot counts as written once its block is not negative.
        if (s.block >= 0) {
            shown.push_back({numberOf(slot), s.value, s.block, lineAt(s.block)});
        }
    }
    return shown;
}

std::optional<std::int64_t> Timeline::nextBlockOfLine(int line, std::int64_t after) const {
    // A negative `after` starts the search at block 0.
    const std::int64_t from = std::max<std::int64_t>(after + 1, 0);
    if (from >= blocks()) {
        return std::nullopt;
    }
    for (auto run = lineRunOf(from); run != m_lines.end(); ++run) {
        const std::int64_t end = std::next(run) == m_lines.end() ? blocks() : std::next(run)->block;
        const std::int64_t block = run->block + (line - run->line);
        if (block >= std::max<std::int64_t>(from, run->block) && block < end) {
            return block;
        }
    }
    return std::nullopt;
}

std::size_t Timeline::memoryBytes() const {
    return m_lines.memoryBytes() + m_writes.memoryBytes() +
           m_checkpoints.capacity() * sizeof(State) +
           m_modeTable.capacity() * sizeof(check::Modes) + m_modeChanges.memoryBytes() +
           m_shiftChanges.memoryBytes() + m_blockEnds.memoryBytes();
}

double Timeline::secondsAt(std::int64_t k) const {
    // A k past the last block clamps to the last block's end.
    if (m_blockEnds.empty() || k < 0) {
        return 0.0;
    }
    return m_blockEnds[std::min(static_cast<std::size_t>(k), m_blockEnds.size() - 1)];
}

std::int64_t Timeline::blockAtSeconds(double seconds) const {
    // With ends {1.0, 2.5, 4.0}, 3 seconds gives block 1, the last block ended by then. Times
    // before the first end give 0.
    const auto after = std::upper_bound(m_blockEnds.begin(), m_blockEnds.end(), seconds);
    return std::max<std::int64_t>(after - m_blockEnds.begin() - 1, 0);
}

}  // namespace tesmara
