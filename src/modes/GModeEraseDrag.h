#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "modes/GModeEraseBase.h"

namespace engine {
class Transform;
}  // namespace engine

namespace rv {

// Rub a picture away with one finger. While the primary pointer is held over a 2D collider, each move
// of more than `threshold` screen pixels applies the brush along a curve from the last applied point
// to the pointer, one application per curve point (Beizier, at most 10 segments of `radius` screen
// pixels), then asks for a vibration of strength 1 and plays "Common:erase". The eraser picture
// `handleObj` follows the finger while it is down. The mode ends with the empty key at the brush
// application that brings the erased share to m_FinishRate; the rest of the picture disappears at
// once, a vibration of strength 2 is asked for and the handle is hidden.
// Serialized: "radius", "handleObj", and the erase fields.
class GModeEraseDrag : public GModeEraseBase {
    RV_COMPONENT(GModeEraseDrag, GModeEraseBase)
public:
    // Screen pixels of stroke per curve segment.
    float radius = 12.0f;
    // An eraser picture that follows the finger; optional.
    engine::Ref<engine::Transform> handleObj;

    GModeEraseDrag() { DefaultShow = true; }

    void Update() override;
    void End(const std::string& key) override;

    // Adds a picture no 2D collider can make the point query find.
    std::vector<std::string> SetupProblems() const override;

    /// The curve of a stroke: `segments` + 1 screen points from `mid` (entry 0) to `end` (the last),
    /// entry k (1 to segments - 1) at t = (k + 1) / segments of the curve pulled by `start`.
    static std::vector<engine::Vector2> Beizier(engine::Vector2 start, engine::Vector2 mid,
                                                engine::Vector2 end, int segments);
    // The sample points of the last applied curve.
    const std::vector<engine::Vector2>& lastCurve() const { return points; }

    // Screen pixels the pointer must move before a stroke segment is applied.
    static constexpr float threshold = 1.0f;
    // At most this many segments a curve.
    static constexpr int kMaxSegments = 10;

protected:
    void EraserEnded() override;

private:
    void ShowHandle(bool on);

    // The last applied pointer position, and the pull of the next curve: the point before the last on
    // the last curve of two or more segments, else the stroke's first point.
    engine::Vector2 lastPos;
    engine::Vector2 penultPos;
    // The stroke has its first point.
    bool twoPoints = false;
    std::vector<engine::Vector2> points;
    // The pointer in world space.
    engine::Vector3 worldPos;
};

}  // namespace rv
