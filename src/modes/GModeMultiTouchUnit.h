#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector3.h"

namespace engine {
class LoadContext;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace rv {

// A pressable button (a sprite with a collider) that pushes `targetObj` towards its start position plus
// `positionAdd` while held and lets it slide back when released. Once the object is closer than
// `distanceClose` to its target the unit is finished for good: it ignores the pointer, keeps moving the
// object to its target and keeps its pressed look.
// Serialized: "spritePress", "spriteNormal", "targetObj", "positionAdd", "moveSpeed", "distanceClose".
class GModeMultiTouchUnit : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
    RV_COMPONENT(GModeMultiTouchUnit, engine::Component)
public:
    std::shared_ptr<engine::Sprite> spritePress;
    std::shared_ptr<engine::Sprite> spriteNormal;
    engine::Ref<engine::Transform> targetObj;
    engine::Vector3 positionAdd;
    float moveSpeed = 10.0f;
    float distanceClose = 2.0f;

    bool IsFinish() const;
    bool IsPress() const { return b_IsPress; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    // The parts it needs beside its fields; Awake and the asset validator run it.
    void CheckParts(engine::LoadContext& ctx) const;
    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);
    // From the object's position now, with the lerp parameter back at 0.
    void RestartMove();

    engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
    engine::Vector3 m_DefaultPosition;
    engine::Vector3 m_TargetPosition;
    engine::Vector3 m_NowPosition;
    bool m_PositionsKnown = false;  // set before the first frame; never finished before that
    bool b_IsPress = false;
    float deltaTime = 0.0f;  // lerp parameter since the last press or release
};

}  // namespace rv
