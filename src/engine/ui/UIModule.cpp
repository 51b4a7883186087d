/*
 * Keeps the engine's list of canvases and answers questions about the screen from it: what lies
 * under a point, front to back, and where a UI object's centre appears. The constructor hooks a
 * raycaster and a point resolver into the event system. The destructor takes back only the
 * raycaster, so the resolver and the renderer claim each hold a weak token that expires with the
 * module. Canvases are held as plain pointers and must be removed before they die.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UIModule::UIModule(Engine& engine) : engine_(engine), raycaster_(std::make_unique<GraphicRaycaster>(*this)) {
    engine_.events().AddRaycaster(raycaster_.get());
    // The resolver captures a raw `this`, so the token has to be tested before any member is used.
    std::weak_ptr<const char> alive = alive_;
    engine_.events().AddScreenPointResolver([this, alive](const Object& obj) -> std::optional<Vector2> {
        if (alive.expired()) return std::nullopt;
        return ScreenPointOf(obj);
    });
}

UIModule::~UIModule() {
    engine_.events().RemoveRaycaster(raycaster_.get());
}

UIModule& UIModule::Of(Engine& engine) {
    if (auto* m = engine.FindModule<UIModule>()) return *m;
    auto module = std::make_unique<UIModule>(engine);
    UIModule& ref = *module;
    engine.AddModule(std::move(module));
    return ref;
}

void UIModule::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UIModule::Remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UIModule::CanvasesFrontToBack() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_) {
        if (c->isActiveAndEnabled() && c->drawsItself()) out.push_back(c);
    }
    // Orders 0, 5, 5 with sequences 9, 2, 3 come out as 5/3, 5/2, 0/9: the sequence only breaks
    // ties.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const int oa = a->drawOrder(), ob = b->drawOrder();
        if (oa != ob) return oa > ob;
        return a->sequence() > b->sequence();
    });
    return out;
}

void UIModule::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    for (Canvas* c : CanvasesFrontToBack()) c->Raycast(screenPoint, results);
}

std::optional<Vector2> UIModule::ScreenPointOf(const Object& obj) const {
    const auto* rect = obj.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    Canvas* canvas = nullptr;
    for (const Transform* t = &obj.transform(); t && !canvas; t = t->parent()) {
        // A disabled canvas is passed over and the climb goes on to the next one above.
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) canvas = c;
    }
    if (!canvas) return std::nullopt;
    // The layout is updated before the rectangle and the map are read, so both belong to the same
    // state.
    canvas->UpdateLayout();
    return canvas->LocalToScreen(obj.transform()).Apply(rect->rect().center());
}

}  // namespace engine

namespace engine {

void UIModule::ClaimRenderers(RenderModule& module) {
    if (claimedOn_ == &module) return;
    claimedOn_ = &module;
    std::weak_ptr<const char> alive = alive_;
    module.AddRendererClaim([alive](const Renderer& r) { return !alive.expired() && InCanvas(r); });
}

bool UIModule::InCanvas(const Renderer& renderer) {
    for (const Transform* t = &renderer.transform(); t; t = t->parent()) {
        // Unlike in ScreenPointOf, a disabled canvas counts here too.
        if (t->gameObject().GetComponent<Canvas>()) return true;
    }
    return false;
}

}  // namespace engine
