#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Object;

// What a raycaster found under a screen point.
struct RaycastResult {
    Object* object = nullptr;
    Vector3 worldPosition;
    float distance = 0.0f;
};

// What every event handler gets: the selected object when the event was sent, and whether a
// handler has used the event.
struct BaseEventData {
    Ref<Object> selectedObject;
    bool used = false;
    void Use() { used = true; }
};

// The state of one pointer as the event system sends it to handlers.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Object> pointerEnter;
    Ref<Object> pointerPress;
    Ref<Object> rawPointerPress;
    Ref<Object> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.0f;
};

}  // namespace engine
