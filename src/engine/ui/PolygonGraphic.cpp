/*
 * Maps the normalized contours through the current rectangle, then draws and hit-tests that same
 * geometry with the same fill rule, so the two agree. Nothing is cached: a call to either rebuilds
 * the points, so layout changes need no notification.
 */
#include "engine/ui/PolygonGraphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

RV_REGISTER_TYPE(PolygonGraphic)

void PolygonGraphic::Describe(TypeBuilder<PolygonGraphic>& b) {
    b.Field("sprite", &PolygonGraphic::sprite)
        .Field("contours", &PolygonGraphic::contours)
        .Field("fillRule", &PolygonGraphic::fillRule);
}

std::vector<std::vector<Vector2>> PolygonGraphic::LocalContours() const {
    const Rect r = rect();
    std::vector<std::vector<Vector2>> out(contours.size());
    for (std::size_t i = 0; i < contours.size(); ++i) {
        out[i].reserve(contours[i].size());
        // With a rectangle at (-50, -50) sized 100 by 100, the point (0.25, 1) becomes (-25, 50).
        for (const Vector2& p : contours[i]) out[i].push_back({r.x + p.x * r.width, r.y + p.y * r.height});
    }
    return out;
}

void PolygonGraphic::Draw(const UiDrawState& state) {
    const Texture* own = sprite ? sprite->texture().get() : nullptr;
    const Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    DrawShape(state, MainTexture(own), LocalContours(), fillRule, rect(), uv, DrawColor(state));
}

bool PolygonGraphic::HitTest(Vector2 local) const {
    return UiGeometry::Contains(LocalContours(), local, fillRule);
}

}  // namespace engine
