/*
 * Moves pictures between files and PixelImage memory by way of SDL surfaces. Loading converts what
 * the decoder yields to 32-bit RGBA, and saving wraps the pixels in a surface of that same layout.
 * Both reverse the row order on the way. A failure returns false with a message that names the
 * file and carries the library's reason where there is one.
 */
#include "engine/render/ImageCodec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {
// Surfaces belong to SDL and must go back through SDL_FreeSurface, not delete; as a unique_ptr
// deleter this also covers the early returns.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;
}  // namespace

void ImageCodec::PrepareForThreads() {
    // Each PNG decode asks for the PNG loader; once it is set up the asking only reads a flag.
    IMG_Init(IMG_INIT_PNG);
}

bool ImageCodec::Load(const std::filesystem::path& file, PixelImage& out, std::string& error) {
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        error = "cannot read picture " + file.string() + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes lie as R, G, B, A in memory on either endianness, which the raw copy
    // into Color32 relies on. `out` stays untouched until this has succeeded.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        error = "cannot convert picture " + file.string() + ": " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    // Source rows are pitch bytes apart, which can exceed the width times four, while `out` is
    // packed tightly, so the copy goes row by row. With height 3, y = 0 takes file row 2.
    const auto* base = static_cast<const unsigned char*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * sizeof(Color32);
    for (int y = 0; y < out.height; ++y) {
        // Files store the top row first; textures keep the bottom row first.
        const unsigned char* src =
            base + static_cast<std::size_t>(out.height - 1 - y) * static_cast<std::size_t>(rgba->pitch);
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width)], src,
                    rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return true;
}

bool ImageCodec::SavePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
    // The row copies below trust width times height, so a pixel count that disagrees is refused
    // here.
    if (image.empty() || image.pixels.size() !=
                             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        error = "cannot write " + file.string() + ": empty picture";
        return false;
    }
    std::vector<Color32> topFirst(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(
            &topFirst[static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width)],
            &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)],
            static_cast<std::size_t>(image.width) * sizeof(Color32));
    }
    // The surface borrows topFirst's memory without copying it, so topFirst has to outlive it;
    // being declared earlier, it is destroyed later.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), image.width, image.height, 32,
                                                    image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error = "cannot write " + file.string() + ": " + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(s.get(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
