#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "program/language.hpp"

namespace tesmara::cli {

// The language the user's locale asks for: LC_ALL, else LC_MESSAGES, else
// LANG, Chinese when the first one set starts with "zh". With none set,
// Windows gives the user's interface language; elsewhere English.
Language localeLanguage();

// The value of --lang: "en" or "zh", else nothing.
std::optional<Language> languageOption(std::string_view value);

// The language a command line chooses: its last valid --lang, else the locale's.
Language chosenLanguage(std::span<const std::string_view> args);

}  // namespace tesmara::cli
