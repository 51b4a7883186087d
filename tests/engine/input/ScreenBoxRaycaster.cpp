/*
 * Tells the event system which boxes lie under a screen point. Enabling registers the component
 * with the running engine's event system and disabling removes it; the two must stay paired, since
 * the event system is handed a bare `this`. A raycast walks the world's objects, collects the
 * matching boxes and reports them sorted.
 */
#include "ScreenBoxRaycaster.h"

#include <algorithm>

#include "ScreenBox.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"

namespace input_tests {

RV_REGISTER_TYPE(ScreenBoxRaycaster)

void ScreenBoxRaycaster::Describe(engine::TypeBuilder<ScreenBoxRaycaster>& b) {
    b.Field("priority", &ScreenBoxRaycaster::priorityValue).Field("layer", &ScreenBoxRaycaster::layer);
}

void ScreenBoxRaycaster::OnEnable() {
    engine::Engine::Get().events().AddRaycaster(this);
}

void ScreenBoxRaycaster::OnDisable() {
    engine::Engine::Get().events().RemoveRaycaster(this);
}

void ScreenBoxRaycaster::Raycast(engine::Vector2 screenPosition,
                                 std::vector<engine::RaycastResult>& results) {
    std::vector<ScreenBox*> hits;
    for (engine::Object* o : gameObject().world().AllObjects(false)) {
        // A negative layer switches this filter off.
        if (layer >= 0 && o->layer() != layer) continue;
        for (ScreenBox* box : o->GetComponents<ScreenBox>()) {
            auto rect = box->ScreenRect();
            if (box->isActiveAndEnabled() && rect && rect->Contains(screenPosition)) hits.push_back(box);
        }
    }
    // Boxes with equal `sort` keep the order in which the walk found them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ScreenBox* a, const ScreenBox* b) { return a->sort > b->sort; });
    // Hits are appended; what `results` already holds stays.
    for (ScreenBox* box : hits) results.push_back({&box->gameObject(), box->transform().position(), 0.0f});
}

}  // namespace input_tests
