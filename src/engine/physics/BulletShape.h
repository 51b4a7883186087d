#pragma once

// A collider's Bullet shape with the data it points into; for the physics sources only.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

struct BulletShape {
    std::unique_ptr<btCollisionShape> shape;
    // For triangle meshes: the arrays the shape reads, kept alive as long as it.
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    btVector3 offset{0, 0, 0};  // where the shape's centre sits in the collider's space (scaled)
    bool concave = false;

    ~BulletShape() {
        shape.reset();  // before the mesh it reads
        mesh.reset();
    }
};

}  // namespace engine
