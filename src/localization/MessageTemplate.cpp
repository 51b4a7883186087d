/*
 * Serves the built-in notification texts by key. The first Tem() call of a run fills the map in
 * LocalizationState in one language, and later calls read that map, so a language change after it
 * has no effect on these texts. Callers get a copy, or nullopt for an unknown key.
 */
#include "localization/MessageTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "localization/LocalizationState.h"
#include "localization/SettingAsset.h"

namespace rv {

namespace {

struct Row {
    const char* key;
    const char* chinese;
    const char* english;
};

constexpr std::array kRows{
    Row{"notify:nextday", "🔥新的一天！新的冒险！", "🔥A new day! A new adventure!"},
    Row{"notify:thirdday", "💰发现新的藏宝图！快来手机宝藏啦！",
        "💰New treasure maps were found! Come and collect exhibits!"},
    Row{"notify:fourthday", "🛩一段新的故事等待你来探索！👽", "🛩New stories are waiting for you!👽"},
};

bool UsesChineseTexts() {
    std::string name = SettingAsset::LanguageName(SettingAsset::CurrentLanguage());
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // An exact match, so "chinesesimplified" fails it.
    return name == "chinese";
}

std::map<std::string, MessageTemplate, std::less<>> Fill() {
    const bool chinese = UsesChineseTexts();
    std::map<std::string, MessageTemplate, std::less<>> messages;
    for (const Row& row : kRows) messages[row.key] = {row.key, chinese ? row.chinese : row.english};
    return messages;
}

}  // namespace

std::optional<MessageTemplate> MessageTemplate::Tem(std::string_view key) {
    LocalizationState* state = LocalizationState::Of();
    // Holds the texts for this one call when there is no running engine to keep them.
    std::map<std::string, MessageTemplate, std::less<>> unkept;
    auto* messages = &unkept;
    if (state) {
        if (!state->msIsInit) {
            state->messages = Fill();
            state->msIsInit = true;
        }
        messages = &state->messages;
    } else {
        unkept = Fill();
    }
    auto it = messages->find(key);
    if (it == messages->end()) return std::nullopt;
    return it->second;
}

std::optional<MessageTemplate> MessageTemplate::Tem(std::initializer_list<std::string_view> keys) {
    std::string joined;
    bool first = true;
    for (std::string_view key : keys) {
        // A flag rather than a test for an empty `joined`, so an empty first key still gets its
        // separator: {"", "a"} gives ":a", and {"notify", "nextday"} gives "notify:nextday".
        if (!first) joined += ':';
        first = false;
        joined += key;
    }
    return Tem(joined);
}

}  // namespace rv
