/*
 * Turns the command options into a running render setup. Validate checks the size and screenshot
 * texts without an engine; Install parses them again, opens a window unless headless, and hands a
 * configured RenderModule to the engine. Install parses everything before it touches the engine,
 * so a bad option leaves the engine unchanged.
 */
#include "engine/render/RenderSetup.h"

#include <charconv>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/PlatformWindow.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenshotSchedule.h"
#include "engine/render/WindowInput.h"
#include "engine/view/ScreenState.h"

namespace engine {

namespace {
// Inclusive limit: 16384 is accepted, 16385 is not.
constexpr int kMaxSide = 16384;

// The whole text must be a number: "12a" stops at the a and fails, as do an overflow and a
// negative value. `out` may be changed even when the result is false.
bool ParseSide(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= kMaxSide;
}
}  // namespace

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails.
bool RenderSetup::ParseSize(std::string_view text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), width) ||
        !ParseSide(text.substr(x + 1), height)) {
        error = "--size wants WxH in pixels (e.g. 540x960), not '" + std::string(text) + "'";
        return false;
    }
    return true;
}

bool RenderSetup::Validate(const Options& options, std::string& error) {
    int width = 0, height = 0;
    if (!options.size.empty() && !ParseSize(options.size, width, height, error)) return false;
    for (const std::string& s : options.screenshots) {
        ScreenshotSchedule::Request r;
        if (!ScreenshotSchedule::Parse(s, r, error)) return false;
    }
    return true;
}

bool RenderSetup::Install(Engine& engine, const Options& options, std::string& error) {
    // Both stay 0 when no size is given, and the window options receive them like that.
    int width = 0, height = 0;
    if (!options.size.empty() && !ParseSize(options.size, width, height, error)) return false;
    std::vector<ScreenshotSchedule::Request> shots;
    for (const std::string& s : options.screenshots) {
        ScreenshotSchedule::Request r;
        if (!ScreenshotSchedule::Parse(s, r, error)) return false;
        shots.push_back(std::move(r));
    }

    ScreenState& screen = engine.screen();
    std::shared_ptr<PlatformWindow> window;
    if (!options.headless) {
        PlatformWindow::Options wo;
        wo.title = options.title;
        wo.width = width;
        wo.height = height;
        wo.logicalWidth = screen.width;
        wo.logicalHeight = screen.height;
        window = PlatformWindow::Open(wo, error);
        if (!window) return false;
        // A value of 0 or less keeps the dpi that the screen already has.
        if (float dpi = window->logicalDpi(); dpi > 0) screen.dpi = dpi;
    }
    screen.SetSize(screen.width, screen.height);

    auto module = std::make_unique<RenderModule>(engine);
    for (auto& r : shots) module->screenshots().Add(std::move(r));
    if (window) {
        // The module and the input source share ownership of the window, so it lives as long as
        // either holds it.
        module->AttachWindow(window);
        engine.AddInputSource(std::make_unique<WindowInput>(window));
    }
    // Comes last because the move leaves `module` empty; screenshots and window must be set
    // before.
    engine.AddModule(std::move(module));
    return true;
}

}  // namespace engine
