#pragma once

#include <optional>
#include <string_view>

#include "core/SystemLanguage.h"

namespace rv {

// The player's own language: chosen in the settings window, kept under "PlayerLanguage" (the
// language's number) and applied at every start after the package rule, in the editions that let
// the player choose. A language given on the command line (--lang) wins for its run and is not kept.
class LanguageChoice {
public:
    static constexpr const char* kStoredKey = "PlayerLanguage";

    // "zh" is Chinese, "en" English; nothing for any other text.
    static std::optional<SystemLanguage> ParseCode(std::string_view code);
    // The run's command-line language; empty unless main set it.
    static std::optional<SystemLanguage>& CommandLine();

    // Whether the player may choose: not in an audit package (kept in Chinese) and not on the
    // English-only channel. Elsewhere the package rule only gives the language of a first start.
    static bool CanChoose();
    // The stored choice; empty when none was made or the stored number is not Chinese or English.
    static std::optional<SystemLanguage> Stored();
    // Start-up, after the package rule: the command-line language, else the stored choice where the
    // player may choose; otherwise the language stays as the package rule left it.
    static void ApplyAtStart();
    // The player picks a language: stored (only where a choice is allowed; refused and logged
    // elsewhere), made current, and every text and picture of the live objects shown again in it.
    // False when refused.
    static bool Choose(SystemLanguage language);
    // Shows every live localized text, font and picture, and every ILanguageListener, in the current
    // language, hidden objects included.
    static void RefreshAll();
};

}  // namespace rv
