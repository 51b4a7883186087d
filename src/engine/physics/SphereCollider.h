#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; scale stretches it by its largest axis.
// Serialized: "radius" (and the Collider fields).
class SphereCollider : public Collider {
    RV_COMPONENT(SphereCollider, Collider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<BulletShape> BuildShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
