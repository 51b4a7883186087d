#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color32.h"

namespace engine {

class AssetDatabase;

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Clamp = 0, Repeat = 1 };

// A picture that draws can sample: a Texture2D (pictures, CPU-written textures) or a RenderTexture.
// As a field of either kind, an asset name is a render texture when "<name>.rendertexture.json"
// exists, else a picture.
class Texture {
public:
    static constexpr const char* kAssetKind = "Texture";

    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // The pixels that draws sample, row by row from the bottom row; width() * height() of them.
    virtual const Color32* samplePixels() const = 0;

    /// The render texture or the picture of that name (see above); null, reported, when neither loads.
    static std::shared_ptr<Texture> Load(AssetDatabase& db, std::string_view name);

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
    std::string name_;
};

}  // namespace engine
