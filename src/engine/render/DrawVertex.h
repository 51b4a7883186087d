#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Color32.h"

namespace engine {

// A corner of a drawn triangle: position in target pixels (origin bottom-left, y up), texture
// coordinates in 0..1 (origin bottom-left of the texture) and a colour that multiplies the texel.
struct DrawVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color{255, 255, 255, 255};
};

}  // namespace engine
