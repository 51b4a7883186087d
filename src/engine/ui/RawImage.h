#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// A texture (a picture asset, or one written by code) stretched over the object's rectangle; `uvRect`
// is the part of it shown (0..1, origin bottom-left). Without a texture it fills with `color`.
// Serialized: "texture", "uvRect" and the Graphic fields.
class RawImage : public Graphic {
    RV_COMPONENT(RawImage, Graphic)
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(const UiDrawState& state) override;
};

}  // namespace engine
