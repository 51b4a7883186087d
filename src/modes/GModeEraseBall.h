#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "modes/GModeEraseRoll.h"

namespace engine {
class LoadContext;
}

namespace rv {

// A ball of a roll container (GModeEraseRoll among its parents; without one it logs and switches its
// object off). It is a physics body of its own: a turn of the container it lies in does not carry it,
// only the walls push it. While the roll runs, once the ball has left the place it had in the picture
// when the roll began (more than distanceThredhold world units, in the x-y plane, measured in the
// turning picture), it applies the roll's brush where it lies, every frame.
// Serialized: "distanceThredhold".
class GModeEraseBall : public engine::Component {
    RV_COMPONENT(GModeEraseBall, engine::Component)
public:
    float distanceThredhold = 1.0f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Whether the ball has left its start and brings the picture out.
    bool revealing() const { return left_; }

    /// Reports a ball with no roll among its parents (the validator's check).
    void CheckSetup(engine::LoadContext& ctx) const;

private:
    GModeEraseRoll* FindRoll() const;
    // Puts the transform back on the body's pose where a turn of a parent moved it.
    void KeepToBody();

    engine::Ref<GModeEraseRoll> m_TargetSprite;
    // Where the ball lay when the roll began, in the roll's local space.
    engine::Vector3 lastPos;
    // The container's pose at the last look.
    engine::Quaternion rollTurn_;
    engine::Vector3 rollPlace_;
    bool started_ = false;
    bool left_ = false;
};

}  // namespace rv
