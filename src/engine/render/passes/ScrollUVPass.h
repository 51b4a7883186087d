#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Unlit/ScrollUV": "_MainTex" shifted by "_Offset" (x, y in texture units; z and w unused), tinted by
// "_Color" and the renderer's tint. A repeating texture scrolls without end.
class ScrollUVPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
