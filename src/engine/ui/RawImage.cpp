/*
 * Draws the texture over the object's rectangle in one DrawRect call, handing on `uvRect` as it
 * stands; an unset texture reaches MainTexture as null.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Texture.h"

namespace engine {

RV_REGISTER_TYPE(RawImage)

void RawImage::Describe(TypeBuilder<RawImage>& b) {
    b.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

void RawImage::Draw(const UiDrawState& state) {
    DrawRect(state, MainTexture(texture.get()), rect(), uvRect, DrawColor(state));
}

}  // namespace engine
