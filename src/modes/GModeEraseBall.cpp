/*
 * Lets a loose ball uncover the picture of the roll container it lies in. Start looks up the roll;
 * while that runs, Update first puts the transform back on the physics body, then notes the
 * starting place, and later passes the ball's position to the roll's CheckPoint. The correction
 * must come first, or the brush would land where the container's turn carried the transform.
 */
#include "modes/GModeEraseBall.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

RV_REGISTER_TYPE(GModeEraseBall)

void GModeEraseBall::Describe(engine::TypeBuilder<GModeEraseBall>& b) {
    b.Field("distanceThredhold", &GModeEraseBall::distanceThredhold).Check(&GModeEraseBall::CheckSetup);
}

GModeEraseRoll* GModeEraseBall::FindRoll() const {
    // The search starts at the parent, so a roll on the ball's own object is not looked for here.
    const engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<GModeEraseRoll>() : nullptr;
}

void GModeEraseBall::CheckSetup(engine::LoadContext& ctx) const {
    if (!FindRoll()) ctx.Error("no GModeEraseRoll among the parents: the ball brings nothing out");
}

void GModeEraseBall::Start() {
    m_TargetSprite = FindRoll();
    if (m_TargetSprite) return;
    engine::Debug::LogError("GModeEraseBall '" + gameObject().name() +
                            "': no GModeEraseRoll among the parents; switched off");
    gameObject().SetActive(false);
}

void GModeEraseBall::FixedUpdate() {
    KeepToBody();
}

void GModeEraseBall::Update() {
    KeepToBody();
    GModeEraseRoll* roll = m_TargetSprite.get();
    if (!roll) return;
    if (!roll->IsRunning()) {
        // Forgets the start, so that the next run records a new one.
        started_ = false;
        left_ = false;
        return;
    }
    const engine::Vector3 here = transform().position();
    const engine::Transform& picture = roll->transform();
    if (!started_) {
        started_ = true;
        lastPos = picture.InverseTransformPoint(here);
        rollTurn_ = picture.rotation();
        rollPlace_ = picture.position();
        return;
    }
    // The start turns with the picture, so a ball that stays put can leave it: after a quarter
    // turn about the origin, (1, 0) has gone to (0, 1), 1.41 units away. Once set, left_ holds
    // until the roll stops.
    if (!left_) left_ = (here - picture.TransformPoint(lastPos)).xy().Magnitude() > distanceThredhold;
    if (left_) roll->CheckPoint(here);
}

void GModeEraseBall::KeepToBody() {
    const GModeEraseRoll* roll = m_TargetSprite.get();
    if (!roll || !roll->IsRunning()) return;
    const engine::Transform& picture = roll->transform();
    const engine::Quaternion turn = picture.rotation();
    const engine::Vector3 place = picture.position();
    if (turn == rollTurn_ && place == rollPlace_) return;
    rollTurn_ = turn;
    rollPlace_ = place;
    // The container moved since the last look: its children went with it, the body did not.
    const engine::Rigidbody2D* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body || !body->inWorld() || !body->simulated()) return;
    engine::Transform& t = transform();
    const engine::Vector2 p = body->position();
    // The 2D body has no depth, so the transform keeps its own z.
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, body->rotation()));
}

}  // namespace rv
