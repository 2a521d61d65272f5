#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "operations/multi/hole.hpp"
#include "operations/operation.hpp"

namespace tesmara {

// One change of a hole list, enough to take it back: the holes added at the
// end, the hole replaced or removed at `index` as it was, the hole moved to
// `index` by `offset`, or the list a restore replaced.
struct HoleChange {
    enum class Kind { Added, Replaced, Removed, Moved, Restored };
    Kind kind = Kind::Added;
    std::size_t index = 0;
    int offset = 0;
    Hole hole;
    std::vector<Hole> list;  // Restored: the whole list before
};

// The holes collected in one multi-hole window since it was last opened, and
// the first hole's coordinates, which outlive the opening.
struct MultiHoleState {
    std::vector<Hole> holes;
    std::int32_t holeCounter = 0;
    std::int32_t firstHoleLatch = 0;
    std::string firstHoleX;
    std::string firstHoleY;
    // What each change did, newest last: a change costs what it changed,
    // never a copy of the list.
    std::deque<HoleChange> undoStack;
    // Counts every change and undo, so that a window can tell whether its
    // list is the one it last output.
    std::uint64_t revision = 0;

    void resetOnOpening();
    // What the main program reads; the holes' blocks are joined here, once
    // per change of the list.
    HoleValues values();

private:
    std::string m_joined;
    std::uint64_t m_joinedRevision = 0;
};

// "下一孔": appends the hole block joined from the current field texts and gives
// the new counter as the count label's caption.
std::string addHole(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields);

// A hole at each point, with the other texts from `fields`; one undo step.
struct HolePoint {
    std::string x;
    std::string y;
    FieldValues texts;   // per-hole texts that replace those of `fields`
    double drawn = 0.0;  // the diameter of a drawing's circle, 0 when not from one
};
void addHoles(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields,
              const std::vector<HolePoint>& points);

// Editing the list; each is one undo step. An index out of range changes
// nothing and gives false.
bool replaceHole(MultiHoleState& state, const MultiHole& multi, std::size_t index,
                 const FieldValues& fields);
bool removeHole(MultiHoleState& state, std::size_t index);
bool moveHole(MultiHoleState& state, std::size_t index, int offset);
bool undoHoleChange(MultiHoleState& state);
// The list becomes `holes` (an earlier list brought back), as one undo step.
void restoreHoles(MultiHoleState& state, std::vector<Hole> holes);

// The names of the fields a hole block is joined from, in table order.
std::vector<std::string_view> holeFieldNames(const MultiHole& multi);

enum class SubprogramEnding {
    File,       // "出程序": closes with "%"
    Workspace,  // "多出": ends on a line break so the next program starts on its own line
};

// "O" + number, the window's body, its frame's ending (the safe height first, when it has one);
// markers not yet replaced.
std::string buildSubprogram(const MultiHole& multi, const FieldValues& fields,
                            std::string_view safeHeight, SubprogramEnding ending);

// The main program every multi-hole window generates.
inline constexpr Piece kMultiHoleMainProgram[] = {
    kHeader,
    lit("M01{&}M6 T"),
    field("toolNumber"),
    lit("{&}G0 G90 G"),
    kWorkOffset,
    lit(" X"),
    kFirstHoleX,
    lit(" Y"),
    kFirstHoleY,
    lit(" M3 S"),
    field("spindleSpeed"),
    lit("{&}G43 H"),
    field("toolNumber"),
    lit(" Z"),
    kSafeHeight,
    lit(" M08"),
    kHoleList,
    lit("{&}M05{&}M09{&}G91 G28 Z0{&}"),
    kTrailer,
};

}  // namespace tesmara
