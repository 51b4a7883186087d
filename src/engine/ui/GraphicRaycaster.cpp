/*
 * Passes a screen position and the caller's result list on to the UI module.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/UIModule.h"

namespace engine {

void GraphicRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) {
    ui_.Raycast(screenPosition, results);
}

}  // namespace engine
