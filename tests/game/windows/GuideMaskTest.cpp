// The guide mask: the hole over its target, the click rule, the intro, and what it draws.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Color32.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/windows/WindowsFixture.h"
#include "support/UiScreen.h"
#include "ui/GuideMask.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

// A canvas with a button, and over it a full-screen mask on its own canvas pointing at a stand-in
// rectangle placed over the button.
class GuideMaskTest : public WindowsFixture {
protected:
    GuideMask* mask = nullptr;
    engine::RectTransform* target = nullptr;
    engine::Object* buttonObject = nullptr;
    // Counts presses that reach the button; together with maskClicks, which counts clicks the mask
    // took, it tells which of the two got a tap. A tap that raises neither was swallowed.
    int clicks = 0;
    int maskClicks = 0;

    void SetUp() override {
        WindowsFixture::SetUp();
        engine::World& world = Engine().world();
        engine::Object* root = world.CreateObject("Root");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        buttonObject = world.CreateObject("Button", &root->transform());
        auto* rect = buttonObject->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({100, -200});
        buttonObject->AddComponent<engine::Image>()->color = {1, 0, 0, 1};
        buttonObject->AddComponent<engine::Button>()->onClick.Connect([this] { ++clicks; });
        engine::Object* t = world.CreateObject("Target", &root->transform());
        target = t->AddComponent<engine::RectTransform>();
        target->SetSizeDelta({200, 100});
        // Same size and place as the button, so the button's centre is also the hole's centre. It
        // is a separate object because the intro resizes its target, and the button must keep its
        // size for Inside() and the taps.
        target->SetAnchoredPosition({100, -200});

        engine::Object* m = world.CreateObject("Mask", &root->transform());
        auto* mrect = m->AddComponent<engine::RectTransform>();
        mrect->SetAnchors({0, 0}, {1, 1});
        // Anchors at opposite corners with no extra size stretch the mask over the whole parent,
        // 720 by 1280 here.
        mrect->SetSizeDelta({0, 0});
        auto* canvas = m->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        // Sorted above the root canvas, so the mask is asked first and the button gets a tap only
        // where the mask lets it through.
        canvas->sortingOrder = 10;
        mask = m->AddComponent<GuideMask>();
        mask->color = {0, 0, 0, 0.7f};
        m->AddComponent<engine::EventTrigger>()->onTrigger.Connect(
            [this](engine::EventTriggerType type, engine::BaseEventData&) {
                // The trigger reports other event types too; counting them would add more than one
                // per tap.
                if (type == engine::EventTriggerType::PointerClick) ++maskClicks;
            });
        Step();
    }
    engine::Vector2 Inside() const { return testing_support::ScreenRect(*buttonObject).center(); }
    // The hole reaches 55 from its centre vertically (half of 100 plus a margin of 5), so 300 is
    // well clear of it.
    engine::Vector2 Outside() const { return Inside() + engine::Vector2{0, 300}; }
    // The hole's width and height.
    engine::Vector2 Hole() const { return {mask->_targetMax.x - mask->_targetMin.x, mask->_targetMax.y - mask->_targetMin.y}; }
};

TEST_F(GuideMaskTest, WithoutBlockingATapInTheHoleReachesTheButtonAndOneOutsideIsCaught) {
    mask->_blockClick = false;
    mask->SetTarget(target);
    Step();
    TapAt(Inside());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(maskClicks, 0);
    TapAt(Outside());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(maskClicks, 1);
    // Blocking: the hole catches taps too.
    mask->_blockClick = true;
    // The counters run on through the test: clicks staying at 1 while maskClicks goes to 2 shows
    // that the mask took this tap.
    TapAt(Inside());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(maskClicks, 2);
    // Without a target the whole cover catches.
    mask->_blockClick = false;
    mask->SetTarget(nullptr);
    // True means the mask takes the hit, false lets it fall through to what lies below.
    EXPECT_TRUE(mask->IsRaycastLocationValid(Inside()));
}

TEST_F(GuideMaskTest, DuringTheIntroEveryTapIsCaughtAndTheMasksOwnClickIsOff) {
    mask->SetTarget(target);
    int over = 0;
    // The callback writes to a local, which is fine only because the intro ends before the test
    // returns.
    mask->SetLerpSize({200, 100}, 10, false, [&over](GuideMask&) { ++over; });
    harness->StepSeconds(0.5);
    TapAt(Inside());
    TapAt(Outside());
    // Both counters stay at zero, even for the tap in the hole: the mask catches the taps while
    // its own click event is held back.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(maskClicks, 0);
    EXPECT_EQ(over, 0);
    // 0.5 + 0.6 seconds is past the end of the one-second intro.
    harness->StepSeconds(0.6);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(mask->_blockClick) << "the caller's rule is back";
    TapAt(Inside());
    EXPECT_EQ(clicks, 1);
    TapAt(Outside());
    EXPECT_EQ(maskClicks, 1);
}

TEST_F(GuideMaskTest, TheIntroShrinksFromFifteenTimesTheSizeAndEndsAtSevenTenthsAlpha) {
    mask->SetTarget(target);
    mask->SetLerpSize({200, 100}, 10, true);
    // The large size is set by the call itself, before a frame has run.
    EXPECT_EQ(target->sizeDelta(), (engine::Vector2{3000, 1500})) << "15 times the size";
    Step();
    // One frame into the second-long intro; the hole followed in the same frame.
    EXPECT_NEAR(Hole().x, 3000 - 2800.0f / 60 + 10, 1.0f);
    // The shrink is linear over 60 frames: 1400 / 60 is 23.3, so the height is 1500 - 23.3 + 10 =
    // 1486.7. A hole one frame late would be 23 off and fail the tolerance of 1.
    EXPECT_NEAR(Hole().y, 1500 - 1400.0f / 60 + 10, 1.0f);
    EXPECT_LT(mask->color.a, 0.05f);
    harness->StepSeconds(0.5);
    EXPECT_GT(Hole().x, 210);
    EXPECT_LT(Hole().x, 200 * 15);
    // Alpha rises linearly as well: after 31 of 60 frames it is 0.7 * 31 / 60 = 0.36.
    EXPECT_NEAR(mask->color.a, 0.35f, 0.05f);
    harness->StepSeconds(0.55);
    EXPECT_FALSE(mask->animating());
    // The margin of 10 is added once to each dimension, 5 a side, and only to the hole; the target
    // itself ends at exactly 200 by 100.
    EXPECT_NEAR(Hole().x, 210, 0.01f);
    EXPECT_NEAR(Hole().y, 110, 0.01f);
    EXPECT_FLOAT_EQ(mask->color.a, 0.7f);
    EXPECT_EQ(target->sizeDelta(), (engine::Vector2{200, 100}));
}

TEST_F(GuideMaskTest, CallingTheIntroAgainRestartsItFromTheLargeSize) {
    mask->SetTarget(target);
    mask->SetLerpSize({200, 100}, 10, false);
    harness->StepSeconds(0.7);
    // About 3000 - 0.7 * 2800 + 10 = 1050 by now, far enough from the start for a restart to show.
    ASSERT_LT(Hole().x, 1200);
    mask->SetLerpSize({200, 100}, 10, false);
    Step();
    // One frame after the restart the width is about 2963, 47 short of 3010; the tolerance of 60
    // allows for that frame.
    EXPECT_NEAR(Hole().x, 200 * 15 + 10, 60.0f);
    harness->StepSeconds(0.7);
    // 1.4 seconds after the first call but only 0.7 after the second: the old intro's end must not
    // stop the new one.
    EXPECT_TRUE(mask->animating());
    harness->StepSeconds(0.4);
    EXPECT_FALSE(mask->animating());
    EXPECT_FALSE(mask->_blockClick) << "the restart kept the caller's rule, not the running intro's";
}

TEST_F(GuideMaskTest, AStillTargetCausesNoRebuildAndAMovedOneMovesTheHoleInTheSameFrame) {
    mask->SetTarget(target);
    Step();
    // Taken after a frame with the target in place, so the first build is not counted below.
    const int built = mask->rebuildCount();
    Step(10);
    EXPECT_EQ(mask->rebuildCount(), built);
    const float left = mask->_targetMin.x;
    target->SetAnchoredPosition({150, -200});
    Step();
    EXPECT_EQ(mask->rebuildCount(), built + 1);
    EXPECT_NEAR(mask->_targetMin.x, left + 50, 0.01f);
}

TEST_F(GuideMaskTest, TheMeshIsAFrameOfEightTrianglesOrAPlainRectangle) {
    GuideMask::Mesh plain = mask->BuildMesh();
    EXPECT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.triangles.size(), 2u);
    mask->SetTarget(target);
    const GuideMask::Mesh frame = mask->BuildMesh();
    // Must stop the test on failure, as the corners are read by index below.
    ASSERT_EQ(frame.vertices.size(), 8u);
    // Vertices 0 to 3 are the outer corners and 4 to 7 the hole's, in matching order. Each pair of
    // triangles fills the band along one side, and the last pair wraps round to 0 and 4.
    const std::vector<std::array<int, 3>> order = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                                   {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    EXPECT_EQ(frame.triangles, order);
    EXPECT_EQ(frame.vertices[4], (engine::Vector2{mask->_targetMin.x, mask->_targetMax.y}));
    EXPECT_EQ(frame.vertices[6], (engine::Vector2{mask->_targetMax.x, mask->_targetMin.y}));
    // The outer corners are the mask's rectangle about its pivot.
    EXPECT_EQ(frame.vertices[0], (engine::Vector2{-360, 640}));
    EXPECT_EQ(frame.vertices[2], (engine::Vector2{360, -640}));
}

TEST_F(GuideMaskTest, TheCoverDarkensAllButTheHole) {
    AddRendering();
    AddBackdrop();
    mask->SetTarget(target);
    Step(2);
    const auto at = [this](engine::Vector2 p) { return render->screen().GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_EQ(at(Inside()), (engine::Color32{255, 0, 0, 255})) << "the button shows through the hole";
    const engine::Color32 cover = at(Outside());
    // Black at 0.7 alpha leaves at most 0.3 * 255, about 76, of whatever is below.
    EXPECT_LT(cover.r, 90);
    EXPECT_LT(cover.g, 90);
    // The hole is the button grown by half the margin (5) on each side: the backdrop shows just
    // beside the button, and is covered a little further out.
    const engine::Rect button = testing_support::ScreenRect(*buttonObject);
    // 2 pixels out is within the margin of 5, 9 pixels out is beyond it.
    const engine::Vector2 beside{button.xMax() + 2, button.center().y};
    const engine::Vector2 further{button.xMax() + 9, button.center().y};
    EXPECT_GT(at(beside).g, 150) << "uncovered backdrop";
    EXPECT_EQ(at(further), cover);
}

}  // namespace
}  // namespace rv
