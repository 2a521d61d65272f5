#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/text/messages.hpp"

namespace tesmara::check {

// How a diagnostic names a character that is not printable ASCII, in words
// the operator understands rather than as bytes.
struct CharacterProblem {
    Message message;
    std::vector<std::string> args;
};

// The character at `i`: a control character by its code, a full-width one
// with the character to type instead, another script's character as itself
// (under `foreign`), and bytes that are no character as unreadable.
CharacterProblem describeCharacter(std::string_view text, std::size_t i, Message foreign);

}  // namespace tesmara::check
