/*
 * Slides an object between its start position and an offset one by a Lerp whose parameter grows
 * with time. Start has to record both ends before Update moves anything; pointer events then only
 * change the press flag, the sprite and the place the move restarts from.
 */
#include "modes/GModeMultiTouchUnit.h"

#include <algorithm>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GModeMultiTouchUnit)

void GModeMultiTouchUnit::Describe(engine::TypeBuilder<GModeMultiTouchUnit>& b) {
    b.Field("spritePress", &GModeMultiTouchUnit::spritePress)
        .Field("spriteNormal", &GModeMultiTouchUnit::spriteNormal)
        .Field("targetObj", &GModeMultiTouchUnit::targetObj)
        .Required()
        .Field("positionAdd", &GModeMultiTouchUnit::positionAdd)
        .Field("moveSpeed", &GModeMultiTouchUnit::moveSpeed)
        .Field("distanceClose", &GModeMultiTouchUnit::distanceClose)
        .Check(&GModeMultiTouchUnit::CheckParts);
}

void GModeMultiTouchUnit::CheckParts(engine::LoadContext& ctx) const {
    if (!GetComponent<engine::SpriteRenderer>()) ctx.Error("has no SpriteRenderer to show the press");
}

void GModeMultiTouchUnit::Awake() {
    m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
    engine::LoadContext ctx("GModeMultiTouchUnit on '" + gameObject().Path() + "'", nullptr);
    CheckParts(ctx);
}

// Without a target m_PositionsKnown stays false, which keeps IsFinish false and Update idle.
void GModeMultiTouchUnit::Start() {
    engine::Transform* target = targetObj.get();
    if (!target) {
        engine::Debug::LogError("GModeMultiTouchUnit on '" + gameObject().Path() + "' has no targetObj");
        return;
    }
    m_DefaultPosition = m_NowPosition = target->position();
    m_TargetPosition = m_DefaultPosition + positionAdd;
    m_PositionsKnown = true;
}

// Measured afresh from the object's position at each call. With positionAdd 5 units long and
// distanceClose 2, a push from the start position finishes once the parameter passes 0.6, more
// than 3 units along.
bool GModeMultiTouchUnit::IsFinish() const {
    const engine::Transform* target = targetObj.get();
    return m_PositionsKnown && target &&
           engine::Vector3::Distance(target->position(), m_TargetPosition) < distanceClose;
}

void GModeMultiTouchUnit::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::SpriteRenderer* r = m_SpriteRenderer.get()) r->sprite = sprite;
}

// Restarting from the current place keeps a release halfway from making the object jump.
void GModeMultiTouchUnit::RestartMove() {
    deltaTime = 0.0f;
    if (const engine::Transform* target = targetObj.get()) m_NowPosition = target->position();
}

void GModeMultiTouchUnit::OnPointerDown(engine::PointerEventData&) {
    if (IsFinish()) return;
    RestartMove();
    SetSprite(spritePress);
    b_IsPress = true;
}

void GModeMultiTouchUnit::OnPointerUp(engine::PointerEventData&) {
    // Cleared ahead of the finish test, so that a finished unit does not stay marked as pressed.
    b_IsPress = false;
    if (IsFinish()) return;
    SetSprite(spriteNormal);
    RestartMove();
}

void GModeMultiTouchUnit::Update() {
    engine::Transform* target = targetObj.get();
    if (!target || !m_PositionsKnown) return;
    // A finished unit is steered to its target even after the release, so it does not slide back
    // out of range.
    const engine::Vector3 to = b_IsPress || IsFinish() ? m_TargetPosition : m_DefaultPosition;
    target->SetPosition(engine::Vector3::Lerp(m_NowPosition, to, std::clamp(deltaTime, 0.0f, 1.0f)));
    // Tested again after the move: the frame that arrives gives no more sound or vibration.
    if (b_IsPress && !IsFinish()) {
        TUtility::Vibrate(1);
        Common::PlaySoundEffect("Common:stonedoor");
    }
    // Advanced after the move, so the first frame after a press still shows the starting place. At
    // moveSpeed 10 the whole way takes 0.1 s.
    deltaTime += engine::Time::deltaTime() * moveSpeed;
    if (IsFinish()) SetSprite(spritePress);
}

}  // namespace rv
