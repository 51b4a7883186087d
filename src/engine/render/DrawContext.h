#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawVertex.h"
#include "engine/render/FillRule.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RectInt.h"
#include "engine/render/StencilState.h"

namespace engine {

class RenderTexture;
class Texture;
class TextLayout;
class Material;
class MaterialProperties;

// Drawing into one render texture (the logical screen or a render texture), in its pixels with the
// origin at the bottom-left and y up. World renderers and UI widgets draw through it.
//
// Clip rectangles nest (each is cut to the one before). Masks use the target's stencil buffer:
//     ctx.BeginMask();      // draws now form the mask's shape (pixels whose alpha is above the cutoff)
//     maskImage.Draw(ctx);
//     ctx.EndMaskShape();   // draws now show only inside the shape...
//     ...children...
//     ctx.PopMask();        // ...until here
// Masks nest: an inner mask covers only where its outer mask does. The stencil holds the nesting
// depth of each pixel; popping a mask lowers the pixels it raised, so nothing has to be redrawn.
class DrawContext {
public:
    explicit DrawContext(RenderTexture& target);

    RenderTexture& target() const { return target_; }
    int width() const;
    int height() const;

    void PushClipRect(RectInt rect);
    void PopClipRect();
    RectInt clipRect() const { return clips_.back(); }

    void BeginMask(bool showShape = false, float alphaCutoff = 0.0f);
    void EndMaskShape();
    void PopMask();
    int maskDepth() const { return depth_; }

    // A stencil state of the caller's own (the world pass uses it for sprite masks); it replaces the
    // mask state for the draws that follow until ClearStencilOverride.
    void SetStencilOverride(const StencilState& state) { override_ = state; }
    void ClearStencilOverride() { override_.reset(); }

    /// A pixel pass for the draws that follow until ClearPass (the binding must outlive them): the
    // covered pixels take the pass's colours and blend mode instead of the texture's and the call's.
    void SetPass(const PassBinding* binding) { pass_ = binding; }
    /// Back to the built-in drawing.
    void ClearPass() { pass_ = nullptr; }
    /// The pass bound now, or null.
    const PassBinding* pass() const { return pass_; }

    /// Fills the clip rectangle with `source` stretched over it, through `material`'s pixel pass (the
    // source is its "_MainTex"; `block` overrides the material's properties), or copied unchanged when
    // the material is null or names no pass. What a full-screen pass of a camera draws with. A non-empty
    // `only` draws just that part of the clip rectangle (the source still spans the whole of it).
    void Blit(const Texture& source, const Material* material, const MaterialProperties* block = nullptr,
              RectInt only = {});

    /// Multiplies the alpha of everything drawn from now on by `opacity` (0..1; 1 leaves it), for
    // drawers that do not know they are being faded (world renderers inside a faded UI canvas).
    void SetOpacity(float opacity);
    float opacity() const { return opacity_; }

    // Fills the clip rectangle (or `area` inside it) with a colour, without blending.
    void Clear(Color color);
    void Clear(Color color, RectInt area);

    void DrawTriangles(const Texture* texture, std::span<const DrawVertex> vertices,
                       std::span<const std::uint32_t> indices, BlendMode blend = BlendMode::Alpha);
    // Corners bottom-left, bottom-right, top-right, top-left.
    void DrawQuad(const Texture* texture, const std::array<DrawVertex, 4>& corners,
                  BlendMode blend = BlendMode::Alpha);
    // `uv` is the part of the texture shown (0..1, origin bottom-left); a null texture fills with the tint.
    void DrawTexture(const Texture* texture, Rect destination, Rect uv = {0, 0, 1, 1},
                     Color tint = Color::White(), BlendMode blend = BlendMode::Alpha);
    void FillRect(Rect destination, Color color, BlendMode blend = BlendMode::Alpha);
    // A nine-slice picture: `border` in target pixels, `uvBorder` in texture coordinates.
    void DrawSliced(const Texture* texture, Rect destination, NineSlice::Border border, Rect uv,
                    NineSlice::Border uvBorder, Color tint = Color::White(),
                    BlendMode blend = BlendMode::Alpha);
    /// Closed contours of target pixels filled by `rule` in one colour: concave shapes, crossing contours
    // and holes (see FillRule). `pixelToUv` maps target pixels to the texture's coordinates (0..1).
    // Edges are not smoothed, as for every other draw (pixel centres decide).
    void FillPolygon(const Texture* texture, std::span<const std::vector<Vector2>> contours, FillRule rule,
                     const Affine2D& pixelToUv, Color color, BlendMode blend = BlendMode::Alpha);
    // A laid-out text; `toTarget` maps layout pixels to target pixels.
    void DrawText(const TextLayout& layout, const Affine2D& toTarget, Color tint = Color::White());

private:
    Rasterizer::State StateFor(BlendMode blend) const;
    void BlitOnto(const Texture& source, const Material* material, const MaterialProperties* block, Rect area);
    void NoteShape(std::span<const DrawVertex> vertices);
    void NoteBox(float x0, float y0, float x1, float y1);
    // The vertices with their alpha multiplied by the opacity.
    std::span<const DrawVertex> Faded(std::span<const DrawVertex> vertices);

    RenderTexture& target_;
    Rasterizer raster_;
    std::vector<RectInt> clips_;
    struct MaskLevel {
        RectInt bounds;  // where this level raised the stencil
        bool showShape;
        float cutoff;
    };
    std::vector<MaskLevel> masks_;
    int depth_ = 0;
    bool inShape_ = false;
    std::optional<StencilState> override_;
    float opacity_ = 1.0f;
    std::vector<DrawVertex> faded_;
    const PassBinding* pass_ = nullptr;
};

}  // namespace engine
