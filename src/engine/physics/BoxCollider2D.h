#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on `offset`. Serialized: "size" (and the Collider2D fields).
class BoxCollider2D : public Collider2D {
    RV_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeBuilder2D& out) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
