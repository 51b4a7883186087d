#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "modes/GModeBase.h"

namespace engine {
class BoxCollider2D;
class LineRenderer;
class Material;
class Object;
class Transform;
}  // namespace engine

namespace rv {

// Free-hand lines drawn with the primary pointer become 2D bodies: each stroke is a "Line" object with
// a line renderer and one "Collider" child per segment (a thin box, off while the stroke is drawn). A
// stroke that runs into another body or obstacle is cut there; a release finishes it. Finished lines
// fall under physics (`m_IsLinePhysics`) or hang where drawn; at most `m_MaxLineCount` are kept, the
// oldest going first. Once the lines longer than 1 world unit add up to `m_DrawLengthThreshold` since
// Begin, the mode ends with "" and stays on: drawing goes on without further reports. A press over the
// interface (or, with physics lines, while a UI element is selected) draws nothing. The pencil follows
// the finger while drawing. It does not switch itself off when created: level content keeps it off
// until its node begins it.
// Serialized: "m_LineColor", "m_LineMaterial", "m_LineWidth", "m_IsLinePhysics",
// "m_IgnoreCharacterLayer", "m_Pencil", "m_DrawLengthThreshold", "m_MaxLineCount" (and "showTips").
class GModePhysicsLine : public GModeBase {
    RV_COMPONENT(GModePhysicsLine, GModeBase)
public:
    engine::Color m_LineColor = engine::Color::White();
    std::shared_ptr<engine::Material> m_LineMaterial;
    float m_LineWidth = 0.05f;
    bool m_IsLinePhysics = true;
    bool m_IgnoreCharacterLayer = false;
    engine::Ref<engine::Transform> m_Pencil;
    float m_DrawLengthThreshold = 10.0f;
    int m_MaxLineCount = 10;

    // Box height of a segment while drawn, and once its stroke is finished.
    static constexpr float kDrawingThickness = 0.1f;
    static constexpr float kFinishedThickness = 0.05f;
    // Only lines longer than this count toward the threshold; lengths within kPointTolerance of it
    // count as equal (pointer points come through screen pixels and carry rounding).
    static constexpr float kMinCountedLength = 1.0f;
    static constexpr float kPointTolerance = 1e-3f;
    // A finished line's mass is this many times its automatic mass.
    static constexpr float kMassFactor = 500.0f;
    static constexpr const char* kMuteKey = "isSound2DMuteSoundEffect";

    bool IsFinish() const override { return drawLengthNow >= m_DrawLengthThreshold; }
    // Hides the pencil, tints the line material, silences the pencil when sound effects are muted: at
    // the load, whether or not the mode is switched on yet.
    void Awake() override;
    void Begin(FinishCallback onFinish) override;
    // Reports like every mode, then switches itself on again so that drawing goes on.
    void End(const std::string& key) override;
    void Update() override;

    // Freezes every finished line where it is: kinematic and out of the simulation.
    void StopAllPhysics();

    // The length of a line: the sum of the distances between its renderer's points.
    static float LineLength(const engine::LineRenderer& line);

    const std::vector<engine::Ref<engine::Object>>& lines() const { return listLine; }
    float drawLength() const { return drawLengthNow; }
    bool holdingStopped() const { return stopHolding; }
    const std::vector<engine::Vector2>& strokePoints() const { return listPoint; }

private:
    void CheckSetup(engine::LoadContext& ctx) const;
    int LineLayer() const;
    engine::Vector3 PointerWorld() const;
    bool PressOverInterface() const;
    void CreateLine();
    engine::BoxCollider2D* CreateSegment(engine::Vector2 a, engine::Vector2 b);
    // The object the obstacle rays of the new segment hit first, or null.
    engine::Object* ObstacleAhead(const engine::BoxCollider2D& segment, engine::Vector2 pointer) const;
    void CutStroke();
    void ReleaseStroke();
    // Segment boxes to their finished height, the body to continuous collision.
    void SettleSegments(bool enable);
    void FinishLine();
    void ShowPencil(bool on);

    std::vector<engine::Ref<engine::Object>> listLine;
    std::vector<engine::Vector2> listPoint;
    engine::Ref<engine::Object> currentLine;
    engine::Ref<engine::LineRenderer> currentLineRenderer;
    engine::Ref<engine::Object> currentColliderObject;
    engine::Ref<engine::BoxCollider2D> currentBoxCollider2D;
    std::vector<engine::Ref<engine::BoxCollider2D>> currentSegments;
    engine::Vector3 lastMosPos;
    bool stopHolding = false;
    bool allowDrawing = false;
    float drawLengthNow = 0.0f;
};

}  // namespace rv
