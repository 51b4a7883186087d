/*
 * Plays a skeleton's animations on an engine object and draws the result. Initialize builds the
 * skeleton and its animation state together, so testing one of them is enough. Update only
 * advances the track times, LateUpdate turns them into a pose and refreshes the world transforms,
 * and bounds and Render read that pose without changing it.
 */
#include "skeleton/SkeletonAnimation.h"

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color32.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Texture2D.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

RV_REGISTER_TYPE(SkeletonAnimation)

void SkeletonAnimation::Describe(engine::TypeBuilder<SkeletonAnimation>& b) {
    // The fields are bound to the members themselves, so it is Initialize, not SetAnimationName,
    // that puts a described AnimationName on track 0.
    b.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("AnimationName", &SkeletonAnimation::animationName_)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale);
}

namespace {

// The corners of a slot's region attachment in the object's local space, or nothing when the slot
// shows no region picture.
bool SlotQuad(const Slot& slot, const RegionAttachment*& region, std::array<engine::Vector2, 4>& out) {
    // The cast gives null both for an empty slot and for an attachment of another kind, so both
    // are passed over.
    region = dynamic_cast<const RegionAttachment*>(slot.attachment().get());
    if (!region || !region->region() || !region->region()->texture) return false;
    const std::array<engine::Vector2, 4> corners = region->Corners();
    for (std::size_t i = 0; i < 4; ++i) {
        // From bone space to skeleton units, then to the object's local units; the object's own
        // transform is left to the callers.
        out[i] = slot.bone().LocalToWorld(corners[i]) / SkeletonAnimation::kUnitsPerWorldUnit;
    }
    return true;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    // The old pair goes before the asset is looked at, so rebuilding with no asset leaves the
    // component empty, and it then neither updates nor draws.
    state_.reset();
    skeleton_.reset();
    if (!skeletonDataAsset) return;  // a missing asset was reported where it was named
    skeleton_ = std::make_unique<Skeleton>(skeletonDataAsset);
    state_ = std::make_unique<AnimationState>(skeletonDataAsset);
    if (!animationName_.empty()) state_->SetAnimation(0, animationName_, loop);
    // Posing at once lets bounds, Render and the OnRebuild listeners see the animation's first
    // pose rather than the setup pose.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    // Raised last, when everything is in place. Pointers to bones or slots taken before a rebuild
    // are no longer valid, so listeners should look them up again.
    OnRebuild.Raise(*this);
}

void SkeletonAnimation::SetAnimationName(std::string name) {
    // Kept even when there is no state yet; Initialize then plays it.
    animationName_ = std::move(name);
    if (!state_) return;
    if (animationName_.empty()) {
        state_->ClearTrack(0);
    } else {
        // Giving the name that already plays starts it again from the beginning. For an unknown
        // name the track goes on with what it had, although animationName_ already holds the new
        // name.
        state_->SetAnimation(0, animationName_, loop);
    }
}

void SkeletonAnimation::Awake() {
    Initialize(false);
}

void SkeletonAnimation::Update() {
    // A timeScale of 2 plays at double speed and 0 holds the pose.
    if (state_) state_->Update(engine::Time::deltaTime() * timeScale);
}

void SkeletonAnimation::LateUpdate() {
    if (!skeleton_) return;
    // Apply resets the bones first, so a bone moved by hand before this point loses the change.
    // One moved afterwards needs another UpdateWorldTransform to show.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

engine::Bounds SkeletonAnimation::bounds() const {
    const engine::Matrix4x4& m = transform().localToWorldMatrix();
    // An empty box at the object's position, returned as it is when no slot shows a picture.
    engine::Bounds b{m.MultiplyPoint3x4({0, 0, 0}), {}};
    if (!skeleton_) return b;
    bool first = true;
    for (const Slot& slot : skeleton_->slots()) {
        const RegionAttachment* region = nullptr;
        std::array<engine::Vector2, 4> quad;
        if (!SlotQuad(slot, region, quad)) continue;
        for (const engine::Vector2& p : quad) {
            const engine::Vector3 world = m.MultiplyPoint3x4({p.x, p.y, 0});
            // The first corner replaces the fallback box instead of extending it; otherwise the
            // object's origin would be included even when the figure is far from it.
            if (first) {
                b = {world, {}};
                first = false;
            } else {
                b.Encapsulate(world);
            }
        }
    }
    return b;
}

void SkeletonAnimation::Render(engine::DrawContext& context, const engine::CameraView& view) {
    if (!skeleton_) return;
    const engine::CameraView::Projector projector = view.For(transform().localToWorldMatrix());
    const engine::Color tint = MaterialTint();
    const engine::BlendMode blend = Blend();
    // Slots stand in draw order, so their quads are handed over in that order.
    for (const Slot& slot : skeleton_->slots()) {
        const RegionAttachment* region = nullptr;
        std::array<engine::Vector2, 4> quad;
        if (!SlotQuad(slot, region, quad)) continue;
        const engine::Color32 color = engine::Color32::From(tint * slot.color * region->color);
        // The tints multiply, so one alpha of 0 among the three hides the quad. Such a slot still
        // counts in bounds, which does not look at colours.
        if (color.a == 0) continue;
        const engine::Rect uv = region->region()->uv();
        // In the order of RegionAttachment::Corners, bottom-left first and then counter-clockwise;
        // a different order would turn or mirror the picture.
        const engine::Vector2 uvs[4] = {
            {uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        std::array<engine::DrawVertex, 4> q;
        bool visible = true;
        // Stops at the first corner that cannot be projected. The rest of q is then unfilled, so
        // the whole quad is dropped and not drawn in part.
        for (std::size_t i = 0; i < 4 && visible; ++i) {
            visible = projector.Project({quad[i].x, quad[i].y, 0}, q[i].position);
            q[i].uv = uvs[i];
            q[i].color = color;
        }
        if (visible) context.DrawQuad(MainTexture(region->region()->texture.get()), q, blend);
    }
}

}  // namespace skeleton
