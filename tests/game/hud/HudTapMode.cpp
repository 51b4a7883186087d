/*
 * Registers `key` as a described field, leaves the component disabled once the base has woken, and
 * ends the mode with `key` on a click.
 */
#include "game/hud/HudTapMode.h"

#include "engine/core/TypeBuilder.h"

namespace hud_testing {

RV_REGISTER_TYPE(HudTapMode)

void HudTapMode::Describe(engine::TypeBuilder<HudTapMode>& b) {
    b.Field("key", &HudTapMode::key);
}

void HudTapMode::Awake() {
    GModeBase::Awake();
    SetEnabled(false);
}

void HudTapMode::OnPointerClick(engine::PointerEventData&) {
    End(key);
}

}  // namespace hud_testing
