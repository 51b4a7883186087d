#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Screen/Liquid", a full-screen pass that turns soft blobs into a liquid: "_MainTex" is the scene,
// "_LiquidTex" the blobs drawn on clear black (their alphas add up where they overlap). Where the
// blobs' alpha reaches "_Cutoff" (default 0.5) the scene shows through "_Color" (laid over it by its
// alpha); in the band of "_EdgeWidth" (default 0.1) above the cutoff "_EdgeColor" is laid over
// instead, so the liquid has a rim; elsewhere the scene is unchanged. Read texel for texel.
class LiquidPass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    BlendMode blend() const override { return BlendMode::Opaque; }
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
