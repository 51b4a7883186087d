#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "modes/GModeBase.h"

namespace engine {
class BoxCollider2D;
class LineRenderer;
class Material;
class Object;
}  // namespace engine

namespace rv {

// A catapult: a drag anywhere on the mode's 50 x 50 input area pulls back, a path line predicts the
// flight, and the release launches `shotObj` against the pull at `shotSpeed` times the pull over
// `dragMaxLength` (a longer pull is clamped), with a spin of `torqueForce`, and ends the mode with "".
// A pull of 1 world unit or less launches nothing. Switched off, with the body held still, until Begin.
// Serialized: "shotObj", "shotSpeed", "dragMaxLength", "torqueForce", "pathSegmentsCount",
// "lineMaterial", "lineWidth", "lineGradient" (and "showTips").
class GModeSlingShot : public GModeBase,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
    RV_COMPONENT(GModeSlingShot, GModeBase)
public:
    engine::Ref<engine::Object> shotObj;
    float shotSpeed = 10.0f;
    float dragMaxLength = 2.0f;
    float torqueForce = 10.0f;
    int pathSegmentsCount = 15;
    std::shared_ptr<engine::Material> lineMaterial;
    float lineWidth = 0.2f;
    engine::Gradient lineGradient;

    static constexpr float kInputAreaSize = 50.0f;
    // A pull must be longer than this to launch; pulls within kPointTolerance of it count as equal
    // (pointer points come through screen pixels and carry rounding).
    static constexpr float kMinPull = 1.0f;
    static constexpr float kPointTolerance = 1e-3f;
    // Path points are this many fixed steps apart.
    static constexpr int kStepsPerPathPoint = 5;

    void Awake() override;
    void Begin(FinishCallback onFinish) override;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // A hidden line object "Line - <name>" drawn with this mode's line settings.
    engine::LineRenderer* CreatLine(const std::string& name);
    // Shows the predicted flight of a release now: from startPos, against the pull endPos - startPos.
    void UpdatePathLine(float distanceRatio, engine::Vector3 startPos, engine::Vector3 endPos);
    // The velocity a release now would give.
    engine::Vector2 LaunchVelocity() const;

    engine::LineRenderer* pathLine() const;
    engine::Vector2 shotPos() const { return m_ShotPos; }
    engine::Vector2 defaultPos() const { return m_DefaultPos; }

private:
    void CheckSetup(engine::LoadContext& ctx) const;

    engine::Ref<engine::LineRenderer> m_PathLine;
    engine::Vector2 m_InputPos;
    engine::Vector2 m_DefaultPos;
    engine::Vector2 m_ShotPos;
    engine::Vector2 lastInputPos;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    bool m_Aiming = false;
};

}  // namespace rv
