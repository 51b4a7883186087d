/*
 * Awake fills the widget through Refresh, which sets the font and leaves the words to
 * SetConfigToText, also registered by name for use without a font change.
 */
#include "localization/LocalizationText.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationSetting.h"

namespace rv {

RV_REGISTER_TYPE(LocalizationText)

void LocalizationText::Describe(engine::TypeBuilder<LocalizationText>& b) {
    b.Field("m_Text", &LocalizationText::m_Text)
        .Field("m_Localization", &LocalizationText::m_Localization)
        .Method("SetConfigToText", &LocalizationText::SetConfigToText);
}

void LocalizationText::Awake() {
    Refresh();
}

void LocalizationText::Refresh() {
    engine::Text* text = m_Text.get();
    if (!text) return;
    auto font = LocalizationSetting::LocalizationFont();
    // When no font comes back the widget keeps its own, and an equal one is not assigned again.
    if (font && text->font != font) text->font = std::move(font);
    SetConfigToText();
}

void LocalizationText::SetConfigToText() {
    engine::Text* text = m_Text.get();
    if (text && m_Localization) text->text = m_Localization->GetTranslation();
}

}  // namespace rv
