#pragma once

#include <filesystem>
#include <string>

#include "engine/render/PixelImage.h"

namespace engine {

// Picture files through the image library: PNG and SVG in, PNG out.
class ImageCodec {
public:
    /// Sets the image library up for PNG files now, so that decoding on several threads later starts
    /// nothing that is not safe to start twice at once. Call it on the main thread.
    static void PrepareForThreads();
    // Decodes a PNG or SVG file; false with a reason in `error`.
    static bool Load(const std::filesystem::path& file, PixelImage& out, std::string& error);
    // Writes a PNG; false with a reason in `error`.
    static bool SavePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);
};

}  // namespace engine
