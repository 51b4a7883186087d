#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Screen/Gray": "_MainTex" moved toward its luminance by "_LuminosityAmount" (0 unchanged, 1 grey).
class GrayPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
