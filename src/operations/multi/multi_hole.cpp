/*
 * Keeps the hole list of a multi-hole window and writes its subprogram. Each edit records a
 * HoleChange in a deque capped at 20 steps, changes MultiHoleState::holes and then ends in
 * followCount. followCount bumps the revision, sets both counters to the list size and may refresh
 * the first hole's coordinates. Undo takes the newest change back and also ends in followCount.
 * values() joins the holes' blocks again only when the revision has moved since its last join.
 */
#include "operations/multi/multi_hole.hpp"

#include <algorithm>
#include <utility>

#include "program/text.hpp"

namespace tesmara {

namespace {

// Framed endings cancel the G52 shift the bodies set before M99 returns. File endings close with
// "%", and Workspace endings stop on a line break.
constexpr std::string_view kFileEnding = "{&}G52 X0 Y0{&}M99{&}%";
constexpr std::string_view kWorkspaceEnding = "{&}G52 X0 Y0{&}M99{&}";
constexpr std::string_view kBareFileEnding = "{&}M99{&}%";
constexpr std::string_view kBareWorkspaceEnding = "{&}M99{&}";
// A few steps are plenty for "撤销".
constexpr std::size_t kUndoSteps = 20;

Hole makeHole(const MultiHole& multi, const FieldValues& fields) {
    const HoleLayout& layout = holeLayout(multi);
    std::vector<std::string_view> texts;
    texts.reserve(layout.names.size());
    for (std::string_view name : layout.names) {
        texts.push_back(fieldText(fields, name));
    }
    return Hole(layout, texts);
}

// The counters and the first hole follow the holes. An empty list keeps the
// first-hole coordinates, as an opening does; holes added behind others leave
// the first one as it was.
void followCount(MultiHoleState& state, bool firstMayChange = true) {
    // Every edit and undo ends here, and the bumped revision is what makes values() rejoin the
    // blocks.
    ++state.revision;
    state.holeCounter = static_cast<std::int32_t>(state.holes.size());
    state.firstHoleLatch = state.holeCounter;
    // addHole and addHoles pass whether the list was empty before, so only the first hole of a
    // fresh list sets the coordinates from them. Replace, remove, move, undo and restore always
    // refresh them from the new front: removing hole 0 of [A, B] takes B's X and Y.
    if (firstMayChange && !state.holes.empty()) {
        const Hole& first = state.holes.front();
        state.firstHoleX = ensureDecimalPoint(first.text(kCoordX));
        state.firstHoleY = ensureDecimalPoint(first.text(kCoordY));
    }
}

HoleChange changeOf(HoleChange::Kind kind, std::size_t index) {
    HoleChange change;
    change.kind = kind;
    change.index = index;
    return change;
}

// Once 20 changes are stored, each new one drops the oldest, so the 21st change leaves the first
// one beyond undo.
void remember(MultiHoleState& state, HoleChange change) {
    if (state.undoStack.size() == kUndoSteps) {
        state.undoStack.pop_front();
    }
    state.undoStack.push_back(std::move(change));
}

// Moves one hole by `offset` and shifts the holes in between by one, so index + offset must lie in
// the list. With index 3 and offset −2 the hole lands at 1, and holes 1 and 2 move to 2 and 3.
// With index 1 and offset +2 the hole lands at 3.
void moveWithin(std::vector<Hole>& holes, std::size_t index, int offset) {
    const auto from = holes.begin() + static_cast<std::ptrdiff_t>(index);
    if (offset < 0) {
        std::rotate(from + offset, from, from + 1);
    } else {
        std::rotate(from, from + 1, from + offset + 1);
    }
}

}  // namespace

void MultiHoleState::resetOnOpening() {
    holes.clear();
    holeCounter = 0;
    firstHoleLatch = 0;
    undoStack.clear();
    ++revision;
}

// An empty list joins to an empty string. A join is reused only while the revision matches the one
// it was made at.
HoleValues MultiHoleState::values() {
    if (m_joinedRevision != revision) {
        m_joined.clear();
        for (const Hole& hole : holes) {
            const bool first = m_joined.empty();
            hole.appendBlock(m_joined);
            // The reserve is sized from the first block: a 120-character block with 1 000 holes
            // reserves 120 × 1 000 × 9/8 = 135 000.
            if (first) {
                // Blocks are much alike: room for all at once, not by doubling.
                m_joined.reserve(m_joined.size() * holes.size() * 9 / 8);
            }
        }
        m_joinedRevision = revision;
    }
    return {firstHoleX, firstHoleY, m_joined};
}

std::string addHole(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields) {
    const bool first = state.holes.empty();
    // The Added change stores the old size, so undo erases from there to the end. The return is
    // the new count as text, for example "3" after the third hole.
    remember(state, changeOf(HoleChange::Kind::Added, state.holes.size()));
    state.holes.push_back(makeHole(multi, fields));
    followCount(state, first);
    return std::to_string(state.holeCounter);
}

void addHoles(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields,
              const std::vector<HolePoint>& points) {
    if (points.empty()) {
        return;
    }
    const bool first = state.holes.empty();
    // One Added change at the old size covers all the points, so one undo removes them together.
    // An empty point list records no step at all.
    remember(state, changeOf(HoleChange::Kind::Added, state.holes.size()));
    const HoleLayout& layout = holeLayout(multi);
    state.holes.reserve(state.holes.size() + points.size());
    std::vector<std::string_view> formTexts;
    for (std::string_view name : layout.names) {
        formTexts.push_back(fieldText(fields, name));
    }
    // For each point, the form texts are overlaid first by the point's own texts, matched by name,
    // and then by its x and y. So point.x wins over a same-named text in point.texts. Names not in
    // the layout are dropped, and so are x and y when the layout has no coordinate field.
    const int x = layout.nameIndex(kCoordX);
    const int y = layout.nameIndex(kCoordY);
    std::vector<std::string_view> texts;
    for (const HolePoint& point : points) {
        texts.assign(formTexts.begin(), formTexts.end());
        for (const auto& [name, text] : point.texts) {
            if (const int at = layout.nameIndex(name); at >= 0) {
                texts[static_cast<std::size_t>(at)] = text;
            }
        }
        for (const auto& [at, text] : {std::pair{x, &point.x}, std::pair{y, &point.y}}) {
            if (at >= 0) {
                texts[static_cast<std::size_t>(at)] = *text;
            }
        }
        state.holes.emplace_back(layout, texts);
    }
    followCount(state, first);
}

bool replaceHole(MultiHoleState& state, const MultiHole& multi, std::size_t index,
                 const FieldValues& fields) {
    if (index >= state.holes.size()) {
        return false;
    }
    HoleChange change = changeOf(HoleChange::Kind::Replaced, index);
    // std::exchange hands the old hole to the change record while the new hole takes its slot.
    // Replacing hole 0 refreshes the first-hole coordinates.
    change.hole = std::exchange(state.holes[index], makeHole(multi, fields));
    remember(state, std::move(change));
    followCount(state);
    return true;
}

bool removeHole(MultiHoleState& state, std::size_t index) {
    if (index >= state.holes.size()) {
        return false;
    }
    HoleChange change = changeOf(HoleChange::Kind::Removed, index);
    change.hole = std::move(state.holes[index]);
    remember(state, std::move(change));
    state.holes.erase(state.holes.begin() + static_cast<std::ptrdiff_t>(index));
    followCount(state);
    return true;
}

bool moveHole(MultiHoleState& state, std::size_t index, int offset) {
    // Index 1 with offset +2 gives target 3, and the change stores 3 and −2, so undo's
    // moveWithin(3, −2) puts the hole back at 1. Offset 0 is refused, so no empty step is
    // recorded.
    const auto target = static_cast<std::ptrdiff_t>(index) + offset;
    if (index >= state.holes.size() || target < 0 ||
        target >= static_cast<std::ptrdiff_t>(state.holes.size()) || offset == 0) {
        return false;
    }
    moveWithin(state.holes, index, offset);
    HoleChange change = changeOf(HoleChange::Kind::Moved, static_cast<std::size_t>(target));
    change.offset = -offset;
    remember(state, std::move(change));
    followCount(state);
    return true;
}

bool undoHoleChange(MultiHoleState& state) {
    if (state.undoStack.empty()) {
        return false;
    }
    HoleChange change = std::move(state.undoStack.back());
    state.undoStack.pop_back();
    // Changes are undone newest first, so the list is exactly as the change left it, and Added can
    // erase everything from the old size. Undoing is itself not recorded, so there is no redo.
    const auto at = state.holes.begin() + static_cast<std::ptrdiff_t>(change.index);
    switch (change.kind) {
        case HoleChange::Kind::Added:
            state.holes.erase(at, state.holes.end());
            break;
        case HoleChange::Kind::Replaced:
            *at = std::move(change.hole);
            break;
        case HoleChange::Kind::Removed:
            state.holes.insert(at, std::move(change.hole));
            break;
        case HoleChange::Kind::Moved:
            moveWithin(state.holes, change.index, change.offset);
            break;
        case HoleChange::Kind::Restored:
            state.holes = std::move(change.list);
            break;
    }
    followCount(state);
    return true;
}

void restoreHoles(MultiHoleState& state, std::vector<Hole> holes) {
    // The whole current list moves into the change, so undo brings it back entire. Even a restore
    // from an empty list costs an undo step.
    HoleChange change = changeOf(HoleChange::Kind::Restored, 0);
    change.list = std::move(state.holes);
    remember(state, std::move(change));
    state.holes = std::move(holes);
    followCount(state);
}

// Unlike the layout's names, which are sorted, these keep first-appearance order in the block with
// repeats dropped. FieldPoint pieces count as fields too.
std::vector<std::string_view> holeFieldNames(const MultiHole& multi) {
    std::vector<std::string_view> names;
    for (const Piece& piece : multi.holeBlock) {
        const bool isField = piece.kind == PieceKind::Field || piece.kind == PieceKind::FieldPoint;
        if (isField && std::find(names.begin(), names.end(), piece.text) == names.end()) {
            names.push_back(piece.text);
        }
    }
    return names;
}

std::string buildSubprogram(const MultiHole& multi, const FieldValues& fields,
                            std::string_view safeHeight, SubprogramEnding ending) {
    const GlobalSettings unused;
    std::string out = "O";
    out.append(fieldText(fields, kSubprogramNumber));
    appendPieces(out, multi.subprogramBody, {fields, unused});
    const bool file = ending == SubprogramEnding::File;
    // A Bare frame ends without the safe height. Otherwise the safe height completes the "G0 Z"
    // each window body ends on: "50." gives "G0 Z50.{&}G52 X0 Y0{&}M99{&}%" for a file.
    if (multi.frame == SubprogramFrame::Bare) {
        out.append(file ? kBareFileEnding : kBareWorkspaceEnding);
        return out;
    }
    out.append(safeHeight);
    out.append(file ? kFileEnding : kWorkspaceEnding);
    return out;
}

}  // namespace tesmara
