/*
 * Start and later language switches share Apply, which picks one of the two authored sprites
 * afresh from the current language on each call; no choice is cached here.
 */
#include "localization/LocalizationSpriteRenderer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "localization/SettingAsset.h"

namespace rv {

RV_REGISTER_TYPE(LocalizationSpriteRenderer)

void LocalizationSpriteRenderer::Describe(engine::TypeBuilder<LocalizationSpriteRenderer>& b) {
    b.Field("m_Renderer", &LocalizationSpriteRenderer::m_Renderer)
        .Field("m_EnglishSprite", &LocalizationSpriteRenderer::m_EnglishSprite)
        .Field("m_ChineseSprite", &LocalizationSpriteRenderer::m_ChineseSprite);
}

void LocalizationSpriteRenderer::Start() {
    Apply();
}

void LocalizationSpriteRenderer::Apply() {
    engine::SpriteRenderer* renderer = m_Renderer.get();
    // With no renderer wired the call does nothing, whereas a picture left unset is still handed
    // over as null.
    if (!renderer) return;
    renderer->sprite = SettingAsset::IsChineseLanguage() ? m_ChineseSprite : m_EnglishSprite;
}

}  // namespace rv
