#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace skeleton {

// A named rectangle of an atlas picture, in pixels from the picture's left and bottom edges.
struct AtlasRegion {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<engine::Texture2D> texture;

    // The rectangle in texture coordinates (0..1, origin bottom-left).
    engine::Rect uv() const;
};

}  // namespace skeleton
