/*
 * Stores each listed hole's field texts and writes that hole's block of program text. `holeLayout`
 * builds one layout per MultiHole: its field names sorted, which name each block piece uses, and
 * whether the block has only literals and fields. Layouts are cached under a mutex for the rest of
 * the run, so the pointer a Hole keeps stays valid. A Hole packs its texts into one string, each
 * text behind its length, in the layout's sorted name order. `eachText`, `text`, `texts` and
 * `appendBlock` all unpack them in that same order.
 */
#include "operations/multi/hole.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <stdexcept>

#include "operations/multi/multi_hole.hpp"

namespace tesmara {

namespace {

// No hole block has more fields than this, so a hole's texts are looked at
// without a list on the heap.
constexpr std::size_t kMaxHoleFields = 16;

// A size in groups of seven bits, lowest first, each but the last with its high bit.
void appendSize(std::string& out, std::size_t size) {
    // For example, 300 is written as 0xAC, then 0x02: the low seven bits 0x2C with the high bit
    // set, then 300>>7 = 2. Any size below 128 takes one byte.
    for (;; size >>= 7) {
        const auto low = static_cast<unsigned char>(size & 0x7f);
        if (size < 0x80) {
            out.push_back(static_cast<char>(low));
            return;
        }
        out.push_back(static_cast<char>(low | 0x80));
    }
}

// Reads back what appendSize wrote and moves at past it. 0xAC 0x02 gives 0x2C | 2<<7 = 300.
std::size_t readSize(std::string_view data, std::size_t& at) {
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(data[at++]);
        size |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return size;
        }
    }
}

// A hole block's piece other than a field, as joining any template gives it.
void appendOther(std::string& out, const Piece& piece) {
    // A literal is copied as it stands. Any other kind goes through appendPieces with no field
    // values and default settings, just as a whole template would render it.
    if (piece.kind == PieceKind::Literal) {
        out.append(piece.text);
        return;
    }
    static const FieldValues none;
    static const GlobalSettings unused;
    appendPieces(out, {&piece, 1}, {none, unused});
}

}  // namespace

// Binary search, which relies on holeLayout sorting names first. Returns -1 for a name that no
// hole field has.
int HoleLayout::nameIndex(std::string_view name) const {
    const auto found = std::lower_bound(names.begin(), names.end(), name);
    return found != names.end() && *found == name ? static_cast<int>(found - names.begin()) : -1;
}

// The first call for a MultiHole fills its entry. Later calls return the same entry, and map nodes
// never move, so the reference stays good. The limit of 16 fields matches appendBlock's fixed
// array, and the sort must come before the nameIndex calls in the loop.
const HoleLayout& holeLayout(const MultiHole& multi) {
    static std::mutex guard;
    static std::map<const MultiHole*, HoleLayout> known;
    const std::lock_guard lock(guard);
    auto [it, added] = known.try_emplace(&multi);
    HoleLayout& layout = it->second;
    if (added) {
        layout.block = multi.holeBlock;
        layout.names = holeFieldNames(multi);
        if (layout.names.size() > kMaxHoleFields) {
            throw std::logic_error("a hole block with more fields than a hole keeps");
        }
        std::sort(layout.names.begin(), layout.names.end());
        for (const Piece& piece : multi.holeBlock) {
            const bool isField =
                piece.kind == PieceKind::Field || piece.kind == PieceKind::FieldPoint;
            layout.pieceField.push_back(isField ? layout.nameIndex(piece.text) : -1);
            // Any piece that is neither a field nor a literal clears plain, which sends
            // appendBlock to its slower piece-by-piece path.
            layout.plain = layout.plain && (isField || piece.kind == PieceKind::Literal);
        }
    }
    return layout;
}

// The texts must come in the layout's sorted name order and match its count, because eachText
// pairs the i-th text with names[i]. The reserve allows one length byte per text, which is exact
// for texts under 128 bytes.
Hole::Hole(const HoleLayout& layout, const std::vector<std::string_view>& texts)
    : m_layout(&layout) {
    std::size_t size = 0;
    for (std::string_view text : texts) {
        size += text.size() + 1;
    }
    m_texts.reserve(size);
    for (std::string_view text : texts) {
        appendSize(m_texts, text.size());
        m_texts.append(text);
    }
}

// A Hole with no layout reports no texts.
void Hole::eachText(const std::function<void(std::string_view, std::string_view)>& use) const {
    std::size_t at = 0;
    for (std::size_t i = 0; m_layout != nullptr && i < m_layout->names.size(); ++i) {
        const std::size_t size = readSize(m_texts, at);
        use(m_layout->names[i], std::string_view(m_texts).substr(at, size));
        at += size;
    }
}

// A FieldPoint piece whose text has no '.' gets one added, so "12" becomes "12." while "12.5"
// stays as it is. Pieces that are not fields use the block's own text.
void Hole::appendBlock(std::string& out) const {
    if (m_layout == nullptr) {
        return;
    }
    std::array<std::string_view, kMaxHoleFields> texts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < m_layout->names.size(); ++i) {
        const std::size_t size = readSize(m_texts, at);
        texts[i] = std::string_view(m_texts).substr(at, size);
        at += size;
    }
    const auto fieldOf = [&](std::size_t piece) { return m_layout->pieceField[piece]; };
    const auto pieceText = [&](std::size_t piece) {
        return fieldOf(piece) >= 0 ? texts[static_cast<std::size_t>(fieldOf(piece))]
                                   : m_layout->block[piece].text;
    };
    const auto needsPoint = [&](std::size_t piece) {
        return m_layout->block[piece].kind == PieceKind::FieldPoint &&
               pieceText(piece).find('.') == std::string_view::npos;
    };
    if (!m_layout->plain) {
        for (std::size_t i = 0; i < m_layout->block.size(); ++i) {
            if (fieldOf(i) < 0) {
                appendOther(out, m_layout->block[i]);
            } else {
                out.append(pieceText(i)).append(needsPoint(i) ? "." : "");
            }
        }
        return;
    }
    // Sized first and copied in place: joining a hundred thousand blocks
    // is mostly these few bytes each.
    std::size_t size = 0;
    for (std::size_t i = 0; i < m_layout->block.size(); ++i) {
        size += pieceText(i).size() + (needsPoint(i) ? 1 : 0);
    }
    std::size_t end = out.size();
    out.resize(end + size);
    for (std::size_t i = 0; i < m_layout->block.size(); ++i) {
        end += pieceText(i).copy(out.data() + end, std::string::npos);
        if (needsPoint(i)) {
            out[end++] = '.';
        }
    }
}

// Returns an empty view when no field has this name, which looks the same as a field with empty
// text.
std::string_view Hole::text(std::string_view name) const {
    std::string_view found;
    eachText([&](std::string_view field, std::string_view text) {
        if (field == name) {
            found = text;
        }
    });
    return found;
}

// The names arrive in sorted order, so hinting at the end puts each entry straight into place.
FieldValues Hole::texts() const {
    FieldValues all;
    eachText([&](std::string_view field, std::string_view text) {
        all.emplace_hint(all.end(), field, text);
    });
    return all;
}

}  // namespace tesmara
