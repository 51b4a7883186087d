#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Button;
class Graphic;
class Object;
class Routine;
class Text;
}  // namespace engine

namespace skeleton {
class SkeletonAnimation;
}  // namespace skeleton

namespace rv {

class SkinConfig;

// Offers a skin for a rewarded video after a won level: the level's own skin, or the target of a full
// progress bar. Either way the figure on the window's card wears the offered skin, so the player sees
// what the video would give. The figure is a world renderer inside the window, drawn by its canvas in
// hierarchy order. The window's close continuation runs when it has closed.
// Serialized: "Im_Mask", "Label_Dialog", "Btn_Close", "Root_Bottom", "Root_Effect", "m_Figure" and the
// window fields.
// Callable by name: "ButtonEvent_VideoGet", "ButtonEvent_NoThanks", "Close".
class UISkinUnlock : public UIWindowBase {
    RV_COMPONENT(UISkinUnlock, UIWindowBase)
public:
    static constexpr const char* kLevelSkinTextKey = "2008";
    static constexpr const char* kGainTextKey = "2009";
    static constexpr float kTypeSeconds = 0.05f;
    static constexpr float kAutoCloseSeconds = 3.0f;

    engine::Ref<engine::Graphic> Im_Mask;
    engine::Ref<engine::Text> Label_Dialog;
    engine::Ref<engine::Button> Btn_Close;
    engine::Ref<engine::Object> Root_Bottom;
    engine::Ref<engine::Object> Root_Effect;
    // The character figure inside the window; carries a skin attachment component.
    engine::Ref<skeleton::SkeletonAnimation> m_Figure;

    // Called by the opener right after the window is created, with OnCloseOpen set to what follows.
    void Open(std::shared_ptr<SkinConfig> skin, bool isLevelSkin);
    void ButtonEvent_VideoGet();
    void ButtonEvent_NoThanks();
    void Close() override;

    const std::shared_ptr<SkinConfig>& skin() const { return skin_; }
    bool isLevelSkin() const { return isLevelSkin_; }

protected:
    void SuperAwake() override;

private:
    // "itemPopup" k: 1 for a level skin, 2 for a progress skin.
    int PopupKind() const { return isLevelSkin_ ? 1 : 2; }
    // Types the localized line `key` into Label_Dialog, stopping a line still typing.
    void TypeLine(const std::string& key);
    engine::Routine TypeText(std::string text);
    void ShowGain();
    engine::Routine CloseLater();
    // Dresses the figure in the offered skin.
    void DressFigure();

    std::shared_ptr<SkinConfig> skin_;
    bool isLevelSkin_ = false;
    bool gained_ = false;
    engine::RoutineHandle typing_;
    engine::RoutineHandle action_;
    engine::RoutineHandle autoClose_;
};

}  // namespace rv
