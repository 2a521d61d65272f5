#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tesmara {

// The language of the texts an operator reads. The desktop program is always
// Chinese; tesmara-cli follows the locale or --lang.
enum class Language { English, Chinese };

// A catalog template with its placeholders {0}..{9} replaced by `args`. A
// placeholder without an argument stays as written, so a faulty row shows.
std::string fillTemplate(std::string_view pattern, std::span<const std::string> args);

// True when `pattern` uses exactly the placeholders {0}..{count-1}, each at
// least once, and no other: what catalog tests hold every row to.
bool placeholdersMatch(std::string_view pattern, int count);

}  // namespace tesmara
