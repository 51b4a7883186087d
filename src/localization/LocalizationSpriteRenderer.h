#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace rv {

// Shows the Chinese or the English picture on a world sprite by the language rule when first
// started. Serialized: "m_Renderer", "m_EnglishSprite", "m_ChineseSprite".
class LocalizationSpriteRenderer : public engine::Component {
    RV_COMPONENT(LocalizationSpriteRenderer, engine::Component)
public:
    engine::Ref<engine::SpriteRenderer> m_Renderer;
    std::shared_ptr<engine::Sprite> m_EnglishSprite;
    std::shared_ptr<engine::Sprite> m_ChineseSprite;

    void Start() override;
    // Shows the current language's picture (a language switch calls it again).
    void Apply();
};

}  // namespace rv
