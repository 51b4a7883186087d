/*
 * Turns a region's pixel rectangle into texture coordinates by dividing by the picture's size.
 */
#include "skeleton/AtlasRegion.h"

#include "engine/render/Texture2D.h"

namespace skeleton {

engine::Rect AtlasRegion::uv() const {
    // Without a picture there is no size to divide by, so the full range is returned.
    if (!texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(width) / w,
            static_cast<float>(height) / h};
}

}  // namespace skeleton
