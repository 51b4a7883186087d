/*
 * Gives access to the skin catalogue asset and looks skins up by key with a linear search. Null
 * entries in Skins are skipped, but they still take up a position.
 */
#include "skins/SkinSetting.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(SkinSetting)

void SkinSetting::Describe(engine::TypeBuilder<SkinSetting>& b) {
    b.Field("DefaultSkin", &SkinSetting::DefaultSkin).Field("Skins", &SkinSetting::Skins);
}

std::shared_ptr<SkinSetting> SkinSetting::Instance() {
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto setting = Load(e->assets(), kAssetName)) return setting;
    }
    // Shared by all calls that find no engine or asset, so callers need no null check. The load is
    // tried again at each call, so this fallback does not stick.
    static const auto empty = std::make_shared<SkinSetting>();
    return empty;
}

int SkinSetting::GetSkinIndex(std::string_view key) const {
    for (std::size_t i = 0; i < Skins.size(); ++i) {
        if (Skins[i] && Skins[i]->Key() == key) return static_cast<int>(i);
    }
    return 0;
}

std::shared_ptr<SkinConfig> SkinSetting::FindSkin(std::string_view key) const {
    for (const auto& skin : Skins) {
        if (skin && skin->Key() == key) return skin;
    }
    // The default skin can be found even when Skins does not list it.
    if (DefaultSkin && DefaultSkin->Key() == key) return DefaultSkin;
    return nullptr;
}

std::string SkinSetting::DefaultKey() const {
    return DefaultSkin ? DefaultSkin->Key() : std::string();
}

}  // namespace rv
