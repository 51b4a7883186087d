// A UI picture in a turned, stretched and moved frame, drawn and hit where the transforms put it (see
// RotatedPlacement.h).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RotatedPlacement.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;
using placement_test::AroundBox;
using placement_test::LocalPoint;
using testing_support::EngineHarness;

// A red picture in a turned, stretched frame of an overlay canvas, drawn on the headless screen.
class RotatedPicture : public ::testing::Test {
protected:
    RotatedPicture() {
        auto m = std::make_unique<RenderModule>(h.engine());
        // The raw pointer is taken before the move, which leaves `m` null. The engine owns the
        // module from then on, so `module` is good only while `h` lives.
        module = m.get();
        h.engine().AddModule(std::move(m));
    }
    RectTransform* MakeRect(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
        Object* o = h.engine().world().CreateObject(name, &parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    // Screen pixels (origin bottom-left) of a point of `t`'s local space, through the transforms alone.
    Vector2 ScreenOf(const Canvas& canvas, const Transform& t, Vector2 local) const {
        // Local to world, world to the canvas root, then root units to pixels about the middle of
        // the canvas: at a scale of 2, a root point (10, 0) lies 20 pixels right of the centre.
        const Vector3 world = t.TransformPoint({local.x, local.y, 0.0f});
        const Vector2 inRoot = canvas.transform().InverseTransformPoint(world).xy();
        return canvas.pixelRect().center() + inRoot * canvas.currentScale();
    }

    EngineHarness h;
    RenderModule* module = nullptr;
};

TEST_F(RotatedPicture, LiesWhereItsTransformPutsIt) {
    Object* root = h.engine().world().CreateObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    RectTransform* frame = MakeRect("Frame", root->transform(), {60.0f, -40.0f}, {10.0f, 10.0f});
    // The frame's uneven scale acts on a child that is itself turned, so the whole map is skewed.
    // No single angle and size describe it, and only the full matrices give the right place.
    frame->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    frame->transform().SetLocalScale({1.5f, 0.8f, 1.0f});
    const Vector2 size{240.0f, 60.0f};
    RectTransform* pic = MakeRect("Picture", frame->transform(), {40.0f, 20.0f}, size);
    pic->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 25.0f));
    pic->gameObject().AddComponent<Image>()->color = Color::Red();
    h.Step();
    canvas->UpdateLayout();

    const Color32 red{255, 0, 0, 255};
    // For 240 x 60 the half sizes are 120 and 30: inside points lie at (±108, ±24), outside ones
    // at x = ±132 or y = ±36.
    for (const LocalPoint& lp : AroundBox(size)) {
        const Vector2 at = ScreenOf(*canvas, pic->transform(), lp.p);
        SCOPED_TRACE("local (" + std::to_string(lp.p.x) + ", " + std::to_string(lp.p.y) + ") at screen (" +
                     std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        const Color32 seen = module->screen().GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_EQ(seen == red, lp.inside) << "drawn";
        // The way back gets the unrounded position, not the whole pixel read above, so only float
        // error counts against the 0.05.
        const std::optional<Vector2> back = canvas->ScreenToLocal(pic->transform(), at);
        // Stops here when there is no value, since the next lines dereference it.
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, lp.p.x, 0.05f) << "the pointer's way back";
        EXPECT_NEAR(back->y, lp.p.y, 0.05f) << "the pointer's way back";
    }
}

}  // namespace
