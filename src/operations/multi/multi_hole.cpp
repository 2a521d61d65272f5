#include "operations/multi/multi_hole.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "program/text.hpp"

namespace tesmara {

namespace {

constexpr std::string_view kFileEnding = "{&}G52 X0 Y0{&}M99{&}%";
constexpr std::string_view kWorkspaceEnding = "{&}G52 X0 Y0{&}M99{&}";
// A few steps are plenty for "撤销".
constexpr std::size_t kUndoSteps = 20;

// The hole-block fields in the order a map keeps them, so that each text goes
// in at the end without a search. Worked out once per window kind: "下一孔"
// by the hundred thousand must not sort them each time.
const std::vector<std::string_view>& sortedFieldNames(const MultiHole& multi) {
    static std::mutex guard;
    static std::map<const MultiHole*, std::vector<std::string_view>> known;
    const std::lock_guard lock(guard);
    auto [it, added] = known.try_emplace(&multi);
    if (added) {
        it->second = holeFieldNames(multi);
        std::sort(it->second.begin(), it->second.end());
    }
    return it->second;
}

Hole makeHole(const MultiHole& multi, const std::vector<std::string_view>& names,
              const FieldValues& fields) {
    const GlobalSettings unused;
    Hole hole;
    for (std::string_view name : names) {
        hole.texts.emplace_hint(hole.texts.end(), name, fieldText(fields, name));
    }
    appendPieces(hole.block, multi.holeBlock, {hole.texts, unused});
    return hole;
}

// The counters and the first hole follow the holes. An empty list keeps the
// first-hole coordinates, as an opening does; holes added behind others leave
// the first one as it was.
void followCount(MultiHoleState& state, bool firstMayChange = true) {
    ++state.revision;
    state.holeCounter = static_cast<std::int32_t>(state.holes.size());
    state.firstHoleLatch = state.holeCounter;
    if (firstMayChange && !state.holes.empty()) {
        const FieldValues& first = state.holes.front().texts;
        state.firstHoleX = ensureDecimalPoint(fieldText(first, kCoordX));
        state.firstHoleY = ensureDecimalPoint(fieldText(first, kCoordY));
    }
}

// After an edit inside the list the joined list is joined again.
void followList(MultiHoleState& state) {
    state.holeList.clear();
    for (const Hole& hole : state.holes) {
        state.holeList += hole.block;
    }
    followCount(state);
}

HoleChange changeOf(HoleChange::Kind kind, std::size_t index) {
    HoleChange change;
    change.kind = kind;
    change.index = index;
    return change;
}

void remember(MultiHoleState& state, HoleChange change) {
    if (state.undoStack.size() == kUndoSteps) {
        state.undoStack.pop_front();
    }
    state.undoStack.push_back(std::move(change));
}

// Holes added at the end only lengthen the joined list.
void append(MultiHoleState& state, Hole hole) {
    state.holeList += hole.block;
    state.holes.push_back(std::move(hole));
}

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
    holeList.clear();
    holeCounter = 0;
    firstHoleLatch = 0;
    undoStack.clear();
    ++revision;
}

std::string addHole(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields) {
    const bool first = state.holes.empty();
    remember(state, changeOf(HoleChange::Kind::Added, state.holes.size()));
    append(state, makeHole(multi, sortedFieldNames(multi), fields));
    followCount(state, first);
    return std::to_string(state.holeCounter);
}

void addHoles(MultiHoleState& state, const MultiHole& multi, const FieldValues& fields,
              const std::vector<HolePoint>& points) {
    if (points.empty()) {
        return;
    }
    const bool first = state.holes.empty();
    remember(state, changeOf(HoleChange::Kind::Added, state.holes.size()));
    const std::vector<std::string_view>& names = sortedFieldNames(multi);
    state.holes.reserve(state.holes.size() + points.size());
    // One copy of the form's texts for all the points; a point's own texts
    // are put back to the form's after its hole.
    FieldValues texts = fields;
    std::string& x = texts[std::string(kCoordX)];
    std::string& y = texts[std::string(kCoordY)];
    for (const HolePoint& point : points) {
        for (const auto& [name, text] : point.texts) {
            texts[name] = text;
        }
        x = point.x;
        y = point.y;
        append(state, makeHole(multi, names, texts));
        for (const auto& [name, text] : point.texts) {
            texts[name] = std::string(fieldText(fields, name));
        }
    }
    followCount(state, first);
}

bool replaceHole(MultiHoleState& state, const MultiHole& multi, std::size_t index,
                 const FieldValues& fields) {
    if (index >= state.holes.size()) {
        return false;
    }
    HoleChange change = changeOf(HoleChange::Kind::Replaced, index);
    change.hole =
        std::exchange(state.holes[index], makeHole(multi, sortedFieldNames(multi), fields));
    remember(state, std::move(change));
    followList(state);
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
    followList(state);
    return true;
}

bool moveHole(MultiHoleState& state, std::size_t index, int offset) {
    const auto target = static_cast<std::ptrdiff_t>(index) + offset;
    if (index >= state.holes.size() || target < 0 ||
        target >= static_cast<std::ptrdiff_t>(state.holes.size()) || offset == 0) {
        return false;
    }
    moveWithin(state.holes, index, offset);
    HoleChange change = changeOf(HoleChange::Kind::Moved, static_cast<std::size_t>(target));
    change.offset = -offset;
    remember(state, std::move(change));
    followList(state);
    return true;
}

bool undoHoleChange(MultiHoleState& state) {
    if (state.undoStack.empty()) {
        return false;
    }
    HoleChange change = std::move(state.undoStack.back());
    state.undoStack.pop_back();
    const auto at = state.holes.begin() + static_cast<std::ptrdiff_t>(change.index);
    switch (change.kind) {
        case HoleChange::Kind::Added: {
            std::size_t length = 0;
            for (auto hole = at; hole != state.holes.end(); ++hole) {
                length += hole->block.size();
            }
            state.holes.erase(at, state.holes.end());
            state.holeList.resize(state.holeList.size() - length);
            followCount(state);
            return true;
        }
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
    followList(state);
    return true;
}

void restoreHoles(MultiHoleState& state, std::vector<Hole> holes) {
    HoleChange change = changeOf(HoleChange::Kind::Restored, 0);
    change.list = std::move(state.holes);
    remember(state, std::move(change));
    state.holes = std::move(holes);
    followList(state);
}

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
    out.append(safeHeight);
    out.append(ending == SubprogramEnding::File ? kFileEnding : kWorkspaceEnding);
    return out;
}

}  // namespace tesmara
