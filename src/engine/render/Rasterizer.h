#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawVertex.h"
#include "engine/render/FillRule.h"
#include "engine/render/PixelPass.h"
#include "engine/render/RectInt.h"
#include "engine/render/StencilState.h"

namespace engine {

class RenderTexture;
class Texture;

// Fills triangles and polygons into a render texture on the CPU: texture sampling (nearest or
// bilinear, clamped or repeated), vertex colours, the blend modes, a clip rectangle and the stencil
// test and write. There is no anti-aliasing: a pixel is drawn when its centre is inside, and a centre
// on an edge belongs to the shape on its right, or on a horizontal edge to the shape below it (the
// top-left rule), so
// triangles that share an edge never draw a pixel twice, and a polygon covers exactly the pixels of
// any triangulation of it. Positions are snapped to 1/256 pixel. With a pixel pass in the state, the
// same pixels are covered and the pass gives their colours. Results depend only on the inputs
// (headless pictures are reproducible).
class Rasterizer {
public:
    struct State {
        BlendMode blend = BlendMode::Alpha;
        RectInt clip{0, 0, 1 << 20, 1 << 20};
        StencilState stencil;
        // A pixel pass that gives the source colours instead of the texture and vertex colours; the
        // blend mode is the pass's. Null for the built-in drawing.
        const PassBinding* pass = nullptr;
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
    /// Closed contours (each point joined to the next and the last to the first) filled by `rule` in one
    // colour; they may be concave, cross each other or lie inside each other (holes). `pixelToUv` maps
    // target pixels to texture coordinates (0..1). A contour with a point that is not finite draws
    // nothing at all.
    void FillPolygon(const State& state, const Texture* texture,
                     std::span<const std::vector<Vector2>> contours, FillRule rule, const Affine2D& pixelToUv,
                     Color32 color);

private:
    RenderTexture& target_;
    std::vector<Color32> shaded_;  // a pass's colours for one row
};

}  // namespace engine
