#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/MeshData.h"

namespace engine {

// A triangle mesh made at run time (sand walls cut by the player). Setting the mesh again rebuilds the
// shape at once, and wakes bodies resting on it. Meant for static colliders and kinematic bodies: on a
// dynamic body it only collides as if static.
class MeshCollider : public Collider {
    RV_COMPONENT(MeshCollider, Collider)
public:
    const MeshData& sharedMesh() const { return mesh_; }
    // False, with an error logged, for a mesh whose triangles name missing corners; the old mesh stays.
    bool SetMesh(MeshData mesh);

protected:
    std::unique_ptr<BulletShape> BuildShape(Vector3 scale) const override;

private:
    // A clone takes the original's mesh (it is not a field).
    void CopyMesh(const MeshCollider& original);

    MeshData mesh_;
};

}  // namespace engine
