/*
 * Turns one drag into a launch. Awake leaves the component and its input box off and the body
 * kinematic, and Begin switches on what Awake built. From then on OnBeginDrag fixes the rest
 * point, OnDrag clamps the pull and redraws the predicted path, and OnEndDrag either drops the aim
 * or hands the body to physics and ends the mode. The handlers share m_DefaultPos and m_ShotPos,
 * whose difference is the pull in world units, and m_Aiming, which makes a move or release count
 * only after a drag begun while running.
 */
#include "modes/GModeSlingShot.h"

#include <cmath>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/view/Camera.h"

namespace rv {

RV_REGISTER_TYPE(GModeSlingShot)

namespace {
// The pointer's point in the drawing plane through the main camera; the origin when there is none.
engine::Vector2 PlanePoint(engine::Vector2 screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Debug::LogError("GModeSlingShot: no main camera to place the pointer");
        return {};
    }
    const engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {p.x, p.y};
}
}  // namespace

void GModeSlingShot::Describe(engine::TypeBuilder<GModeSlingShot>& b) {
    b.Field("shotObj", &GModeSlingShot::shotObj)
        .Field("shotSpeed", &GModeSlingShot::shotSpeed)
        .Field("dragMaxLength", &GModeSlingShot::dragMaxLength)
        .Field("torqueForce", &GModeSlingShot::torqueForce)
        .Field("pathSegmentsCount", &GModeSlingShot::pathSegmentsCount)
        .Field("lineMaterial", &GModeSlingShot::lineMaterial)
        .Field("lineWidth", &GModeSlingShot::lineWidth)
        .Field("lineGradient", &GModeSlingShot::lineGradient)
        .Check(&GModeSlingShot::CheckSetup);
}

// Runs as the type's declared check and again from Awake. It only reports: Awake goes on after an
// error, so the later methods still test for a missing shot or body.
void GModeSlingShot::CheckSetup(engine::LoadContext& ctx) const {
    const engine::Object* shot = shotObj.get();
    if (!shot) {
        ctx.Error("has no shotObj: nothing to launch");
    } else if (!shot->GetComponent<engine::Rigidbody2D>()) {
        ctx.Error("shotObj '" + shot->name() + "' has no Rigidbody2D to launch");
    }
    // At exactly 1 a clamped pull could never pass the release test in OnEndDrag. Writing the test
    // as a negation also rejects NaN.
    if (!(dragMaxLength > kMinPull))
        ctx.Error("dragMaxLength must be longer than the shortest launching pull (1)");
    if (pathSegmentsCount < 2) ctx.Error("pathSegmentsCount below 2 draws no path");
}

void GModeSlingShot::Awake() {
    GModeBase::Awake();
    engine::LoadContext ctx("GModeSlingShot on '" + gameObject().Path() + "'", nullptr);
    CheckSetup(ctx);
    SetEnabled(false);
    m_PathLine = CreatLine("PathLine");
    // A kinematic body ignores gravity and forces, so the shot stays put until OnEndDrag makes it
    // dynamic.
    if (engine::Object* shot = shotObj.get()) {
        if (auto* body = shot->GetComponent<engine::Rigidbody2D>())
            body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    auto* box = gameObject().AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({kInputAreaSize, kInputAreaSize});
    box->SetEnabled(false);
    boxCollider2D = box;
}

void GModeSlingShot::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    SetEnabled(true);
    if (engine::BoxCollider2D* box = boxCollider2D.get()) box->SetEnabled(true);
    if (engine::Object* shot = shotObj.get()) shot->SetActive(true);
}

engine::LineRenderer* GModeSlingShot::CreatLine(const std::string& name) {
    engine::Object* obj = gameObject().world().CreateObject("Line - " + name);
    auto* line = obj->AddComponent<engine::LineRenderer>();
    line->material = lineMaterial;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->colorGradient = lineGradient;
    line->useWorldSpace = true;
    line->numCornerVertices = 20;
    line->numCapVertices = 20;
    obj->SetActive(false);
    return line;
}

engine::LineRenderer* GModeSlingShot::pathLine() const {
    return m_PathLine.get();
}

// Points against the pull, with a speed in proportion to its length. With shotSpeed 10,
// dragMaxLength 2 and a pull of (0, -1.5), the result is (0, 1) times 7.5. The early return keeps
// zero out of the divisions.
engine::Vector2 GModeSlingShot::LaunchVelocity() const {
    const engine::Vector2 pull = m_ShotPos - m_DefaultPos;
    const float length = pull.Magnitude();
    if (length <= 0.0f || dragMaxLength <= 0.0f) return {};
    return (pull * (-1.0f / length)) * (shotSpeed * length / dragMaxLength);
}

void GModeSlingShot::OnBeginDrag(engine::PointerEventData& e) {
    if (!IsRunning()) return;
    // The rest point is where the drag starts, not where the shot stands, so the player can pull
    // from anywhere in the input area.
    m_DefaultPos = m_InputPos = PlanePoint(e.position);
    m_ShotPos = m_DefaultPos;
    lastInputPos = m_InputPos;
    m_Aiming = true;
}

void GModeSlingShot::OnDrag(engine::PointerEventData& e) {
    if (!IsRunning() || !m_Aiming) return;
    m_InputPos = PlanePoint(e.position);
    const engine::Vector2 pull = m_InputPos - m_DefaultPos;
    const float length = pull.Magnitude();
    // Scales an overlong pull back to dragMaxLength and keeps its direction: with a limit of 2, a
    // pull of (3, 4) has length 5 and becomes (1.2, 1.6).
    m_ShotPos = length > dragMaxLength ? m_DefaultPos + pull * (dragMaxLength / length) : m_InputPos;
    const engine::Object* shot = shotObj.get();
    if (shot && dragMaxLength > 0.0f) {
        const engine::Vector3 start = shot->transform().position();
        const engine::Vector2 shotPull = m_ShotPos - m_DefaultPos;
        UpdatePathLine(shotPull.Magnitude() / dragMaxLength, start,
                       start + engine::Vector3{shotPull.x, shotPull.y, 0.0f});
    }
    if (m_InputPos != lastInputPos) TUtility::Vibrate(1);
    lastInputPos = m_InputPos;
}

void GModeSlingShot::UpdatePathLine(float distanceRatio, engine::Vector3 startPos, engine::Vector3 endPos) {
    engine::LineRenderer* line = m_PathLine.get();
    if (!line) return;
    line->gameObject().SetActive(true);
    engine::Vector2 d{startPos.x - endPos.x, startPos.y - endPos.y};
    const float length = d.Magnitude();
    d = length > 0.0f ? d * (1.0f / length) : engine::Vector2{};
    // The same direction and speed as LaunchVelocity; a change to one formula needs the same
    // change in the other, or the drawn path and the launch part ways.
    const engine::Vector2 v = d * (shotSpeed * distanceRatio);
    const engine::Vector2 g = engine::Physics2D::gravity();
    // SetPosition(0) below needs at least one point, whatever the setting.
    const int count = pathSegmentsCount < 1 ? 1 : pathSegmentsCount;
    line->SetPositionCount(count);
    line->SetPosition(0, startPos);
    for (int i = 1; i < count; ++i) {
        // With a fixed step of 0.02 s, point 1 lies at 0.1 s and point 14, the last of 15, at 1.4
        // s.
        const float t = static_cast<float>(i * kStepsPerPathPoint) * engine::Time::fixedDeltaTime();
        const engine::Vector2 p = engine::Vector2{startPos.x, startPos.y} + v * t + g * (0.5f * t * t);
        line->SetPosition(i, {p.x, p.y, 0.0f});
    }
}

void GModeSlingShot::OnEndDrag(engine::PointerEventData&) {
    if (!IsRunning() || !m_Aiming) return;
    m_Aiming = false;
    if (engine::LineRenderer* line = m_PathLine.get()) line->gameObject().SetActive(false);
    const float pull = (m_ShotPos - m_DefaultPos).Magnitude();
    // Only a pull above 1.001 launches. A shorter one leaves the mode running with the shot still
    // held, so the player can drag again.
    if (pull <= kMinPull + kPointTolerance) return;
    engine::Object* shot = shotObj.get();
    engine::Rigidbody2D* body = shot ? shot->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (!body) {
        engine::Debug::LogError("GModeSlingShot on '" + gameObject().Path() + "' has no body to launch");
        return;
    }
    // Dynamic has to come first, since torque has no effect on a kinematic body.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetVelocity(LaunchVelocity());
    body->AddTorque(torqueForce);
    // Letting go of the shot before End keeps a later Begin or drag from acting on a body already
    // in flight.
    shotObj = engine::Ref<engine::Object>();
    End("");
}

}  // namespace rv
