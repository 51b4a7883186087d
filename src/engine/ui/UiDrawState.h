#pragma once

#include "engine/math/Affine2D.h"

namespace engine {

class DrawContext;

// What a graphic needs to draw itself: the context, the map from its local space to target pixels
// and the alpha of the canvas groups above it.
struct UiDrawState {
    DrawContext& context;
    Affine2D toScreen;
    float alpha = 1.0f;
};

}  // namespace engine
