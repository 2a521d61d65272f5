/*
 * Chooses the language of messages, English or Chinese. The locale environment variables are read
 * first, then the Windows interface language. A valid --lang on the command line overrides both.
 */
#include "cli/locale_language.hpp"

#include "files/system_text.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tesmara::cli {

Language localeLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environmentText(name);
        if (value && !value->empty()) {
            // Only the first non-empty variable decides. LC_ALL=C with LANG=zh_CN.UTF-8 gives
            // English.
            return value->starts_with("zh") ? Language::Chinese : Language::English;
        }
    }
#ifdef _WIN32
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE) {
        return Language::Chinese;
    }
#endif
    return Language::English;
}

Language chosenLanguage(std::span<const std::string_view> args) {
    Language language = localeLanguage();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i - 1] == "--lang") {
            // Looks at each word that follows "--lang". An invalid value is skipped, so "--lang zh
            // --lang xx" gives Chinese.
            language = languageOption(args[i]).value_or(language);
        }
    }
    return language;
}

std::optional<Language> languageOption(std::string_view value) {
    if (value == "en") {
        return Language::English;
    }
    if (value == "zh") {
        return Language::Chinese;
    }
    return std::nullopt;
}

}  // namespace tesmara::cli
