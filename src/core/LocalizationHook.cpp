#include "core/LocalizationHook.h"

namespace rv {

namespace {
struct Hooks {
    LocalizationHook::Lookup lookup;
    LocalizationHook::LanguageRule isChinese;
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

void LocalizationHook::Install(Lookup lookup, LanguageRule isChinese) {
    Current() = {std::move(lookup), std::move(isChinese)};
}

}  // namespace rv
