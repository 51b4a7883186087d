// A skeleton figure inside a UI window: drawn by the canvas between the images around it, clipped by
// the scroll view it sits in, moving with the scrolled content, animated as anywhere else; checked by
// pixels and against a committed picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SkeletonFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Color32.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageComparison.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/view/Camera.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/GoldenPicture.h"

namespace skeleton_test {
namespace {

using engine::Color32;
using engine::Vector2;

constexpr Color32 kRed{255, 0, 0, 255};    // the body, 32 x 32 at (50, 0)
constexpr Color32 kGreen{0, 255, 0, 255};  // the head, 32 x 32 at (50, 100)
constexpr Color32 kBlue{0, 0, 255, 255};   // the eyes, 16 x 16 at (50, 104)
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};
constexpr Color32 kGrey{64, 64, 64, 255};

const std::filesystem::path kGolden =
    std::filesystem::path(RV_TEST_FIXTURES) / "skeleton" / "golden" / "FigureInWindow.png";
constexpr engine::ImageComparison::Tolerance kTolerance{16, 0.002};

// A window (grey) with a scroll view 300 x 180 at the screen's centre (y 550..730); in its content a
// white card, the figure at the content's centre (a world object: one skeleton unit a canvas unit, one
// canvas unit a pixel, so the body is at x 394..426, y 624..656 and the head at y 724..756), and a
// yellow badge after the figure over its head. The viewport's top edge cuts through the head.
class FigureInWindow : public SkeletonFixture {
protected:
    void SetUp() override {
        auto m = std::make_unique<engine::RenderModule>(h.engine());
        module = m.get();
        h.engine().AddModule(std::move(m));
        engine::Object* cam = world().CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Black();

        engine::Object* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Object* window = Rect("Window", canvas, {0, 0}, {600, 600});
        window->AddComponent<engine::Image>()->color = {64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
        engine::Object* view = Rect("Viewport", window, {0, 0}, {300, 180});
        view->AddComponent<engine::RectMask2D>();
        content = Rect("Content", view, {0, 0}, {300, 400});
        scroll = window->AddComponent<engine::ScrollRect>();
        scroll->viewport = view->GetComponent<engine::RectTransform>();
        scroll->content = content->GetComponent<engine::RectTransform>();
        scroll->horizontal = false;
        scroll->inertia = false;
        Rect("Card", content, {0, 0}, {260, 400})->AddComponent<engine::Image>()->color =
            engine::Color::White();
        engine::Object* figureObj = world().CreateObject("Figure", &content->transform());
        figure = figureObj->AddComponent<skeleton::SkeletonAnimation>();
        figure->skeletonDataAsset = Figure();
        figure->Initialize(false);
        Rect("Badge", content, {60, 88}, {20, 20})->AddComponent<engine::Image>()->color = {1, 1, 0, 1};
    }
    engine::World& world() { return h.engine().world(); }
    engine::Object* Rect(const std::string& name, engine::Object* parent, Vector2 position, Vector2 size) {
        engine::Object* o = world().CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return o;
    }
    Color32 At(int x, int y) { return module->screen().GetPixel32(x, y); }

    engine::RenderModule* module = nullptr;
    engine::Object* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    skeleton::SkeletonAnimation* figure = nullptr;
};

TEST_F(FigureInWindow, TheFigureIsDrawnBetweenTheImagesAroundItAndClippedByTheScrollView) {
    h.Step(2);
    // The card under the figure, the figure, the badge over the figure.
    EXPECT_EQ(At(410, 640), kRed) << "the body over the card";
    EXPECT_EQ(At(380, 640), kWhite) << "the card beside the body";
    EXPECT_EQ(At(400, 727), kGreen) << "the bottom of the head, inside the viewport";
    EXPECT_EQ(At(420, 722), kYellow) << "the badge after the figure covers it";
    EXPECT_EQ(At(400, 732), kGrey) << "above the viewport the window shows";
    EXPECT_EQ(At(420, 735), kGrey);
    EXPECT_EQ(module->stats().renderersDrawn, 0) << "the camera does not draw it";
    EXPECT_EQ(module->stats().renderersClaimed, 1);

    // Scrolled down by 80: the head comes into view whole, eyes over it, and the body's lower part
    // leaves at the bottom.
    content->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -80});
    h.Step();
    EXPECT_EQ(At(398, 650), kGreen);
    EXPECT_EQ(At(410, 664), kBlue);
    EXPECT_EQ(At(420, 642), kYellow);
    EXPECT_EQ(At(410, 560), kRed);
    EXPECT_EQ(At(410, 548), kGrey) << "below the viewport";
}

// The figure animates inside the window as in the world: its head turns with "wave".
TEST_F(FigureInWindow, TheFigurePlaysItsAnimationInTheWindow) {
    content->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -80});
    h.Step();
    EXPECT_EQ(At(396, 646), kGreen) << "a corner of the head";
    figure->state()->SetAnimation(0, "wave", false);
    h.StepSeconds(0.5);  // the head 30 degrees round
    EXPECT_EQ(At(396, 646), kWhite) << "the turned head leaves the corner to the card";
}

// Scrolled so that the viewport cuts the body: the head whole with its eyes under the badge.
TEST_F(FigureInWindow, MatchesItsPicture) {
    content->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -80});
    h.Step(2);
    engine::PixelImage actual = module->screen().ReadPixels();
    EXPECT_TRUE(testing_support::MatchesGolden(actual, kGolden, kTolerance));
}

}  // namespace
}  // namespace skeleton_test
