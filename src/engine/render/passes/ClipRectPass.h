#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Sprites/ClipRect": "_MainTex" tinted by "_Color" and the renderer's tint, as the default sprite
// drawing, but with "_UseClipRect" set (non-zero) only inside "_ClipRect" (x min, y min, x max, y max in
// world units, the bottom-left and top-right corners of the rectangle; the pixel centre decides).
class ClipRectPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
