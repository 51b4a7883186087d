/*
 * Shows an award icon over one of two backdrops, then lets a coroutine close the window after a
 * fixed time.
 */
#include "ui/UINewAward.h"

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace rv {

RV_REGISTER_TYPE(UINewAward)

void UINewAward::Describe(engine::TypeBuilder<UINewAward>& b) {
    b.Field("MaskNormal", &UINewAward::MaskNormal)
        .Field("MaskPet", &UINewAward::MaskPet)
        .Field("Root_Award", &UINewAward::Root_Award)
        .Field("Im_Mask", &UINewAward::Im_Mask)
        .Field("Im_Icon", &UINewAward::Im_Icon)
        .Method("Close", &UINewAward::Close);
}

// A missing image is only logged; the backdrop and the timer are still set, so the popup goes away
// by itself.
void UINewAward::Open(std::shared_ptr<engine::Sprite> icon, bool petMask) {
    if (engine::Image* image = Im_Icon.get()) {
        image->sprite = std::move(icon);
    } else {
        engine::Debug::LogError("UINewAward '" + gameObject().name() + "': no Im_Icon");
    }
    if (engine::Object* pet = MaskPet.get()) pet->SetActive(petMask);
    if (engine::Object* normal = MaskNormal.get()) normal->SetActive(!petMask);
    // Restarts the time for a repeated Open: without the stop, an award shown 1.5 s after the
    // first would be closed after only 0.5 s.
    if (closeRoutine_) StopCoroutine(closeRoutine_);
    closeRoutine_ = StartCoroutine(CloseLater());
}

engine::Routine UINewAward::CloseLater() {
    co_await engine::WaitForSeconds(kShowSeconds);
    Close();
}

}  // namespace rv
