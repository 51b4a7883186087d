#pragma once

#include <string>

#include "engine/render/Color32.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Clamp = 0, Repeat = 1 };

// A picture that draws can sample: a Texture2D (pictures, CPU-written textures) or a RenderTexture.
class Texture {
public:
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

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
    std::string name_;
};

}  // namespace engine
