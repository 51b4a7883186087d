/*
 * Draws a particle system's live particles as screen-space quads and reports the world box around
 * them. It keeps no particle state: each call finds the system on the same object and asks it for
 * positions, sizes and colours. Only the fallback dot texture is kept between frames.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <array>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/SoftDot.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color32.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

RV_REGISTER_TYPE(ParticleSystemRenderer)

void ParticleSystemRenderer::Describe(TypeBuilder<ParticleSystemRenderer>& b) {
    b.Field("sprite", &ParticleSystemRenderer::sprite);
}

ParticleSystemRenderer::ParticleSystemRenderer() = default;
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

const ParticleSystem* ParticleSystemRenderer::System() const {
    // Looked up on every call, so no pointer can outlive the component; callers must handle null.
    return gameObject().GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* system = System();
    // With nothing to enclose, the box falls back to the object's own position.
    if (!system || system->particleCount() == 0) return {transform().position(), {}};
    Vector3 lo = system->WorldPosition(system->particles().front()), hi = lo;
    float largest = 0.0f;
    for (const Particle& p : system->particles()) {
        const Vector3 w = system->WorldPosition(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        largest = std::max(largest, system->CurrentSize(p));
    }
    // Positions are quad centres, so the box grows by half the largest current size, on every axis
    // because the quads turn with the camera.
    const Vector3 pad{largest * 0.5f, largest * 0.5f, largest * 0.5f};
    return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleSystemRenderer::Render(DrawContext& context, const CameraView& view) {
    const ParticleSystem* system = System();
    if (!system || system->particleCount() == 0) return;

    const Texture* own = nullptr;
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture()) {
        own = sprite->texture().get();
        uv = sprite->uv();
    } else {
        // Made once and reused by later frames; a renderer that always has a textured sprite never
        // creates it.
        if (!dot_) dot_ = SoftDot::Make();
        own = dot_.get();
    }
    const Texture* texture = MainTexture(own);
    const Color tint = MaterialTint();
    const BlendMode blend = Blend();
    // Corner i here must match corner i of `offsets` below, or the picture is flipped or twisted.
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};

    for (const Particle& p : system->particles()) {
        const Color32 color = Color32::From(system->CurrentColor(p) * tint);
        // Tested after conversion to bytes, so a particle too faint to register is skipped before
        // any projection.
        if (color.a == 0) continue;
        const Vector3 world = system->WorldPosition(p);
        Vector2 centre;
        if (!view.Project(world, centre)) continue;
        // In perspective the size shrinks with distance: size 2 at 500 pixels per unit and depth
        // 10 gives 100 pixels, so `half` is 50. An orthographic view skips the division.
        float pixels = system->CurrentSize(p) * view.pixelsPerUnit();
        if (!view.orthographic()) {
            const float depth = view.Depth(world);
            // Guards the division: zero depth has no finite size, and a negative one would give a
            // negative size.
            if (depth <= 0.0f) continue;
            pixels /= depth;
        }
        const float half = pixels * 0.5f;
        if (half <= 0.0f) continue;
        const Vector2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        std::array<DrawVertex, 4> quad;
        for (std::size_t i = 0; i < quad.size(); ++i) {
            quad[i].position = {centre.x + offsets[i].x, centre.y + offsets[i].y};
            quad[i].uv = uvs[i];
            quad[i].color = color;
        }
        context.DrawQuad(texture, quad, blend);
    }
}

}  // namespace engine
