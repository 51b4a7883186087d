/*
 * Sets up what a UI test needs: a harness engine rooted at the ui fixture folder, with a render
 * module unless the derived fixture declines it. Widgets are built from the top down, since each
 * child takes its parent object. A pointer step queues one input and runs one frame, so its
 * effects can be checked as soon as the call returns. Pixels are read from the screen as last
 * drawn, so a change to a widget needs another frame before it can be seen there.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

namespace ui_test {

inline const std::filesystem::path kUiRoot = std::filesystem::path(RV_TEST_FIXTURES) / "ui";

// A headless engine drawing into its 720 × 1280 screen, with helpers that build UI in code.
class UiFixture : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because `m` is empty afterwards; the engine owns
    // the module and `module` just borrows it. With `render` false it stays null, and At must not
    // be called.
    explicit UiFixture(bool render = true) : h(kUiRoot) {
        if (render) {
            auto m = std::make_unique<engine::RenderModule>(h.engine());
            module = m.get();
            h.engine().AddModule(std::move(m));
        }
    }

    engine::World& world() { return h.engine().world(); }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        engine::Object* o = world().CreateObject(name);
        auto* c = o->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A RectTransform object with fixed size at a place relative to the parent's centre.
    engine::RectTransform* MakeRect(const std::string& name, engine::Object* parent, engine::Vector2 position,
                                    engine::Vector2 size) {
        engine::Object* o = world().CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<engine::RectTransform>();
        // The anchors keep their defaults. Directly under a canvas, size {100, 100} at {50, 0}
        // covers x 360..460 and y 590..690 of the screen.
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    // With no sprite set, the rectangle draws as a flat fill of `color`.
    engine::Image* MakeImage(const std::string& name, engine::Object* parent, engine::Vector2 position,
                             engine::Vector2 size, engine::Color color) {
        engine::RectTransform* r = MakeRect(name, parent, position, size);
        auto* img = r->gameObject().AddComponent<engine::Image>();
        img->color = color;
        return img;
    }
    static std::shared_ptr<engine::Sprite> Solid(engine::Color32 c, int w, int h) {
        auto t = std::make_shared<engine::Texture2D>(w, h, c);
        t->filterMode = engine::FilterMode::Point;
        return engine::Sprite::Create(t);
    }

    // Pointer steps as the platform gives them; each is seen in the next frame.
    void Down(engine::Vector2 p, int finger = 0) { Push(engine::PointerInput::Kind::Down, p, finger); }
    void Move(engine::Vector2 p, int finger = 0) { Push(engine::PointerInput::Kind::Move, p, finger); }
    void Up(engine::Vector2 p, int finger = 0) { Push(engine::PointerInput::Kind::Up, p, finger); }
    // Takes two frames: the first sees the press, the second the release.
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
    void Frame(int n = 1) { h.Step(n); }
    engine::Color32 At(int x, int y) { return module->screen().GetPixel32(x, y); }

    testing_support::EngineHarness h;
    engine::RenderModule* module = nullptr;

private:
    // Queues before stepping, so the frame run here is the one that handles the input.
    void Push(engine::PointerInput::Kind kind, engine::Vector2 p, int finger) {
        engine::PointerInput in;
        in.kind = kind;
        in.position = p;
        in.finger = finger;
        h.engine().input().Push(in);
        h.Step();
    }
};

}  // namespace ui_test
