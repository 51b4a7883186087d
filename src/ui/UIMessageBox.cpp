/*
 * Runs one message box in two modes. Open fills the text and the button label for a box that waits
 * for its button. OpenFloat hides mask and button and starts FloatClose, the coroutine that fades
 * the box and closes it, its handle kept in Co_FloatClose so a newer notice can replace it.
 * CreatFloat is the static way in, reusing an open box before asking the manager for a new one.
 */
#include "ui/UIMessageBox.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationSetting.h"
#include "ui/UIManager.h"

namespace rv {

RV_REGISTER_TYPE(UIMessageBox)

void UIMessageBox::Describe(engine::TypeBuilder<UIMessageBox>& b) {
    b.Field("Im_mask", &UIMessageBox::Im_mask)
        .Field("Btn_Sure", &UIMessageBox::Btn_Sure)
        .Field("Text_Info", &UIMessageBox::Text_Info)
        .Field("Text_Btn", &UIMessageBox::Text_Btn)
        .Method("ButtonEvent_OK", &UIMessageBox::ButtonEvent_OK);
}

namespace {

// A missing label is logged with the text it would have shown, and the caller carries on with the
// rest of the window.
void SetLabel(engine::Text* label, const std::string& text, const char* field, const engine::Object& window) {
    if (!label) {
        engine::Debug::LogError("UIMessageBox '" + window.name() + "': no " + field + " for \"" + text + "\"");
        return;
    }
    label->text = text;
    // When no localization font is returned, the label keeps its own.
    if (auto font = LocalizationSetting::LocalizationFont(); font && label->font != font) label->font = std::move(font);
}

}  // namespace

void UIMessageBox::Open(const std::string& infoTxt, const std::string& btnTxt) {
    SetLabel(Text_Info.get(), infoTxt, "Text_Info", gameObject());
    // Remembered so that OnLanguageChanged refetches only text that came from the table; the
    // caller's own label has no key to look up again.
    defaultButton_ = btnTxt.empty();
    SetLabel(Text_Btn.get(), defaultButton_ ? LocalizationSetting::GetString(kDefaultButtonKey) : btnTxt, "Text_Btn",
             gameObject());
}

void UIMessageBox::OnLanguageChanged() {
    if (defaultButton_) SetLabel(Text_Btn.get(), LocalizationSetting::GetString(kDefaultButtonKey), "Text_Btn", gameObject());
}

void UIMessageBox::OpenFloat(const std::string& infoTxt) {
    SetLabel(Text_Info.get(), infoTxt, "Text_Info", gameObject());
    if (engine::Text* info = Text_Info.get()) {
        if (auto* rect = info->gameObject().GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (engine::Graphic* mask = Im_mask.get()) mask->gameObject().SetActive(false);
    if (engine::Button* sure = Btn_Sure.get()) sure->gameObject().SetActive(false);
    // The earlier fade would otherwise run on and close the box under the new text: a notice
    // reused 1.2 s in would vanish about 0.3 s later.
    if (Co_FloatClose) StopCoroutine(Co_FloatClose);
    Active(true);
    Co_FloatClose = StartCoroutine(FloatClose());
}

UIMessageBox* UIMessageBox::CreatFloat(const std::string& infoTxt) {
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError("UIMessageBox.CreatFloat: no window manager for \"" + infoTxt + "\"");
        return nullptr;
    }
    // Even a box waiting for OK is taken over: its text is replaced, its button hidden, and it
    // then closes by itself.
    if (UIMessageBox* open = manager->GetOpenWindow<UIMessageBox>(EUIName::MessageBox)) {
        open->OpenFloat(infoTxt);
        return open;
    }
    // The lambda holds infoTxt by reference, so it must not be kept beyond this call.
    return manager->OpenWindow<UIMessageBox>(EUIName::MessageBox,
                                             [&infoTxt](UIMessageBox& box) { box.OpenFloat(infoTxt); });
}

void UIMessageBox::ButtonEvent_OK() {
    Close();
}

engine::Routine UIMessageBox::FloatClose() {
    co_await engine::WaitForSeconds(kFloatHoldSeconds);
    float remaining = kFloatFadeSeconds;
    while (remaining > 0.0f) {
        // The factor 2 is 1 / kFloatFadeSeconds: 0.5 s left gives alpha 1, 0.25 s gives 0.5.
        // Change both together, or the fade no longer runs evenly from opaque to clear.
        if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->alpha = std::clamp(2.0f * remaining, 0.0f, 1.0f);
        co_await engine::NextFrame{};
        remaining -= engine::Time::deltaTime();
    }
    // The loop sets alpha before it waits, so its last value is still above zero.
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->alpha = 0.0f;
    Close();
}

}  // namespace rv
