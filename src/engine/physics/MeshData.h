#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A triangle mesh made at run time: corners, and triangles as triples of corner indices.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // False, with the reason, when the triangle list is not whole triples of valid indices.
    bool Validate(std::string& why) const {
        if (triangles.size() % 3 != 0) {
            why =
                "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
            return false;
        }
        for (int i : triangles) {
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
                why = "triangle index " + std::to_string(i) + " is out of range of " +
                      std::to_string(vertices.size()) + " vertices";
                return false;
            }
        }
        return true;
    }
};

}  // namespace engine
