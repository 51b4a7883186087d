/*
 * Registers the fixture mechanic, which switches itself off in Awake and, once it is enabled
 * again, ends with its key on a click.
 */
#include "game/levelplay/FixtureTapMode.h"

#include "engine/core/TypeBuilder.h"

namespace levelplay_testing {

RV_REGISTER_TYPE(FixtureTapMode)

void FixtureTapMode::Describe(engine::TypeBuilder<FixtureTapMode>& b) {
    b.Field("key", &FixtureTapMode::key);
}

void FixtureTapMode::Awake() {
    GModeBase::Awake();
    SetEnabled(false);
}

void FixtureTapMode::OnPointerClick(engine::PointerEventData&) {
    End(key);
}

}  // namespace levelplay_testing
