#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/PixelImage.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetDatabase;

// A texture that draws go into: colour pixels plus an 8-bit stencil buffer made on first use.
// Cameras can render into it and renderers can sample it like any texture.
// As an asset, "<name>.rendertexture.json" is {"width": W, "height": H}.
class RenderTexture : public Texture {
public:
    static constexpr const char* kAssetKind = "RenderTexture";

    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> Load(AssetDatabase& db, std::string_view name);

    // Changes the size; the contents are cleared.
    void Resize(int width, int height);

    std::span<Color32> pixels() { return pixels_; }
    std::span<const Color32> pixels() const { return pixels_; }
    Color32 GetPixel32(int x, int y) const;
    std::uint8_t* stencil();
    bool hasStencil() const { return !stencil_.empty(); }

    void Clear(Color32 color);
    void Clear(Color32 color, RectInt area);
    void ClearStencil();

    // A copy of the pixels inside `area` (clipped to the texture).
    PixelImage ReadPixels(RectInt area) const;
    PixelImage ReadPixels() const { return ReadPixels({0, 0, width_, height_}); }

    const Color32* samplePixels() const override { return pixels_.data(); }

private:
    std::vector<Color32> pixels_;
    std::vector<std::uint8_t> stencil_;
};

}  // namespace engine
