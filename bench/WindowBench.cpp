// Showing a frame in the window: the upload of the 720 x 1280 logical screen, through the renderer SDL
// picks (under a virtual display: its CPU OpenGL) or through the window's own surface (what
// SDL_RENDER_DRIVER=software selects). Needs a display: run it as
//   xvfb-run -a -s "-screen 0 720x1280x24" build/bench/WindowBench
// A frame changes a band of `range(0)` rows (a sprite moving, a dialogue line typing) or all of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/PlatformWindow.h"
#include "engine/render/RenderTexture.h"

namespace {

using namespace engine;

void Present(benchmark::State& state, bool surface) {
    if (surface) {
        setenv("SDL_RENDER_DRIVER", "software", 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    PlatformWindow::Options options;
    options.width = 720;
    options.height = 1280;
    options.vsync = false;
    std::string error;
    auto window = PlatformWindow::Open(options, error);
    unsetenv("SDL_RENDER_DRIVER");
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderTexture screen(720, 1280);
    auto pixels = screen.pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32{static_cast<unsigned char>(i % 251), static_cast<unsigned char>(i / 720 % 256), 90, 255};
    window->Present(screen);
    const int band = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const int first = band >= 1280 ? 0 : (frame * 37) % (1280 - band);
        for (int y = first; y < first + band; ++y) {
            for (int x = 0; x < 720; x += 3) pixels[static_cast<std::size_t>(y) * 720 + static_cast<std::size_t>(x)].r ^= 0x55;
        }
        window->Present(screen);
    }
    state.counters["rows"] = window->lastUploadedRows();
    state.SetLabel(window->rendererName());
}

void BM_PresentRenderer(benchmark::State& state) { Present(state, false); }
void BM_PresentSurface(benchmark::State& state) { Present(state, true); }
BENCHMARK(BM_PresentRenderer)->Arg(64)->Arg(1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSurface)->Arg(64)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
