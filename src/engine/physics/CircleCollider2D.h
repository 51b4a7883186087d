#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around `offset`; scale stretches the radius by the larger of x and y.
// Serialized: "radius" (and the Collider2D fields).
class CircleCollider2D : public Collider2D {
    RV_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder2D& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
