#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

class AssetDatabase;

// Triangles made at run time: vertices, optional texture coordinates, colours and normals (one per
// vertex) and a list of vertex indices by three (counter-clockwise or clockwise, both are drawn).
// Triangles that name a missing vertex are skipped when drawn.
// As an asset, "<name>.mesh.json" is {"vertices": [[x, y, z], ...], "uv": [[u, v], ...],
// "colors": [[r, g, b, a], ...], "triangles": [0, 1, 2, ...]}.
class Mesh {
public:
    static constexpr const char* kAssetKind = "Mesh";

    static std::shared_ptr<Mesh> Load(AssetDatabase& db, std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<int>& triangles() const { return triangles_; }

    void SetVertices(std::vector<Vector3> vertices);
    void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
    void Clear();

    // Local-space box of the vertices, kept up to date by SetVertices.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Vector3> normals_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace engine
