/*
 * Turns pointer movement into line objects with box colliders and, once a stroke ends, a rigid
 * body. Update drives it: a press calls CreateLine, each new pointer position while held adds a
 * renderer point and a segment, and the stroke ends in CutStroke at an obstacle or in
 * ReleaseStroke at the release. Both put the line into listLine before calling FinishLine, which
 * sets the mass, adds the length, drops the oldest lines and may end the mode. The current...
 * references describe one stroke and are replaced at the next press, while listLine and
 * drawLengthNow carry over between strokes.
 */
#include "modes/GModePhysicsLine.h"

#include <cmath>
#include <string>

#include "core/TUtility.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "modes/TrignometricRotation.h"

namespace rv {

RV_REGISTER_TYPE(GModePhysicsLine)

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr const char* kIgnoreCharacterLayer = "IgnoreCharacter";
}  // namespace

void GModePhysicsLine::Describe(engine::TypeBuilder<GModePhysicsLine>& b) {
    b.Field("m_LineColor", &GModePhysicsLine::m_LineColor)
        .Field("m_LineMaterial", &GModePhysicsLine::m_LineMaterial)
        .Field("m_LineWidth", &GModePhysicsLine::m_LineWidth)
        .Field("m_IsLinePhysics", &GModePhysicsLine::m_IsLinePhysics)
        .Field("m_IgnoreCharacterLayer", &GModePhysicsLine::m_IgnoreCharacterLayer)
        .Field("m_Pencil", &GModePhysicsLine::m_Pencil)
        .Field("m_DrawLengthThreshold", &GModePhysicsLine::m_DrawLengthThreshold)
        .Field("m_MaxLineCount", &GModePhysicsLine::m_MaxLineCount)
        .Check(&GModePhysicsLine::CheckSetup);
}

// Run both through Describe and by Awake. The negated comparisons also reject a NaN, which a plain
// "<= 0" would let through.
void GModePhysicsLine::CheckSetup(engine::LoadContext& ctx) const {
    if (m_MaxLineCount < 1) ctx.Error("m_MaxLineCount below 1 destroys every line as it is finished");
    if (!(m_DrawLengthThreshold > 0.0f)) ctx.Error("m_DrawLengthThreshold must be positive");
    if (!(m_LineWidth > 0.0f)) ctx.Error("m_LineWidth must be positive: the lines would not show");
    if (m_IgnoreCharacterLayer && engine::LayerMask::NameToLayer(kIgnoreCharacterLayer) < 0)
        ctx.Error("m_IgnoreCharacterLayer is set but the project has no layer \"IgnoreCharacter\"");
}

void GModePhysicsLine::Awake() {
    GModeBase::Awake();
    engine::LoadContext ctx("GModePhysicsLine on '" + gameObject().Path() + "'", nullptr);
    CheckSetup(ctx);
    ShowPencil(false);
    // Every line is given this one material, so tinting it once here is enough.
    if (m_LineMaterial) m_LineMaterial->SetColor("_Color", m_LineColor);
    if (engine::Transform* pencil = m_Pencil.get()) {
        if (engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1) {
            if (auto* audio = pencil->gameObject().GetComponent<engine::AudioSource>()) audio->SetEnabled(false);
        }
    }
}

// Only the length count restarts: lines drawn earlier stay and still take up places under
// m_MaxLineCount.
void GModePhysicsLine::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    drawLengthNow = 0.0f;
}

// Does nothing on a disabled mode. stopping() is read before the base End runs, and if it was true
// the mode is not switched on again.
void GModePhysicsLine::End(const std::string& key) {
    if (!enabled()) return;
    const bool stopped = stopping();
    GModeBase::End(key);
    if (!stopped) SetEnabled(true);
}

// Falls back to the default layer when the project lacks the named one, since a negative index is
// no layer.
int GModePhysicsLine::LineLayer() const {
    if (!m_IgnoreCharacterLayer) return engine::LayerMask::kDefault;
    const int layer = engine::LayerMask::NameToLayer(kIgnoreCharacterLayer);
    return layer < 0 ? engine::LayerMask::kDefault : layer;
}

engine::Vector3 GModePhysicsLine::PointerWorld() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {};
    const engine::Vector2 screen = engine::Input::mousePosition();
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

bool GModePhysicsLine::PressOverInterface() const {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return false;
    // Only the topmost object under the pointer counts, so a scene object lying in front of a
    // canvas does not block drawing.
    const engine::Object* hit = engine->events().RaycastTop(engine::Input::mousePosition()).object;
    return hit && engine::Canvas::Of(hit->transform()) != nullptr;
}

void GModePhysicsLine::ShowPencil(bool on) {
    if (engine::Transform* pencil = m_Pencil.get()) pencil->gameObject().SetActive(on);
}

void GModePhysicsLine::CreateLine() {
    engine::Object* line = gameObject().world().CreateObject("Line");
    line->SetLayer(LineLayer());
    auto* renderer = line->AddComponent<engine::LineRenderer>();
    renderer->material = m_LineMaterial;
    renderer->startWidth = m_LineWidth;
    renderer->endWidth = m_LineWidth;
    renderer->startColor = m_LineColor;
    renderer->endColor = m_LineColor;
    // Points are local to the line object, so the drawing moves with its body once physics takes
    // over.
    renderer->useWorldSpace = false;
    currentLine = line;
    currentLineRenderer = renderer;
    // Cleared so that a cut in the new stroke cannot reach a segment of the previous one.
    currentColliderObject = engine::Ref<engine::Object>();
    currentBoxCollider2D = engine::Ref<engine::BoxCollider2D>();
    currentSegments.clear();
}

// Lays a box along a to b: centred on the midpoint, as long as their distance and turned to their
// angle. From (0,0) to (3,4) that is centre (1.5,2), length 5 and about 53.1 degrees. Needs a live
// currentLine, which becomes the parent.
engine::BoxCollider2D* GModePhysicsLine::CreateSegment(engine::Vector2 a, engine::Vector2 b) {
    engine::Object* line = currentLine.get();
    engine::Object* segment = gameObject().world().CreateObject("Collider", &line->transform());
    segment->SetLayer(LineLayer());
    const engine::Vector2 mid = (a + b) * 0.5f;
    const engine::Vector2 d = b - a;
    segment->transform().SetPosition({mid.x, mid.y, 0.0f});
    segment->transform().SetEulerAngles({0.0f, 0.0f, std::atan2(d.y, d.x) * kRadToDeg});
    auto* box = segment->AddComponent<engine::BoxCollider2D>();
    box->SetEnabled(false);
    box->SetSize({d.Magnitude(), kDrawingThickness});
    currentColliderObject = segment;
    currentBoxCollider2D = box;
    currentSegments.emplace_back(box);
    return box;
}

// Casts three parallel rays along the segment, through its middle and along both long edges, and
// returns the hit of the first ray in that order that has one, not the nearest of the three. Only
// layers the main camera draws are tested; without a camera, every layer is.
engine::Object* GModePhysicsLine::ObstacleAhead(const engine::BoxCollider2D& segment, engine::Vector2 pointer) const {
    const engine::Transform& t = segment.transform();
    const engine::Vector3 right3 = t.right();
    const engine::Vector3 up3 = t.up();
    const engine::Vector3 mid3 = t.position();
    const engine::Vector2 r{right3.x, right3.y};
    const engine::Vector2 u{up3.x, up3.y};
    const engine::Vector2 c{mid3.x, mid3.y};
    const float length = segment.size().x;
    // The centre minus a full length lies half a length behind the segment's start. For a segment
    // from (0,0) to (2,0) the rays begin at x = -1 and run 3 units, ending at the pointer at x =
    // 2.
    const engine::Vector2 first = c - r * length;
    const float distance = (pointer - first).Magnitude();
    const engine::Camera* cam = engine::Camera::main();
    const int mask = cam ? cam->cullingMask : engine::LayerMask::kEverything;
    const engine::Vector2 origins[] = {first, c + u * (kDrawingThickness * 0.5f) - r * length,
                                       c - u * (kDrawingThickness * 0.5f) - r * length};
    for (const engine::Vector2& origin : origins) {
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(origin, r, distance, mask);
        if (hit.collider) return &hit.collider->gameObject();
    }
    return nullptr;
}

// Call after FinishLine, which adds the body looked up here. Continuous detection keeps a fast
// body with such thin boxes from passing through others between two steps. ReleaseStroke passes
// false because it has already switched the boxes on.
void GModePhysicsLine::SettleSegments(bool enable) {
    for (const auto& ref : currentSegments) {
        engine::BoxCollider2D* box = ref.get();
        if (!box) continue;
        box->SetSize({box->size().x, kFinishedThickness});
        if (enable) box->SetEnabled(true);
    }
    engine::Object* line = currentLine.get();
    if (auto* body = line ? line->GetComponent<engine::Rigidbody2D>() : nullptr)
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
}

void GModePhysicsLine::CutStroke() {
    if (engine::Object* segment = currentColliderObject.get()) {
        // Detached first, so the blocked segment is no longer a child of the line when FinishLine
        // gives it a body.
        segment->transform().SetParent(nullptr);
        gameObject().world().Destroy(segment);
    }
    if (!currentSegments.empty()) currentSegments.pop_back();
    currentColliderObject = engine::Ref<engine::Object>();
    currentBoxCollider2D = engine::Ref<engine::BoxCollider2D>();
    if (engine::LineRenderer* renderer = currentLineRenderer.get()) {
        // The renderer, listPoint and currentSegments each lose their last entry, so they keep
        // describing the same shortened stroke.
        renderer->SetPositionCount(renderer->positionCount() - 1);
    }
    if (!listPoint.empty()) listPoint.pop_back();
    listLine.push_back(currentLine);
    FinishLine();
    ShowPencil(false);
    SettleSegments(true);
    // Until the next press this bars both the drawing and the release branch of Update, so the cut
    // line is neither extended nor finished a second time.
    stopHolding = true;
}

void GModePhysicsLine::ReleaseStroke() {
    engine::Object* line = currentLine.get();
    if (!line) return;
    // A press that never reached a second point has no segment; its line is destroyed and never
    // enters listLine.
    if (currentSegments.empty()) {
        gameObject().world().Destroy(line);
        currentLine = engine::Ref<engine::Object>();
    } else {
        for (const auto& ref : currentSegments) {
            if (engine::BoxCollider2D* box = ref.get()) box->SetEnabled(true);
        }
        listLine.push_back(currentLine);
        FinishLine();
    }
    ShowPencil(false);
    SettleSegments(false);
}

// Points (0,0), (3,4) and (3,6) give 5 + 2 = 7; with fewer than two points the result is 0.
float GModePhysicsLine::LineLength(const engine::LineRenderer& line) {
    float length = 0.0f;
    for (int i = 1; i < line.positionCount(); ++i)
        length += engine::Vector3::Distance(line.GetPosition(i - 1), line.GetPosition(i));
    return length;
}

void GModePhysicsLine::FinishLine() {
    engine::Object* line = currentLine.get();
    if (!line) return;
    auto* body = line->AddComponent<engine::Rigidbody2D>();
    // Automatic mass is switched on just long enough to read it, then off so that the scaled value
    // can be set: 0.02 becomes 10. A reading that is not positive counts as 1, giving 500.
    body->SetUseAutoMass(true);
    float automatic = body->mass();
    if (!(automatic > 0.0f)) automatic = 1.0f;
    body->SetUseAutoMass(false);
    body->SetMass(automatic * kMassFactor);
    body->SetBodyType(m_IsLinePhysics ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic);

    if (const engine::LineRenderer* renderer = currentLineRenderer.get()) {
        const float length = LineLength(*renderer);
        // The whole length is added, not just the part above the minimum: 1.0005 adds nothing, 1.5
        // adds 1.5. Dropping a line later does not take its length off the sum.
        if (length > kMinCountedLength + kPointTolerance) drawLengthNow += length;
    }
    // A negative count is taken as 0, because the cast would otherwise turn it into a huge limit.
    // With 10 allowed, the eleventh line removes the first.
    const std::size_t keep = static_cast<std::size_t>(m_MaxLineCount < 0 ? 0 : m_MaxLineCount);
    while (listLine.size() > keep) {
        if (engine::Object* oldest = listLine.front().get()) gameObject().world().Destroy(oldest);
        listLine.erase(listLine.begin());
    }
    // The sum stays over the threshold until Begin resets it, so IsFinish alone would call End
    // again after each later line.
    if (IsRunning() && IsFinish()) End("");
}

// Lines without a body are skipped, and a stroke still being drawn is not in listLine, so it is
// left alone.
void GModePhysicsLine::StopAllPhysics() {
    for (const auto& ref : listLine) {
        engine::Object* line = ref.get();
        auto* body = line ? line->GetComponent<engine::Rigidbody2D>() : nullptr;
        if (!body) continue;
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetSimulated(false);
    }
}

void GModePhysicsLine::Update() {
    const bool held = engine::Input::GetMouseButton(0);
    const engine::Vector3 pointer = PointerWorld();
    if (!held) ShowPencil(false);

    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Engine* engine = engine::Engine::Current();
        const bool selected = engine && engine->events().currentSelectedGameObject() != nullptr;
        // A selected interface element blocks the press only with physics lines; the test for a
        // press on the interface itself applies either way.
        if (selected && m_IsLinePhysics) {
            allowDrawing = false;
        } else if (PressOverInterface()) {
            allowDrawing = false;
        } else {
            stopHolding = false;
            allowDrawing = true;
            listPoint.clear();
            // The press frame adds no point; the first one comes in the next frame in which the
            // button is still held.
            CreateLine();
        }
    } else if (held && !stopHolding && allowDrawing && currentLine && currentLineRenderer) {
        engine::Transform* pencil = m_Pencil.get();
        auto* wobble = pencil ? pencil->gameObject().GetComponent<TrignometricRotation>() : nullptr;
        // The pencil takes last frame's pointer position, one frame behind the line's end. Its
        // wobble runs only in frames in which the pointer moved.
        if (pointer != lastMosPos) {
            if (pencil) {
                pencil->SetPosition({lastMosPos.x, lastMosPos.y, 0.0f});
                ShowPencil(true);
            }
            if (wobble) wobble->SetEnabled(true);
            TUtility::Vibrate(1);
        } else if (wobble) {
            wobble->SetEnabled(false);
        }
        const engine::Vector2 p{pointer.x, pointer.y};
        // A position already in the stroke adds nothing, so a resting pointer does not pile up
        // points and no segment has zero length.
        bool known = false;
        for (const engine::Vector2& q : listPoint) known = known || q == p;
        if (!known) {
            listPoint.push_back(p);
            engine::LineRenderer* renderer = currentLineRenderer.get();
            renderer->SetPositionCount(static_cast<int>(listPoint.size()));
            renderer->SetPosition(renderer->positionCount() - 1, {p.x, p.y, 0.0f});
            if (listPoint.size() >= 2) {
                engine::BoxCollider2D* segment = CreateSegment(listPoint[listPoint.size() - 2], p);
                const engine::Object* hit = ObstacleAhead(*segment, p);
                // The line's own segments are its direct children, so a hit on one of them does
                // not cut the stroke; a hit with another parent or none does.
                const engine::Transform* hitParent = hit ? hit->transform().parent() : nullptr;
                if (hit && (!hitParent || &hitParent->gameObject() != currentLine.get())) CutStroke();
            }
        }
    } else if (engine::Input::GetMouseButtonUp(0) && !stopHolding && allowDrawing) {
        ReleaseStroke();
    }
    // Stored last and in every frame, drawing or not, so the first held frame compares with the
    // position of the press.
    lastMosPos = pointer;
}

}  // namespace rv
