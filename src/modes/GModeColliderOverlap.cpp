/*
 * Polls physics once a frame while running and ends with the empty key when the count satisfies
 * Reached. A routine started by Begin competes with that poll; whichever calls End first decides,
 * since End ignores a disabled mode.
 */
#include "modes/GModeColliderOverlap.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace rv {

RV_REGISTER_TYPE(GModeColliderOverlap)

void GModeColliderOverlap::Describe(engine::TypeBuilder<GModeColliderOverlap>& b) {
    b.Field("layerMask", &GModeColliderOverlap::layerMask)
        .Field("minNum", &GModeColliderOverlap::minNum)
        .Field("rangeExtents", &GModeColliderOverlap::rangeExtents)
        .Field("isLessThan", &GModeColliderOverlap::isLessThan)
        .Field("isDetect3D", &GModeColliderOverlap::isDetect3D)
        .Field("failKey", &GModeColliderOverlap::failKey)
        .Field("failDelayTime", &GModeColliderOverlap::failDelayTime)
        .Check(&GModeColliderOverlap::CheckSetup);
}

void GModeColliderOverlap::CheckSetup(engine::LoadContext& ctx) const {
    if (rangeExtents.x <= 0.0f || rangeExtents.y <= 0.0f || (isDetect3D && rangeExtents.z <= 0.0f))
        ctx.Error("rangeExtents must be positive: the box holds nothing");
    if (minNum < 0) ctx.Error("minNum is negative: the count can never reach it");
    if (layerMask == 0) ctx.Error("layerMask is empty: no collider is ever counted");
}

void GModeColliderOverlap::Awake() {
    GModeBase::Awake();
    SetEnabled(false);
}

void GModeColliderOverlap::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    // A delay of 0, the default, starts no routine, so the count alone can settle the mode.
    if (failDelayTime > 0.0f) StartCoroutine(WaitFail());
}

engine::Routine GModeColliderOverlap::WaitFail() {
    co_await engine::WaitForSeconds(failDelayTime);
    End(failKey);
}

int GModeColliderOverlap::CountInside() const {
    const engine::Vector3 centre = transform().position();
    if (isDetect3D) {
        // The call takes half sizes: extents of 4, 2, 2 pass 2, 1, 1 and cover a box 4 wide. It
        // stays aligned to the world's axes however the object is turned.
        return static_cast<int>(
            engine::Physics::OverlapBox(centre, rangeExtents * 0.5f, engine::Quaternion::Identity(), layerMask)
                .size());
    }
    // Here the halves are passed as whole sizes, so extents of 4 by 2 test an area 2 wide and 1
    // high.
    const engine::Vector2 size{rangeExtents.x * 0.5f, rangeExtents.y * 0.5f};
    return static_cast<int>(engine::Physics2D::OverlapBoxAll({centre.x, centre.y}, size, 0.0f, layerMask).size());
}

void GModeColliderOverlap::Update() {
    if (!IsRunning()) return;
    lastCount_ = CountInside();
    // With minNum 10 and isLessThan set, 11 inside keeps the mode running and 10 ends it in that
    // frame.
    if (Reached(lastCount_)) End("");
}

}  // namespace rv
