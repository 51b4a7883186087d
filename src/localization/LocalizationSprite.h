#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace rv {

// Shows the Chinese or the English picture on an image widget by the language rule when first
// started, then sizes the widget to it when asked. Serialized: "m_Image", "m_IsSetNativeSize",
// "m_EnglishSprite", "m_ChineseSprite".
class LocalizationSprite : public engine::Component {
    RV_COMPONENT(LocalizationSprite, engine::Component)
public:
    engine::Ref<engine::Image> m_Image;
    bool m_IsSetNativeSize = false;
    std::shared_ptr<engine::Sprite> m_EnglishSprite;
    std::shared_ptr<engine::Sprite> m_ChineseSprite;

    void Start() override;
    // Shows the current language's picture (a language switch calls it again).
    void Apply();
};

}  // namespace rv
