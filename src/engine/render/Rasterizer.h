#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/render/BlendMode.h"
#include "engine/render/DrawVertex.h"
#include "engine/render/RectInt.h"
#include "engine/render/StencilState.h"

namespace engine {

class RenderTexture;
class Texture;

// Fills triangles into a render texture on the CPU: texture sampling (nearest or bilinear, clamped
// or repeated), vertex colours, the blend modes, a clip rectangle and the stencil test and write.
// Coverage follows the top-left rule on pixel centres, so triangles that share an edge never draw a
// pixel twice. Results depend only on the inputs (headless pictures are reproducible).
class Rasterizer {
public:
    struct State {
        BlendMode blend = BlendMode::Alpha;
        RectInt clip{0, 0, 1 << 20, 1 << 20};
        StencilState stencil;
    };

    explicit Rasterizer(RenderTexture& target);

    // `indices` by three; an empty list takes the vertices by three.
    void DrawTriangles(const State& state, const Texture* texture, std::span<const DrawVertex> vertices,
                       std::span<const std::uint32_t> indices);
    void DrawTriangle(const State& state, const Texture* texture, const DrawVertex& a, const DrawVertex& b,
                      const DrawVertex& c);
    // Corners in order bottom-left, bottom-right, top-right, top-left. Axis-aligned quads with
    // axis-aligned texture coordinates and one colour take a faster path with the same coverage.
    void DrawQuad(const State& state, const Texture* texture, const std::array<DrawVertex, 4>& corners);

private:
    RenderTexture& target_;
};

}  // namespace engine
