/*
 * Sizes a box collider from a sprite renderer on request. The method registered as "Fit" is
 * FitNow, which calls Fit; Fit measures through DrawnSize and writes the box only if both exist.
 * When that fails, FitNow logs SetupProblems, whose conditions match those that make Fit return
 * false, so a failed fit has a reason to show.
 */
#include "modes/SpriteRAutoCollider.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/PropSetup.h"

namespace rv {

RV_REGISTER_TYPE(SpriteRAutoCollider)

void SpriteRAutoCollider::Describe(engine::TypeBuilder<SpriteRAutoCollider>& b) {
    b.Method("Fit", &SpriteRAutoCollider::FitNow).Check(&SpriteRAutoCollider::CheckSetup);
}

std::vector<std::string> SpriteRAutoCollider::SetupProblems() const {
    std::vector<std::string> problems;
    const auto* image = GetComponent<engine::SpriteRenderer>();
    // A sprite is demanded in Simple mode alone, because the other modes take their size from the
    // renderer.
    if (!image)
        problems.emplace_back("no SpriteRenderer on the object: there is no drawn size to take");
    else if (image->drawMode == engine::SpriteRenderer::DrawMode::Simple && !image->sprite)
        problems.emplace_back("the SpriteRenderer has no sprite: there is no drawn size to take");
    if (!GetComponent<engine::BoxCollider2D>())
        problems.emplace_back("no BoxCollider2D on the object: there is no box to size");
    return problems;
}

void SpriteRAutoCollider::CheckSetup(engine::LoadContext& ctx) const {
    PropSetup::Report(ctx, SetupProblems());
}

std::optional<engine::Vector2> SpriteRAutoCollider::DrawnSize() const {
    const auto* image = GetComponent<engine::SpriteRenderer>();
    if (!image) return std::nullopt;
    // Tested before the sprite, so a renderer in another mode can be measured even with no sprite
    // set.
    if (image->drawMode != engine::SpriteRenderer::DrawMode::Simple) return image->size;
    if (!image->sprite) return std::nullopt;
    return image->sprite->size();
}

bool SpriteRAutoCollider::Fit() {
    auto* box = GetComponent<engine::BoxCollider2D>();
    const std::optional<engine::Vector2> size = DrawnSize();
    // Both parts are checked before the write, so a failure leaves the box as it was.
    if (!box || !size) return false;
    box->SetSize(*size);
    return true;
}

void SpriteRAutoCollider::FitNow() {
    if (!Fit()) PropSetup::Log(*this, "SpriteRAutoCollider", SetupProblems());
}

}  // namespace rv
