#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rv {

// Where core services get localized texts and the language rule. The localization service fills it at
// start-up; until then a text is its key and the language counts as English.
class LocalizationHook {
public:
    using Lookup = std::function<std::string(std::string_view key)>;
    using LanguageRule = std::function<bool()>;
    using LanguageNameOf = std::function<std::string()>;

    // The text of `key` in the current language.
    static std::string GetString(std::string_view key);
    // Whether the current language counts as Chinese.
    static bool IsChineseLanguage();
    // The current language's name ("Chinese", "English", "ChineseSimplified", ...); without one
    // installed, "Chinese" or "English" by the language rule.
    static std::string LanguageName();

    // Empty functions restore the fallbacks.
    static void Install(Lookup lookup, LanguageRule isChinese, LanguageNameOf languageName = {});
};

}  // namespace rv
