/*
 * Keeps a picture in memory as one row-by-row array of colours, beside a stencil array that stays
 * empty until it is asked for. The constructor, and through it Load, sizes the picture with
 * Resize, which keeps the pixel count in step with the two sides. Operations on an area clip it to
 * the picture first, so a caller may pass a rectangle that hangs over an edge.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

// The base gets a 1 by 1 size only until Resize sets the real one.
RenderTexture::RenderTexture(int width, int height) : Texture(1, 1) {
    Resize(width, height);
}

// Sides are clamped, not refused: 0 becomes 1 and 10000 becomes 8192. Spans and pointers taken
// earlier from the pixels or the stencil must not be used afterwards. Dropping the stencil makes
// the next stencil() call build one of the new size.
void RenderTexture::Resize(int width, int height) {
    width_ = std::clamp(width, 1, kMaxSide);
    height_ = std::clamp(height, 1, kMaxSide);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
    stencil_.clear();
}

// Callers asking for the same name share one texture through the database. A failed load returns
// null and stores nothing.
std::shared_ptr<RenderTexture> RenderTexture::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<RenderTexture>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".rendertexture.json", j);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    auto side = [&](const char* key) -> int {
        auto it = j.is_object() ? j.find(key) : j.end();
        int n = 0;
        // Zero can stand for failure because a valid side is at least 1.
        if (it == j.end() || !JsonUtil::ToInt(*it, n) || n < 1 || n > kMaxSide) {
            ctx.Error(std::string("\"") + key + "\" must be a whole number from 1 to " +
                      std::to_string(kMaxSide));
            return 0;
        }
        return n;
    };
    // Both sides are read before either is tested, so a file with two bad values reports both.
    int w = side("width"), h = side("height");
    if (w == 0 || h == 0) return nullptr;
    auto texture = std::make_shared<RenderTexture>(w, h);
    texture->SetName(std::string(name));
    db.Store(kAssetKind, name, texture);
    return texture;
}

// Coordinates outside the picture read the nearest edge pixel: with a width of 4, x = 7 reads
// column 3.
Color32 RenderTexture::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

std::uint8_t* RenderTexture::stencil() {
    if (stencil_.empty()) stencil_.assign(pixels_.size(), 0);
    return stencil_.data();
}

void RenderTexture::Clear(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void RenderTexture::Clear(Color32 color, RectInt area) {
    RectInt r = RectInt::Intersect(area, {0, 0, width_, height_});
    for (int y = r.y; y < r.yMax() && !r.empty(); ++y) {
        auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + r.x, row + r.xMax(), color);
    }
}

// Does nothing while no stencil exists, so clearing never allocates one.
void RenderTexture::ClearStencil() {
    std::fill(stencil_.begin(), stencil_.end(), std::uint8_t{0});
}

PixelImage RenderTexture::ReadPixels(RectInt area) const {
    RectInt r = RectInt::Intersect(area, {0, 0, width_, height_});
    PixelImage out;
    // An empty area must leave here, since the copy below takes the address of a first pixel.
    if (r.empty()) return out;
    out.width = r.width;
    out.height = r.height;
    out.pixels.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    // Rows are copied one at a time because they lie width_ apart in the source but r.width apart
    // in the result.
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)],
                    &pixels_[static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(r.x)],
                    static_cast<std::size_t>(r.width) * sizeof(Color32));
    }
    return out;
}

}  // namespace engine
