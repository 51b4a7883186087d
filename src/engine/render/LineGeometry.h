#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// The triangles of a wide line through points in the x-y plane: a strip whose width goes from
// startWidth to endWidth along the length, with mitred corners (bevelled where a miter would be
// longer than four half-widths), or rounded ones with cornerVertices extra points on each corner's
// outer arc, and flat ends or half-round caps with capVertices extra points. Each corner and cap
// is one fan, so a translucent line covers every pixel once except where it crosses itself.
class LineGeometry {
public:
    struct Options {
        float startWidth = 1.0f;
        float endWidth = 1.0f;
        int capVertices = 0;
        int cornerVertices = 0;
        bool loop = false;
    };
    struct Vertex {
        Vector3 position;
        float along = 0.0f;  // 0 at the start to 1 at the end, by length
        float side = 0.5f;   // 1 on the left edge, 0 on the right, 0.5 on the centre line
    };

    // Appends nothing when fewer than two distinct points are given.
    static void Build(const std::vector<Vector3>& points, const Options& options,
                      std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
};

}  // namespace engine
