#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modes/GModeDragBase.h"

namespace engine {
class BoxCollider2D;
class Object;
class Transform;
}  // namespace engine

namespace rv {

// Move a viewing window over a hidden picture: a point is found once it has been inside the window for
// more than m_CheckTime seconds in all (visits add up). Each find glides the window onto it, shows
// m_CheckObj for 1.5 s and ignores drags meanwhile. The mode ends with the empty key when every point
// is found, or at the first find with m_CheckAnyFinish. It does not switch itself off when created, and
// its grab gives no sound or vibration.
// Serialized: "m_TargetPoints", "m_MaskCollider", "m_CheckObj", "m_CheckTime", "m_CheckAnyFinish".
class GModeMaskShow : public GModeDragBase {
    RV_COMPONENT(GModeMaskShow, GModeDragBase)
public:
    std::vector<engine::Ref<engine::Transform>> m_TargetPoints;
    // The window; it moves with the dragged object.
    engine::Ref<engine::BoxCollider2D> m_MaskCollider;
    // The sign of a find, shown for a moment after each.
    engine::Ref<engine::Object> m_CheckObj;
    float m_CheckTime = 1.0f;
    bool m_CheckAnyFinish = false;

    bool IsFinish() const override;

    void Awake() override;
    void Update() override;

    // Adds a missing m_MaskCollider and each point of m_TargetPoints not set.
    std::vector<std::string> SetupProblems() const override;

protected:
    bool StartsDisabled() const override { return false; }
    // Not once finished, nor while the window glides to a find and its sign shows.
    bool TakesDrags() const override;

private:
    engine::Routine MoveToShow(std::vector<engine::Ref<engine::Transform>> points);

    // The points not found yet, in list order, with the seconds each has spent inside the window.
    std::vector<std::pair<engine::Ref<engine::Transform>, float>> Dic_Point;
    // The points being shown.
    std::vector<engine::Ref<engine::Transform>> showList;
    engine::RoutineHandle Co_MoveToShow;
    bool b_IsLock = false;
    bool b_IsVibrate = false;
};

}  // namespace rv
