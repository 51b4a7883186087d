#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Engine;
class GraphicRaycaster;
class Object;
class Renderer;
class RenderModule;

// The UI of one engine: its enabled canvases, the UI raycaster of the event system and the screen
// point resolver that places UI objects for input scripts (the centre of their rectangle). Added to
// the engine by the first canvas.
class UIModule : public EngineModule {
public:
    explicit UIModule(Engine& engine);
    ~UIModule() override;
    UIModule(const UIModule&) = delete;
    UIModule& operator=(const UIModule&) = delete;

    static UIModule& Of(Engine& engine);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    std::uint64_t NextSequence() { return ++sequence_; }

    // The canvases that draw themselves, frontmost first (highest order, then the last drawn).
    std::vector<Canvas*> CanvasesFrontToBack() const;
    // Raycast targets under a screen point over every canvas, frontmost first.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results);
    // The screen point of the centre of a UI object's rectangle; nothing outside a canvas.
    std::optional<Vector2> ScreenPointOf(const Object& obj) const;

    /// Leaves the renderers below canvases to the canvases: `module`'s cameras skip them from now on
    /// (once per render module).
    void ClaimRenderers(RenderModule& module);
    /// Whether a renderer is a canvas's: its object or one above it has a canvas.
    static bool InCanvas(const Renderer& renderer);

private:
    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::unique_ptr<GraphicRaycaster> raycaster_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
    std::uint64_t sequence_ = 0;
    RenderModule* claimedOn_ = nullptr;
};

}  // namespace engine
