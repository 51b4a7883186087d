/*
 * Holds a validated triangle mesh and builds a Bullet triangle shape from it, with the scale baked
 * into the vertices. SetMesh checks the new mesh before replacing the old one, then announces the
 * change.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShape.h"

namespace engine {

RV_REGISTER_TYPE(MeshCollider)

void MeshCollider::Describe(TypeBuilder<MeshCollider>& b) {
    b.OnClone(&MeshCollider::CopyMesh);
}

void MeshCollider::CopyMesh(const MeshCollider& original) {
    mesh_ = original.mesh_;
}

bool MeshCollider::SetMesh(MeshData mesh) {
    std::string why;
    if (!mesh.Validate(why)) {
        Logger::Instance().Write(LogType::Error, "MeshCollider on '" + gameObject().name() + "': " + why);
        return false;
    }
    mesh_ = std::move(mesh);
    // Comes after the assignment because BuildShape reads mesh_.
    ShapeChanged();
    return true;
}

std::unique_ptr<BulletShape> MeshCollider::BuildShape(Vector3 scale) const {
    if (mesh_.triangleCount() == 0) return nullptr;
    auto s = std::make_unique<BulletShape>();
    // Bullet's vertex array keeps pointers to the index and vertex data without copying them. The
    // shape therefore owns its own arrays, which must stay unresized while it lives.
    s->indices = mesh_.triangles;
    s->vertices.reserve(mesh_.vertices.size() * 3);
    for (const Vector3& v : mesh_.vertices) {
        const Vector3 p = Vector3::Scale(v, scale);
        s->vertices.push_back(p.x);
        s->vertices.push_back(p.y);
        s->vertices.push_back(p.z);
    }
    s->mesh = std::make_unique<btTriangleIndexVertexArray>(
        mesh_.triangleCount(), s->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh_.vertices.size()), s->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    s->shape = std::make_unique<btBvhTriangleMeshShape>(s->mesh.get(), true);
    s->concave = true;
    return s;
}

}  // namespace engine
