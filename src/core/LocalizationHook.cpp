/*
 * Keeps three replaceable functions in one shared record, so that core code can ask for texts and
 * the language without depending on the service that supplies them.
 */
#include "core/LocalizationHook.h"

namespace rv {

namespace {
struct Hooks {
    LocalizationHook::Lookup lookup;
    LocalizationHook::LanguageRule isChinese;
    LocalizationHook::LanguageNameOf languageName;
};
Hooks& Current() {
    static Hooks hooks;
    return hooks;
}
}  // namespace

std::string LocalizationHook::GetString(std::string_view key) {
    const Hooks& h = Current();
    return h.lookup ? h.lookup(key) : std::string(key);
}

bool LocalizationHook::IsChineseLanguage() {
    const Hooks& h = Current();
    return h.isChinese && h.isChinese();
}

std::string LocalizationHook::LanguageName() {
    const Hooks& h = Current();
    if (h.languageName) return h.languageName();
    // Asks through IsChineseLanguage, so an installed rule still decides the name when only
    // languageName is empty.
    return IsChineseLanguage() ? "Chinese" : "English";
}

void LocalizationHook::Install(Lookup lookup, LanguageRule isChinese, LanguageNameOf languageName) {
    // All three are replaced together: leaving out languageName clears one installed earlier.
    Current() = {std::move(lookup), std::move(isChinese), std::move(languageName)};
}

}  // namespace rv
