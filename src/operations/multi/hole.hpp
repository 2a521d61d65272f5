#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/operation.hpp"

namespace tesmara {

// A window kind's hole block, worked out once: "下一孔" by the hundred
// thousand must neither sort the field names nor search a map per piece.
struct HoleLayout {
    Template block;
    std::vector<std::string_view> names;  // the hole fields, sorted
    std::vector<int> pieceField;          // per piece of the block: its name's index, or -1
    bool plain = true;                    // nothing but literals and fields

    // The index of a hole field in `names`, or -1.
    int nameIndex(std::string_view name) const;
};

const HoleLayout& holeLayout(const MultiHole& multi);

// One entry of a window's hole list: the texts of the hole-block fields as
// they were when the hole was added, in one string. Lists run to a hundred
// thousand holes: a map per hole, or a copy of its block beside the joined
// list, cost more than the rest of "下一孔" together.
class Hole {
public:
    Hole() = default;
    // `texts` follow the layout's names; the layout outlives the hole.
    Hole(const HoleLayout& layout, const std::vector<std::string_view>& texts);

    // The block joined from the texts, markers not yet replaced.
    void appendBlock(std::string& out) const;
    // The text of a hole field; empty for any other name.
    std::string_view text(std::string_view name) const;
    // Every hole field with its text, in name order.
    void eachText(const std::function<void(std::string_view, std::string_view)>& use) const;
    FieldValues texts() const;

private:
    const HoleLayout* m_layout = nullptr;
    std::string m_texts;  // each text after its size
};

}  // namespace tesmara
