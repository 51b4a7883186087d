/*
 * Plays a named clip on the clicked object; the pointer handler and the by-name call share one
 * path.
 */
#include "ui/ButtonClickAnimation.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace rv {

RV_REGISTER_TYPE(ButtonClickAnimation)

void ButtonClickAnimation::Describe(engine::TypeBuilder<ButtonClickAnimation>& b) {
    b.Field("ClipName", &ButtonClickAnimation::ClipName)
        .Method("PlayClick", &ButtonClickAnimation::PlayClick);
}

void ButtonClickAnimation::OnPointerClick(engine::PointerEventData& /*e*/) {
    PlayClick();
}

void ButtonClickAnimation::PlayClick() {
    // Set before the lookups, so a missing component is not searched for again, and one added
    // after the first click is not picked up.
    if (!looked_) {
        looked_ = true;
        button_ = GetComponent<engine::Button>();
        animation_ = GetComponent<engine::Animation>();
    }
    // An object without a Button still plays; only a Button that is present and not interactable
    // blocks the clip.
    if (const engine::Button* button = button_.get(); button && !button->IsInteractable()) return;
    engine::Animation* animation = animation_.get();
    if (!animation) {
        engine::Debug::LogError("ButtonClickAnimation: '" + gameObject().name() +
                                "' has no Animation to play '" + ClipName + "'");
        return;
    }
    animation->Play(ClipName);
}

}  // namespace rv
