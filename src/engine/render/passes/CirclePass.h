#pragma once

#include "engine/render/PixelPass.h"

namespace engine {

// "Hidden/Circle", the iris of a fade: "_MainTex" inside a circle about the middle of the draw, black
// outside. "_Radius" (default 1.2) is in units of half the draw's height, so 0 shows nothing and 1.2
// shows all of a portrait screen. A full-screen pass; opaque.
class CirclePass : public PixelPass {
public:
    std::span<const PassPropertyInfo> properties() const override;
    BlendMode blend() const override { return BlendMode::Opaque; }
    void Shade(const PassInputs& inputs, const FragmentSpan& span, Color32* out) const override;
};

}  // namespace engine
