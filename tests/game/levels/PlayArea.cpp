/*
 * Finds what the player must touch or read but the HUD would cover. Colliders and drawn clues are
 * turned from world boxes into screen rectangles through the main camera, and each overlap with a
 * HUD part becomes one line of text. An empty list means that no overlap was found.
 */
#include "PlayArea.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/view/Camera.h"

namespace level_testing {
namespace {

constexpr engine::Rect kScreen{0.0f, 0.0f, 720.0f, 1280.0f};

// Shared edges count as covered, so a rectangle exactly as large as the screen covers it.
bool Covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

// The screen rectangle of a world box as the main camera shows it.
std::optional<engine::Rect> OnScreen(engine::Vector3 lo, engine::Vector3 hi) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vector3 a = camera->WorldToScreenPoint(lo);
    const engine::Vector3 b = camera->WorldToScreenPoint(hi);
    // Sorting each axis keeps width and height from going negative when the view flips the
    // corners.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Screen y grows upwards here, so it is flipped for the text: a box from y 1100 to 1180 reads "y
// 100..180".
std::string Describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "x %.0f..%.0f, y %.0f..%.0f px from the top", r.x, r.xMax(),
                  1280.0f - r.yMax(), 1280.0f - r.y);
    return text;
}

void Report(const std::string& what, const engine::Rect& r, const std::vector<HudPart>& hud,
            std::vector<std::string>& out) {
    for (const HudPart& part : hud) {
        if (r.Overlaps(part.rect)) out.push_back(what + " (" + Describe(r) + ") lies under " + part.name);
    }
}

// The box spans the enabled renderers of the object and its children; with none there is nothing
// to see and no rectangle.
std::optional<engine::Rect> DrawnBox(const engine::Object& obj) {
    std::optional<engine::Bounds> box;
    for (const engine::Renderer* r : obj.GetComponentsInChildren<engine::Renderer>()) {
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        // Starting from the first renderer's box, not an empty one, keeps the origin out of the
        // result: spans 2..3 and 5..6 give 2..6, not 0..6.
        if (!box) {
            box = b;
        } else {
            box->Encapsulate(b.min());
            box->Encapsulate(b.max());
        }
    }
    if (!box) return std::nullopt;
    return OnScreen(box->min(), box->max());
}

}  // namespace

std::vector<std::string> ObjectsUnderHud(const engine::World& world, const std::vector<HudPart>& hud) {
    std::vector<std::string> out;
    for (const engine::Transform* root : world.Roots(world.activeScene())) {
        for (const engine::Collider2D* c : root->gameObject().GetComponentsInChildren<engine::Collider2D>()) {
            // Colliders that take no touch may lie under the HUD: disabled ones, ones without
            // shapes and those on the ignore-raycast layer.
            if (!c->enabled() || c->shapeCount() == 0 || c->gameObject().layer() == engine::LayerMask::kIgnoreRaycast)
                continue;
            const engine::Rect b = c->bounds();
            const auto r = OnScreen({b.x, b.y, 0.0f}, {b.xMax(), b.yMax(), 0.0f});
            // A catcher of taps anywhere on the screen (a timing shot's) has the HUD above it by design.
            if (r && !Covers(*r, kScreen)) Report("the collider of " + c->gameObject().name(), *r, hud, out);
        }
    }
    // Clues are judged by their drawn area, since they must be seen and need no collider.
    for (const engine::Object* clue : world.FindGameObjectsWithTag(kClueTag)) {
        if (auto r = DrawnBox(*clue)) Report("the clue " + clue->name(), *r, hud, out);
    }
    return out;
}

}  // namespace level_testing
