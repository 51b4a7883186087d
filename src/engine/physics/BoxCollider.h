#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`. Serialized: "size" (and the Collider fields).
class BoxCollider : public Collider {
    RV_COMPONENT(BoxCollider, Collider)
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<BulletShape> BuildShape(Vector3 scale) const override;

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
