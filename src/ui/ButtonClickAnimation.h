#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class Animation;
class Button;
}  // namespace engine

namespace rv {

// The click bounce of a button: a pointer click on the object plays the clip ClipName on the object's
// Animation, unless the object's Button is not interactable. Both are looked up on the first click.
// Serialized: "ClipName".
// Callable by name: "PlayClick" (the bounce as a click would play it).
class ButtonClickAnimation : public engine::Component, public engine::IPointerClickHandler {
    RV_COMPONENT(ButtonClickAnimation, engine::Component)
public:
    static constexpr const char* kDefaultClip = "UIBtn_Click_ScaleBounce";

    std::string ClipName = kDefaultClip;

    void OnPointerClick(engine::PointerEventData& e) override;
    void PlayClick();

private:
    bool looked_ = false;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Animation> animation_;
};

}  // namespace rv
