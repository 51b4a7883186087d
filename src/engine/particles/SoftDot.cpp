/*
 * Builds a square white texture whose alpha fades smoothly from the middle to nothing at the rim.
 */
#include "engine/particles/SoftDot.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Texture2D> SoftDot::Make(int size) {
    // Smaller requests, including zero and negative ones, become 2, so `half` is at least 1 and
    // safe to divide by.
    size = std::max(size, 2);
    auto texture = std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0});
    texture->SetName("SoftDot");
    texture->filterMode = FilterMode::Bilinear;
    const float half = static_cast<float>(size) * 0.5f;
    std::span<Color32> pixels = texture->pixelData();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the middle, 1 at the rim.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Without the limit, corners would brighten again, since (1 - d2) squared rises once
            // d2 passes 1.
            const float d2 = std::min(1.0f, dx * dx + dy * dy);
            // At size 4, pixel (1, 1) has d2 = 0.125 and a falloff of about 0.77.
            const float falloff = (1.0f - d2) * (1.0f - d2);
            pixels[static_cast<std::size_t>(y * size + x)].a = Color32::ToByte(falloff);
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace engine
