#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Unlit/RotateUV": "_MainTex" turned by "_Angle" radians (counter-clockwise) about the middle of the
// texture coordinates (0.5, 0.5), tinted by "_Color" and the renderer's tint.
class RotateUVPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
