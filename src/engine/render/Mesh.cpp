/*
 * Holds triangle data with a cached bounding box, and loads it from JSON assets. Load reads the
 * arrays, checks them against each other and stores the mesh in the database only if everything
 * passed. Unlike the run-time setters, which accept arrays of any length, it refuses inconsistent
 * data.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
}

// Empties the geometry and the box but keeps the mesh's name.
void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    triangles_.clear();
    bounds_ = {};
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when no
    // vertex lies near it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Mesh>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".mesh.json", j);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    if (!j.is_object()) {
        ctx.Error("a mesh is an object with \"vertices\" and \"triangles\"");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name_ = std::string(name);
    bool ok = true;
    auto read = [&](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        ctx.place = std::string("\"") + key + "\"";
        // Read stands before `&& ok` so that it still runs after an earlier failure, and one load
        // can report the errors of several arrays.
        ok = FieldCodec<std::decay_t<decltype(out)>>::Read(*it, out, ctx) && ok;
        ctx.place.clear();
    };
    std::vector<Vector3> vertices;
    read("vertices", vertices);
    read("uv", mesh->uv_);
    read("colors", mesh->colors_);
    read("normals", mesh->normals_);
    read("triangles", mesh->triangles_);
    // Going through SetVertices computes the bounds, which filling vertices_ directly would not
    // do.
    mesh->SetVertices(std::move(vertices));
    const auto n = static_cast<int>(mesh->vertices_.size());
    // With 4 vertices the valid indices are 0 to 3; a 4, a -1 or a list of five indices is
    // refused. An empty list passes.
    if (mesh->triangles_.size() % 3 != 0 || std::any_of(mesh->triangles_.begin(), mesh->triangles_.end(),
                                                        [n](int i) { return i < 0 || i >= n; })) {
        ctx.Error("\"triangles\" must be vertex indices by three");
        ok = false;
    }
    for (auto [key, size] : {std::pair{"uv", mesh->uv_.size()},
                             {"colors", mesh->colors_.size()},
                             {"normals", mesh->normals_.size()}}) {
        if (size != 0 && size != mesh->vertices_.size()) {
            ctx.Error(std::string("\"") + key + "\" must have one entry per vertex");
            ok = false;
        }
    }
    if (!ok) return nullptr;
    db.Store(kAssetKind, name, mesh);
    return mesh;
}

}  // namespace engine
