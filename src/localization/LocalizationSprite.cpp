/*
 * Shows one of two authored pictures on an Image, depending on whether the current language counts
 * as Chinese. Start() applies it once, and LanguageChoice::RefreshAll() calls Apply() again after
 * a switch.
 */
#include "localization/LocalizationSprite.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "localization/SettingAsset.h"

namespace rv {

RV_REGISTER_TYPE(LocalizationSprite)

void LocalizationSprite::Describe(engine::TypeBuilder<LocalizationSprite>& b) {
    b.Field("m_Image", &LocalizationSprite::m_Image)
        .Field("m_IsSetNativeSize", &LocalizationSprite::m_IsSetNativeSize)
        .Field("m_EnglishSprite", &LocalizationSprite::m_EnglishSprite)
        .Field("m_ChineseSprite", &LocalizationSprite::m_ChineseSprite);
}

void LocalizationSprite::Start() {
    Apply();
}

void LocalizationSprite::Apply() {
    engine::Image* image = m_Image.get();
    if (!image) return;
    image->sprite = SettingAsset::IsChineseLanguage() ? m_ChineseSprite : m_EnglishSprite;
    // Comes after the assignment, so that the size is taken from the new picture.
    if (m_IsSetNativeSize) image->SetNativeSize();
}

}  // namespace rv
