#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "localization/ILanguageListener.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Button;
class Graphic;
class Text;
}  // namespace engine

namespace rv {

// A message with an OK button, or a notice that fades out by itself (OpenFloat): shown for 1 s, then
// faded from opaque to nothing over 0.5 s on game time, then closed.
// The texts are the caller's; only the default button text follows a language switch.
// Serialized: "Im_mask", "Btn_Sure", "Text_Info", "Text_Btn" and the window fields.
// Callable by name: "ButtonEvent_OK".
class UIMessageBox : public UIWindowBase, public ILanguageListener {
    RV_COMPONENT(UIMessageBox, UIWindowBase)
public:
    static constexpr const char* kDefaultButtonKey = "1016";
    static constexpr float kFloatHoldSeconds = 1.0f;
    static constexpr float kFloatFadeSeconds = 0.5f;

    engine::Ref<engine::Graphic> Im_mask;
    engine::Ref<engine::Button> Btn_Sure;
    engine::Ref<engine::Text> Text_Info;
    engine::Ref<engine::Text> Text_Btn;
    // The running fade of a notice.
    engine::RoutineHandle Co_FloatClose;

    // Shows `infoTxt` with the OK button labelled `btnTxt` (the table's "1016" when empty).
    void Open(const std::string& infoTxt, const std::string& btnTxt);
    // Notice mode: the text centred, no mask and no button; the fade starts over.
    void OpenFloat(const std::string& infoTxt);
    // A notice in the open message box, else in a new one; null (logged) when none can be opened.
    static UIMessageBox* CreatFloat(const std::string& infoTxt);
    // Closes the box (no sound).
    void ButtonEvent_OK();
    // The table's button text in the new language, when the box shows it.
    void OnLanguageChanged() override;

private:
    engine::Routine FloatClose();
    bool defaultButton_ = false;
};

}  // namespace rv
