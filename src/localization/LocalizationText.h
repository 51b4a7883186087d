#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "localization/LocalizatoinConfig.h"

namespace engine {
class Text;
}

namespace rv {

// Fills a text widget when created: the current language's font (when it differs) and the entry's
// text. Serialized: "m_Text", "m_Localization".
class LocalizationText : public engine::Component {
    RV_COMPONENT(LocalizationText, engine::Component)
public:
    engine::Ref<engine::Text> m_Text;
    std::shared_ptr<LocalizatoinConfig> m_Localization;

    void Awake() override;
    // The current language's font (when it differs) and the entry's text; a language switch calls it.
    void Refresh();
    // The entry's text in the current language, the font left as it is.
    void SetConfigToText();
};

}  // namespace rv
