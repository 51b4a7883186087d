#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Hidden/Occupied": the shape of what is drawn, in one colour: "_Color" (white when unset) wherever
// the alpha of "_MainTex" (times the tint) exceeds "_Cutoff" (default 0), clear elsewhere. Drawn
// with a replacement material it paints chosen objects' shapes into a mask.
class OccupiedPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
