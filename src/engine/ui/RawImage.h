#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// A texture stretched over the object's rectangle: a picture asset, one written by code, or a render
// texture (what a camera drawing into it saw this frame: cameras draw before canvases). `uvRect` is
// the part of it shown (0..1, origin bottom-left). Without a texture it fills with `color`.
// Serialized: "texture" (a picture, or a render texture asset), "uvRect" and the Graphic fields.
class RawImage : public Graphic {
    RV_COMPONENT(RawImage, Graphic)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(const UiDrawState& state) override;
};

}  // namespace engine
