/*
 * Settles which language a run shows and switches it while the game is running. At start a
 * command-line language beats the stored one; a later choice is saved, made current and then
 * pushed out to the live objects. Both paths end in SettingAsset, which holds the current
 * language. ApplyAtStart redraws nothing, whereas Choose ends by having live components read the
 * language again.
 */
#include "localization/LanguageChoice.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "localization/ILanguageListener.h"
#include "localization/LocalizationSprite.h"
#include "localization/LocalizationSpriteRenderer.h"
#include "localization/LocalizationText.h"
#include "localization/SettingAsset.h"
#include "platform/Common.h"
#include "platform/ZephUtils.h"

namespace rv {

std::optional<SystemLanguage> LanguageChoice::ParseCode(std::string_view code) {
    if (code == "zh") return SystemLanguage::Chinese;
    if (code == "en") return SystemLanguage::English;
    return std::nullopt;
}

// Returns a reference to a function-local static, so assigning through it sets the language for
// the whole process.
std::optional<SystemLanguage>& LanguageChoice::CommandLine() {
    static std::optional<SystemLanguage> language;
    return language;
}

bool LanguageChoice::CanChoose() {
    return !Common::IsAuditPackage() && ZephUtils::GetChannelName() != SettingAsset::kEnglishChannel;
}

// Compares with the two known numbers instead of casting, so an unknown one never becomes an enum
// value: 6 gives Chinese, 7 is logged and gives nothing.
std::optional<SystemLanguage> LanguageChoice::Stored() {
    if (!engine::PlayerPrefs::HasKey(kStoredKey)) return std::nullopt;
    const int value = engine::PlayerPrefs::GetInt(kStoredKey, 0);
    if (value == static_cast<int>(SystemLanguage::Chinese)) return SystemLanguage::Chinese;
    if (value == static_cast<int>(SystemLanguage::English)) return SystemLanguage::English;
    engine::Debug::LogWarning("LanguageChoice: stored " + std::string(kStoredKey) + " " + std::to_string(value) +
                              " is neither Chinese (6) nor English (10); ignored");
    return std::nullopt;
}

void LanguageChoice::ApplyAtStart() {
    // Tested before CanChoose(), so a forced language applies even in editions that allow no
    // choice.
    if (const auto forced = CommandLine()) {
        SettingAsset::SetCurrentLanguage(*forced);
    } else if (CanChoose()) {
        if (const auto stored = Stored()) SettingAsset::SetCurrentLanguage(*stored);
    }
    Common::ResetLocalizationAudioPath();
}

bool LanguageChoice::Choose(SystemLanguage language) {
    if (!CanChoose()) {
        engine::Debug::LogWarning("LanguageChoice: this edition keeps its language; " +
                                  SettingAsset::LanguageName(language) + " not chosen");
        return false;
    }
    engine::PlayerPrefs::SetInt(kStoredKey, static_cast<int>(language));
    engine::PlayerPrefs::Save();
    // Has to precede RefreshAll(), which passes no language along: components such as
    // LocalizationSprite ask SettingAsset for it.
    SettingAsset::SetCurrentLanguage(language);
    Common::ResetLocalizationAudioPath();
    RefreshAll();
    engine::Debug::Log("LanguageChoice: " + SettingAsset::LanguageName(language));
    return true;
}

void LanguageChoice::RefreshAll() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    for (engine::Object* object : e->world().AllObjects(true)) {
        for (auto* text : object->GetComponents<LocalizationText>()) text->Refresh();
        for (auto* sprite : object->GetComponents<LocalizationSprite>()) sprite->Apply();
        for (auto* sprite : object->GetComponents<LocalizationSpriteRenderer>()) sprite->Apply();
    }
    // Listeners after the tables' texts: a window may set some of those texts itself.
    for (engine::Object* object : e->world().AllObjects(true)) {
        // ILanguageListener is not itself a Component, so every component is fetched and
        // cross-cast; those that are not listeners give null.
        for (auto* component : object->GetComponents<engine::Component>()) {
            if (auto* listener = dynamic_cast<ILanguageListener*>(component)) listener->OnLanguageChanged();
        }
    }
}

}  // namespace rv
