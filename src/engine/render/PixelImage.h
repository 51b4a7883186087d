#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

// A plain picture in memory: width × height pixels, row by row from the bottom row.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    Color32 at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    Color32& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace engine
