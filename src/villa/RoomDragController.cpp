/*
 * Turns pointer drags into camera movement along x. In the None mode a drag stops the scene's idle
 * sweep when it begins and restarts it when it ends, so the two don't pull the camera at once.
 * Nothing here acts while the scene's IsMove is set, which leaves a running glide undisturbed.
 */
#include "villa/RoomDragController.h"

#include "core/GameData.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/view/Camera.h"
#include "villa/RoomSceneManager.h"

namespace rv {

RV_REGISTER_TYPE(RoomDragController)

void RoomDragController::Describe(engine::TypeBuilder<RoomDragController>& b) {
    b.Field("dragSpeed", &RoomDragController::dragSpeed);
}

void RoomDragController::OnEnable() {
    if (GameData::GetLevelIndex() < RoomSceneManager::kOpenLevelIndex) SetEnabled(false);
}

void RoomDragController::OnBeginDrag(engine::PointerEventData&) {
    RoomSceneManager* scene = RoomSceneManager::Instance();
    if (scene && !scene->IsMove && RoomSceneManager::CurrentOpenMode == RoomSceneManager::EOpenMode::None)
        scene->CameraMainMotion(false);
}

void RoomDragController::OnDrag(engine::PointerEventData& e) {
    RoomSceneManager* scene = RoomSceneManager::Instance();
    engine::Camera* cam = engine::Camera::main();
    if (!scene || !cam || scene->IsMove) return;
    engine::Vector3 pos = cam->transform().position();
    // Subtracting moves the camera against the pointer, so the villa seems to follow the finger: a
    // drag to the right lowers x and uncovers what lies to the left.
    pos.x -= e.delta.x * engine::Time::deltaTime() * dragSpeed;
    cam->transform().SetPosition(scene->ClampCameraPosition(pos));
}

void RoomDragController::OnEndDrag(engine::PointerEventData&) {
    RoomSceneManager* scene = RoomSceneManager::Instance();
    if (scene && !scene->IsMove && RoomSceneManager::CurrentOpenMode == RoomSceneManager::EOpenMode::None)
        scene->CameraMainMotion(true);
}

}  // namespace rv
