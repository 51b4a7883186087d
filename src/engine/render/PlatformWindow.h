#pragma once

#include <memory>
#include <string>

#include "engine/render/Letterbox.h"

namespace engine {

class RenderTexture;

// The desktop window: resizable, portrait by default, showing the logical screen scaled to fit with
// bars (letterboxing). Presentation uses an accelerated renderer when there is one and the software
// renderer otherwise; the pictures themselves are drawn by the engine's software renderer. Asked for the
// software renderer (SDL_RENDER_DRIVER=software, as on a virtual display, whose "accelerated" renderer
// is a CPU OpenGL that costs a hundred megabytes), it writes the frames into the window's own surface
// instead, with no renderer and no OpenGL: only the rows that changed since the last frame, converted
// to the surface's pixel format once, and scaled (bilinear) only when the window is not 1:1.
class PlatformWindow {
public:
    struct Options {
        std::string title = "Game";
        int width = 0;  // 0: the logical screen scaled to fit the display
        int height = 0;
        int logicalWidth = 720;
        int logicalHeight = 1280;
        bool vsync = true;
    };

    // Opens the window; null with one line in `error` when there is no display or no renderer.
    static std::shared_ptr<PlatformWindow> Open(const Options& options, std::string& error);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // Shows the logical screen.
    void Present(const RenderTexture& screen);
    // The mapping between window points and logical pixels, for input.
    Letterbox letterbox() const;
    // Logical pixels per inch (the display's density seen through the scaling), 0 when unknown.
    float logicalDpi() const;
    const std::string& rendererName() const { return rendererName_; }
    bool accelerated() const { return accelerated_; }
    /// Rows of the logical screen sent to the window by the last Present (0 when nothing changed).
    int lastUploadedRows() const { return lastUploadedRows_; }

private:
    struct Handles;
    PlatformWindow();
    void PresentToSurface(const RenderTexture& screen);

    std::unique_ptr<Handles> sdl_;
    Options options_;
    std::string rendererName_;
    bool accelerated_ = false;
    int lastUploadedRows_ = 0;
};

}  // namespace engine
