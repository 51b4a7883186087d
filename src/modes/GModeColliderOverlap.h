#pragma once

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "modes/GModeBase.h"

namespace rv {

// Counts the colliders on `layerMask` inside a box centred on the mode's object, every frame while it
// runs: with `isLessThan` it ends with "" once at most `minNum` are inside, otherwise once at least
// `minNum` are. The box is `rangeExtents` in 3D (`isDetect3D`), or the x-y square of half those sizes
// among 2D colliders. With `failDelayTime` > 0 it ends with `failKey` that long after Begin if the count
// has not decided first. Switched off until Begin.
// Serialized: "layerMask", "minNum", "rangeExtents", "isLessThan", "isDetect3D", "failKey",
// "failDelayTime" (and "showTips").
class GModeColliderOverlap : public GModeBase {
    RV_COMPONENT(GModeColliderOverlap, GModeBase)
public:
    int layerMask = engine::LayerMask::kEverything;
    int minNum = 10;
    engine::Vector3 rangeExtents{1.0f, 1.0f, 1.0f};
    bool isLessThan = true;
    bool isDetect3D = true;
    std::string failKey;
    float failDelayTime = 0.0f;

    void Awake() override;
    void Begin(FinishCallback onFinish) override;
    void Update() override;

    // Colliders inside the box now.
    int CountInside() const;
    // Whether `count` settles the mode.
    bool Reached(int count) const { return isLessThan ? count <= minNum : count >= minNum; }
    // The count of the last test.
    int lastCount() const { return lastCount_; }

private:
    void CheckSetup(engine::LoadContext& ctx) const;
    engine::Routine WaitFail();

    int lastCount_ = 0;
};

}  // namespace rv
