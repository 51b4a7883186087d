#pragma once

#include <span>
#include <string_view>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Color32.h"
#include "engine/render/Vector4.h"

namespace engine {

class MaterialProperties;
class Texture;

enum class PassPropertyKind { Float, Color, Vector, Texture };

// A property a pass reads, by the name a material sets it under ("_MainTex", "_Angle", ...).
struct PassPropertyInfo {
    std::string_view name;
    PassPropertyKind kind;
};

/// The kind's name as material files spell it ("float", "color", "vector", "texture").
std::string_view PassPropertyKindName(PassPropertyKind kind);

// The pixels of one row that a draw covers, as a pass sees them.
struct FragmentSpan {
    int x0 = 0, x1 = 0;  // target pixels [x0, x1)
    int y = 0;           // the row, from the bottom
    float u = 0, v = 0;  // texture coordinates (0..1) at the first pixel's centre
    float du = 0, dv = 0;  // their step from one pixel to the next
    Color32 color;       // vertex colour (the renderer's tint) at the first pixel
    int targetWidth = 0, targetHeight = 0;
};

// What one draw hands its pass: the properties of the renderer's block over those of its material,
// the texture the draw samples ("_MainTex": the renderer has already chosen between its block, its
// material and its own picture; a full-screen pass's source) and the map from target pixels to world
// points (identity when the draw is not seen through a camera).
class PassInputs {
public:
    PassInputs(const MaterialProperties* material, const MaterialProperties* block, const Texture* drawn,
               const Affine2D& pixelToWorld, int passIndex = 0);

    /// The float of that name, or `fallback` when neither the block nor the material sets it.
    float Float(std::string_view name, float fallback) const;
    /// The colour of that name, or `fallback`.
    Color ColorOf(std::string_view name, Color fallback) const;
    /// The vector of that name, or `fallback`.
    Vector4 VectorOf(std::string_view name, Vector4 fallback) const;
    /// The texture of that name ("_MainTex": the drawn one), or null.
    const Texture* TextureOf(std::string_view name) const;
    /// Target pixels to world points of the drawn object's plane.
    const Affine2D& pixelToWorld() const { return pixelToWorld_; }
    /// Which of the pass's passes this draw is (0 for renderers).
    int passIndex() const { return passIndex_; }

private:
    const MaterialProperties* material_;
    const MaterialProperties* block_;
    const Texture* drawn_;
    Affine2D pixelToWorld_;
    int passIndex_;
};

/// A texel of `texture` at texture coordinates (u, v) (0..1, origin bottom-left), filtered and wrapped
/// as the texture says; clear black for a null texture.
Color32 SampleTexture(const Texture* texture, float u, float v);

/// When the span reads `texture` one texel per pixel along one texel row, at texel centres and inside
// the texture (a picture drawn at its own size: full-screen passes), the row's texels, with `first` set
// to the texel of the span's first pixel; else null (sample with SampleTexture).
const Color32* TexelRow(const Texture* texture, const FragmentSpan& span, int& first);

// A pixel pass: the shader-like step of a material drawn by the software rasterizer. For every row
// that a draw covers it gives the source colours of the row's pixels; the rasterizer then applies the
// clip, the stencil and the pass's blend mode exactly as for the built-in drawing. Passes are
// registered by name in PixelPassRegistry and named by materials as their "shader".
class PixelPass {
public:
    virtual ~PixelPass() = default;

    /// The properties the pass reads; a material file that sets one of them with another kind is an error.
    virtual std::span<const PassPropertyInfo> properties() const = 0;
    /// How the shaded colours are laid over the target.
    virtual BlendMode blend() const { return BlendMode::Alpha; }
    /// How many passes the pass has (a brush that marks a mask in two steps has two or more); the draw
    // picks one by PassBinding::index and Shade reads it from PassInputs::passIndex. Renderers draw 0.
    virtual int passCount() const { return 1; }
    /// The blend mode of one of the passes; blend() unless a pass says otherwise.
    virtual BlendMode blendOfPass(int index) const {
        (void)index;
        return blend();
    }
    /// Writes span.x1 - span.x0 source colours to `out`, the first for pixel span.x0.
    virtual void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const = 0;

    /// The declared kind of a property; false when the pass does not read it.
    bool KindOf(std::string_view name, PassPropertyKind& kind) const;
};

// A pass bound to one draw (what the rasterizer's state carries).
struct PassBinding {
    const PixelPass* pass = nullptr;
    const MaterialProperties* material = nullptr;
    const MaterialProperties* block = nullptr;
    Affine2D pixelToWorld;
    int index = 0;  // which of the pass's passes, 0 .. passCount() - 1
};

}  // namespace engine
