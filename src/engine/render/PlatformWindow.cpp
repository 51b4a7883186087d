/*
 * Opens an SDL window and shows a finished software-rendered screen in it, scaled and centred with
 * bars. Open chooses one of two ways for the window's whole life: an SDL renderer, which receives
 * the full screen as a texture each frame, or the window's own surface, where only the band of
 * changed rows is converted and copied. Present picks the way from useSurface. The SDL objects
 * live in Handles, and whatever Open has made before a failure is released when the half-built
 * window is dropped.
 */
#include "engine/render/PlatformWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {

// The video subsystem stays initialised while the window lives (init and quit are counted by SDL).
struct PlatformWindow::Handles {
    struct Video {
        // SDL counts initialisations, so the destructor may only undo one that succeeded;
        // otherwise it would take away a count that belongs to someone else.
        bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        ~Video() {
            if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    };
    struct DestroyWindow {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    struct DestroyTexture {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    // Declared first and therefore destroyed last: the subsystem must still be running while the
    // window, renderer and texture are released.
    Video video;
    std::unique_ptr<SDL_Window, DestroyWindow> window;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer;
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Texture, DestroyTexture> texture;
    int textureWidth = 0, textureHeight = 0;
    // Surface presentation: the last frame shown (to find the rows that changed), the logical screen in
    // the window surface's format, top row first (scaled from when the window is not 1:1).
    bool useSurface = false;
    int presents = 0;  // a whole refresh now and then covers what the window system lost (exposes)
    std::vector<Color32> shown;
    // Owned here, unlike the surface from SDL_GetWindowSurface, which belongs to the window and
    // must not be freed.
    std::unique_ptr<SDL_Surface, FreeSurface> converted;
    // Size of the window surface when `converted` was last made; a difference shows that the
    // window was resized.
    int surfaceWidth = 0, surfaceHeight = 0;
};

PlatformWindow::PlatformWindow() = default;

PlatformWindow::~PlatformWindow() {
    if (!sdl_) return;
    // Texture, renderer, window, then the subsystem.
    sdl_->texture.reset();
    sdl_->renderer.reset();
    sdl_->window.reset();
}

std::shared_ptr<PlatformWindow> PlatformWindow::Open(const Options& options, std::string& error) {
    const std::string hint = "; run with --headless, or under a virtual display: xvfb-run -a <command>";
#if defined(__linux__)
    // A desktop needs an X or Wayland display unless a video driver is asked for by name.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" + hint;
        return nullptr;
    }
#endif
    std::shared_ptr<PlatformWindow> w(new PlatformWindow());
    w->options_ = options;
    // Fingers and the mouse stay apart: touches do not move the mouse, nor the mouse make touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Making Handles starts the video subsystem through the initialiser of Video::ok, so the
    // outcome is known before any window call.
    w->sdl_ = std::make_unique<Handles>();
    Handles& h = *w->sdl_;
    // Without a display SDL falls back to its invisible drivers; only a chosen one counts.
    const char* driver = h.video.ok ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An invisible driver passes if the environment names it: with SDL_VIDEODRIVER set to "dummy"
    // the window opens, while the same driver reached as SDL's own fallback ends in the error
    // below.
    const bool invisible = driver &&
                           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
                           !(asked && SDL_strcmp(asked, driver) == 0);
    if (!h.video.ok || invisible) {
        const std::string why =
            h.video.ok ? std::string("only the ") + driver + " video driver is available" : SDL_GetError();
        error = "no display to open a window on (" + why + ")" + hint;
        return nullptr;
    }
    int width = options.width, height = options.height;
    // One missing dimension is enough to discard both, so the computed size keeps the logical
    // proportions.
    if (width <= 0 || height <= 0) {
        // The logical screen at the largest size that fits nine tenths of the display.
        SDL_Rect usable{0, 0, options.logicalWidth, options.logicalHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {0, 0, options.logicalWidth, options.logicalHeight};
        // The 1.0 keeps the window from opening larger than the logical screen. A logical 1000 by
        // 500 on a usable 800 by 900 gives min(1, 0.72, 1.62) = 0.72, a window of 720 by 360.
        const double k =
            std::min({1.0, 0.9 * usable.w / options.logicalWidth, 0.9 * usable.h / options.logicalHeight});
        width = std::max(1, static_cast<int>(options.logicalWidth * k));
        height = std::max(1, static_cast<int>(options.logicalHeight * k));
    }
    h.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!h.window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")" + hint;
        return nullptr;
    }
    if (const char* renderDriver = SDL_getenv("SDL_RENDER_DRIVER"); renderDriver && SDL_strcasecmp(renderDriver, "software") == 0) {
        // The window's own surface, without the renderer that would stand an OpenGL context behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // SDL does not allow a window's surface and a renderer on the same window, so success
        // returns before a renderer is made. On failure the code goes on to the renderer.
        if (SDL_GetWindowSurface(h.window.get())) {
            h.useSurface = true;
            w->rendererName_ = "window surface";
            return w;
        }
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    h.renderer.reset(SDL_CreateRenderer(h.window.get(), -1, flags));
    // The second attempt asks for software drawing without the vsync flag, so a machine with no
    // accelerated driver still gets a picture.
    if (!h.renderer) h.renderer.reset(SDL_CreateRenderer(h.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!h.renderer) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(h.renderer.get(), &info) == 0) {
        w->rendererName_ = info.name;
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    return w;
}

// Measured in window units, the ones SDL reports mouse positions in. On a high-density display
// these differ from the device pixels that Present lays its own Letterbox out in. With no window
// it falls back to the logical size.
Letterbox PlatformWindow::letterbox() const {
    int ww = options_.logicalWidth, wh = options_.logicalHeight;
    if (sdl_ && sdl_->window) SDL_GetWindowSize(sdl_->window.get(), &ww, &wh);
    return Letterbox(ww, wh, options_.logicalWidth, options_.logicalHeight);
}

// Returns 0 when the density is unknown. At 192 dots per inch and a scale of 2, a logical pixel
// spans two device pixels, which makes 96.
float PlatformWindow::logicalDpi() const {
    if (!sdl_ || !sdl_->window) return 0.0f;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(sdl_->window.get());
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || vdpi <= 0) return 0.0f;
    int pw = 0, ph = 0;
    if (sdl_->renderer) {
        SDL_GetRendererOutputSize(sdl_->renderer.get(), &pw, &ph);
    } else {
        // Without a renderer to ask, as in surface mode, the pixel size comes from the window
        // itself.
        SDL_GetWindowSizeInPixels(sdl_->window.get(), &pw, &ph);
    }
    const Letterbox box(pw, ph, options_.logicalWidth, options_.logicalHeight);
    // A logical pixel covers `scale` device pixels.
    return box.scale() > 0 ? vdpi / box.scale() : 0.0f;
}

void PlatformWindow::Present(const RenderTexture& screen) {
    if (!sdl_) return;
    if (sdl_->useSurface) {
        PresentToSurface(screen);
        return;
    }
    if (!sdl_->renderer) return;
    Handles& h = *sdl_;
    lastUploadedRows_ = screen.height();
    if (!h.texture || h.textureWidth != screen.width() || h.textureHeight != screen.height()) {
        h.texture.reset(SDL_CreateTexture(h.renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, screen.width(), screen.height()));
        // The pointer is null now, so the next Present tries again whatever the stored size says.
        if (!h.texture) return;
        SDL_SetTextureScaleMode(h.texture.get(), SDL_ScaleModeLinear);
        h.textureWidth = screen.width();
        h.textureHeight = screen.height();
    }
    // The screen keeps its bottom row first; it is shown flipped.
    SDL_UpdateTexture(h.texture.get(), nullptr, screen.pixels().data(), screen.width() * 4);
    // Asked anew each frame, since the user can resize the window at any time.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(h.renderer.get(), &pw, &ph);
    const Letterbox box(pw, ph, screen.width(), screen.height());
    const Rect a = box.area();
    const SDL_Rect dst{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                       static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
    SDL_SetRenderDrawColor(h.renderer.get(), 0, 0, 0, 255);
    // Clears the whole output, which paints the bars; the copy that follows covers only the
    // picture's rectangle.
    SDL_RenderClear(h.renderer.get());
    SDL_RenderCopyEx(h.renderer.get(), h.texture.get(), nullptr, &dst, 0.0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(h.renderer.get());
}

void PlatformWindow::PresentToSurface(const RenderTexture& screen) {
    Handles& h = *sdl_;
    SDL_Surface* target = SDL_GetWindowSurface(h.window.get());  // a new one after a resize
    if (!target) return;
    const int sw = screen.width(), sh = screen.height();
    const std::span<const Color32> pixels = screen.pixels();
    // A resize brings a new window surface without the old picture, and a change of screen size or
    // pixel format makes `converted` and `shown` unusable. Either way everything is rebuilt and
    // drawn in full.
    const bool recreate = !h.converted || h.surfaceWidth != target->w || h.surfaceHeight != target->h ||
                       h.converted->w != sw || h.converted->h != sh || h.converted->format->format != target->format->format ||
                       h.shown.size() != pixels.size();
    // The counter advances only on frames that need no rebuild, and every sixtieth of those skips
    // the comparison and sends all rows.
    const bool fresh = recreate || ++h.presents % 60 == 0;
    if (recreate) {
        h.converted.reset(SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, target->format->format));
        if (!h.converted) return;
        // A plain copy: otherwise the blit could mix the screen with the window's old contents by
        // the alpha of its pixels.
        SDL_SetSurfaceBlendMode(h.converted.get(), SDL_BLENDMODE_NONE);
        // The size is what counts here, as the row copy below needs the room. The zeros are never
        // compared, because a rebuilt frame is always fresh.
        h.shown.assign(pixels.size(), Color32{0, 0, 0, 0});
        h.surfaceWidth = target->w;
        h.surfaceHeight = target->h;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    }
    // The band of rows that changed (screen rows count from the bottom).
    const std::size_t row = static_cast<std::size_t>(sw);
    auto same = [&](int y) {
        return std::memcmp(&pixels[static_cast<std::size_t>(y) * row], &h.shown[static_cast<std::size_t>(y) * row],
                           row * sizeof(Color32)) == 0;
    };
    int low = 0, high = sh - 1;
    if (!fresh) {
        while (low < sh && same(low)) ++low;
        // Nothing differs from the last frame, so the window is left untouched and the row count
        // reads 0.
        if (low == sh) {
            lastUploadedRows_ = 0;
            return;
        }
        while (high > low && same(high)) --high;
    }
    // The band runs from the first to the last changed row, including unchanged ones between. If
    // only rows 10 and 14 differ, low = 10, high = 14 and five rows are sent.
    lastUploadedRows_ = high - low + 1;
    std::memcpy(&h.shown[static_cast<std::size_t>(low) * row], &pixels[static_cast<std::size_t>(low) * row],
                static_cast<std::size_t>(lastUploadedRows_) * row * sizeof(Color32));
    // Converted row by row into the surface's format, top row first.
    auto* out = static_cast<Uint8*>(h.converted->pixels);
    for (int y = low; y <= high; ++y) {
        SDL_ConvertPixels(sw, 1, SDL_PIXELFORMAT_RGBA32, &pixels[static_cast<std::size_t>(y) * row],
                          sw * 4, h.converted->format->format, out + static_cast<std::ptrdiff_t>(sh - 1 - y) * h.converted->pitch,
                          h.converted->pitch);
    }
    const Letterbox box(target->w, target->h, sw, sh);
    const Rect a = box.area();
    SDL_Rect dst{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                 static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
    SDL_Rect changed{0, sh - 1 - high, sw, lastUploadedRows_};
    if (dst.w == sw && dst.h == sh) {
        SDL_Rect at{dst.x, dst.y + changed.y, sw, changed.h};
        // SDL_BlitSurface stores the clipped rectangle back in `at`, so the update below names
        // just the pixels written.
        SDL_BlitSurface(h.converted.get(), &changed, target, &at);
        SDL_UpdateWindowSurfaceRects(h.window.get(), &at, 1);
        return;
    }
    // Scaled: the changed band's rows in the window, one row of margin for the filter.
    const double k = static_cast<double>(dst.h) / sh;
    const int top = std::max(0, static_cast<int>(std::floor(changed.y * k)) - 1);
    const int bottom = std::min(dst.h, static_cast<int>(std::ceil((changed.y + changed.h) * k)) + 1);
    // A fresh frame stretches the whole picture and updates the whole window, bars included.
    if (fresh) {
        SDL_SoftStretchLinear(h.converted.get(), nullptr, target, &dst);
        SDL_UpdateWindowSurface(h.window.get());
        return;
    }
    // Widened outwards to whole source lines. Continuing the example, 126 / 1.5 gives srcTop = 84
    // and 136 / 1.5 rounds up to srcBottom = 91, so seven lines are stretched.
    const int srcTop = std::max(0, static_cast<int>(std::floor(top / k)));
    const int srcBottom = std::min(sh, static_cast<int>(std::ceil(bottom / k)));
    SDL_Rect from{0, srcTop, sw, std::max(1, srcBottom - srcTop)};
    SDL_Rect to{dst.x, dst.y + static_cast<int>(std::lround(srcTop * k)), dst.w,
                std::max(1, static_cast<int>(std::lround(srcBottom * k)) - static_cast<int>(std::lround(srcTop * k)))};
    SDL_SoftStretchLinear(h.converted.get(), &from, target, &to);
    SDL_UpdateWindowSurfaceRects(h.window.get(), &to, 1);
}

}  // namespace engine
