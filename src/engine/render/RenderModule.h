#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenshotSchedule.h"
#include "engine/render/SortingLayers.h"

namespace engine {

class Camera;
class CameraView;
class DrawContext;
class Engine;
class Material;
class PlatformWindow;
class Renderer;

// Draws every frame in the engine's render hook (after LateUpdate), in software into the logical
// screen (ScreenState's size, normally 720 × 1280): the enabled cameras by depth, each clearing its
// viewport and drawing the renderers it sees, then the overlay drawers (UI canvases) by order. Due
// screenshots are saved from the finished screen, and a platform window, when attached, shows it.
// Sorting layers come from "Settings/SortingLayers" when that asset exists.
class RenderModule : public EngineModule {
public:
    explicit RenderModule(Engine& engine);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    void OnRender() override;
    // Draws one frame into the screen now.
    void Render();

    RenderTexture& screen() { return screen_; }
    SortingLayers& sortingLayers() { return sortingLayers_; }

    // Drawers run after the world cameras with a fresh context on the screen, lowest order first and,
    // at equal orders, in the order added. Returns an id for RemoveOverlay.
    using OverlayDrawer = std::function<void(DrawContext&)>;
    int AddOverlay(int order, OverlayDrawer draw);
    void RemoveOverlay(int id);

    /// Renderers that something else draws (a UI canvas draws the renderers below it): the cameras skip
    /// every renderer a claim answers true for. A claim stays for the module's life, so it must answer
    /// false once what made it is gone.
    using RendererClaim = std::function<bool(const Renderer&)>;
    void AddRendererClaim(RendererClaim claim);

    /// Draws only `renderers` (those on a layer in `layers`, whatever the camera's culling mask, and inside
    // its view) as `camera` sees them
    // into the whole of `target`, which is not cleared first; each is drawn through `replacement`'s pass
    // instead of its own material when `replacement` is given. How outlines and liquids draw chosen
    // objects into a temporary texture. Returns how many were drawn.
    int DrawSelected(const Camera& camera, std::span<Renderer* const> renderers, int layers,
                     const Material* replacement, RenderTexture& target);

    ScreenshotSchedule& screenshots() { return screenshots_; }
    int screenshotFailures() const { return screenshotFailures_; }
    // Writes the screen as it is now to a PNG; false with a reason.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

    void AttachWindow(std::shared_ptr<PlatformWindow> window) { window_ = std::move(window); }
    PlatformWindow* window() const { return window_.get(); }

    struct Stats {
        int cameras = 0;
        int renderersDrawn = 0;
        int renderersCulled = 0;
        int renderersClaimed = 0;  // left to their claims
    };
    const Stats& stats() const { return stats_; }

private:
    struct Overlay {
        int id;
        int order;
        OverlayDrawer draw;
    };
    struct Drawn;
    void RenderCamera(Camera& camera, const std::vector<Drawn>& renderers);
    // `layers` replaces the view's culling mask when given.
    void DrawWorld(DrawContext& context, const CameraView& view, const std::vector<Drawn>& renderers,
                   const Material* replacement = nullptr, std::optional<int> layers = std::nullopt);
    RenderTexture& Scratch(std::size_t index, int width, int height);
    bool CoversScreen(const std::vector<Camera*>& cameras) const;

    Engine& engine_;
    RenderTexture screen_;
    SortingLayers sortingLayers_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    std::vector<RendererClaim> claims_;
    ScreenshotSchedule screenshots_;
    int screenshotFailures_ = 0;
    std::shared_ptr<PlatformWindow> window_;
    std::vector<std::unique_ptr<RenderTexture>> scratch_;
    Stats stats_;
};

}  // namespace engine
