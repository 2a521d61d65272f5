#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "program/indexed_table.hpp"

namespace tesmara {

// The language of the texts an operator reads. The desktop program is always
// Chinese; tesmara-cli follows the locale or --lang.
enum class Language { English, Chinese };

// A catalog template with its placeholders {0}..{9} replaced by `args`. A
// placeholder without an argument stays as written, so a faulty row shows.
std::string fillTemplate(std::string_view pattern, std::span<const std::string> args);

// Text from a file or from the operator (a file name too) as it may be shown
// in a message on a terminal or in a dialog: C0 control characters (an ESC
// that would clear the terminal, a line break), DEL and bytes that are no
// UTF-8 character as \xNN, C1 control characters (U+009B, a terminal's CSI)
// as \u00NN; every other character as it is.
std::string shownText(std::string_view text);

// At most the first `most` characters of `text`, shown as shownText shows
// them, and "…" when there were more: a bad cell quoted in a message.
std::string shownPiece(std::string_view text, std::size_t most = 48);

// True when `pattern` uses exactly the placeholders {0}..{count-1}, each at
// least once, and no other: what catalog tests hold every row to.
bool placeholdersMatch(std::string_view pattern, int count);

// One row of a catalog table: both languages side by side, so neither can
// lack a row.
template <class Key>
struct TextRow {
    Key key;
    std::string_view english;
    std::string_view chinese;
};

// True when the table has `count` rows and row i is the row of key i, which
// is how `textOf` finds a key's row.
template <class Key, std::size_t N>
constexpr bool rowsIndexedByKey(const TextRow<Key> (&rows)[N], std::size_t count) {
    return indexedByKey(rows, &TextRow<Key>::key, count);
}

template <class Key, std::size_t N>
constexpr std::string_view textOf(const TextRow<Key> (&rows)[N], Key key, Language language) {
    const TextRow<Key>& row = rows[static_cast<std::size_t>(key)];
    return language == Language::Chinese ? row.chinese : row.english;
}

}  // namespace tesmara
