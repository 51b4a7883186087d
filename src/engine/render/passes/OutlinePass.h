#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Hidden/Outline", the composite of an outline: "_SceneTex" (the camera's picture) with "_Color"
// laid over it on the pixels outside the mask "_MainTex" (where its alpha is zero) that lie within
// "_Width" × "_Iterations" pixels (a round brush) of a masked pixel. The mask and the scene are read
// texel for texel, so the pass is drawn at their size (a full-screen pass).
class OutlinePass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    BlendMode blend() const override { return BlendMode::Opaque; }
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
