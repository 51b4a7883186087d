#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

namespace engine {
class EventTrigger;
class RectTransform;
}  // namespace engine

namespace rv {

// A tutorial cover: fills its rectangle with a translucent colour and leaves a rectangular hole over
// a target UI rectangle, following the target's position and size every frame. Taps outside the hole
// are caught; taps inside are caught too unless `_blockClick` is off. SetLerpSize plays the intro:
// the target shrinks from `_lerpFactor` times its final size while the cover fades in, every tap
// caught and the object's EventTrigger switched off meanwhile.
// Serialized: "_target", "_expand", "_lerpFactor", "_lerpDuration", "_targetSize", "_blockClick" and
// the Graphic fields.
class GuideMask : public engine::Graphic {
    RV_COMPONENT(GuideMask, engine::Graphic)
public:
    // The cover's colour at the end of the intro; it starts from transparent black.
    static constexpr float kCoverAlpha = 0.7f;

    // Eight vertices (outer corners top-left, top-right, bottom-right, bottom-left, then the hole's in
    // the same order) and eight triangles framing the hole; a plain rectangle (4 vertices, 2
    // triangles) without a hole. Local units.
    struct Mesh {
        std::vector<engine::Vector2> vertices;
        std::vector<std::array<int, 3>> triangles;
    };

    engine::Ref<engine::RectTransform> _target;
    float _expand = 10.0f;
    int _lerpFactor = 15;
    float _lerpDuration = 1.0f;
    engine::Vector2 _targetSize;
    bool _blockClick = true;
    engine::Vector3 _targetMin;
    engine::Vector3 _targetMax;
    std::optional<engine::Vector2> _lastSizeDelta;
    bool _canRefresh = true;
    engine::Ref<engine::RectTransform> _cacheTrans;

    void SetTarget(engine::RectTransform* target);
    // Plays the intro towards `targetSize` with the hole `expand` larger; `onLerpOver(mask)` runs at
    // its end. A new call restarts it from the large size.
    void SetLerpSize(engine::Vector2 targetSize, float expand, bool blockClick,
                     std::function<void(GuideMask&)> onLerpOver = {});
    engine::RectTransform* MaskTarget() const { return _target.get(); }

    // Whether a pointer at a screen point hits the mask.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const;
    // The graphic's vertices and triangles as they stand.
    Mesh BuildMesh() const;
    // How often the hole has been rebuilt.
    int rebuildCount() const { return rebuilds_; }
    bool animating() const { return lerp_.IsRunning(); }

    void Awake() override;
    void LateUpdate() override;
    bool HitTest(engine::Vector2 local) const override;
    void Draw(const engine::UiDrawState& state) override;

private:
    void RefreshView();
    void SetHole(engine::Vector3 min, engine::Vector3 max);
    void SetTriggerEnabled(bool enabled);
    engine::Routine LerpRefreshSize(engine::Vector2 endSize, std::function<void(GuideMask&)> onLerpOver);

    engine::RoutineHandle lerp_;
    int rebuilds_ = 0;
};

}  // namespace rv
