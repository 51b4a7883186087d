// Layout numbers: anchors, pivots, offsets, nesting, the canvas area and its scaling.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIModule.h"
#include "engine/view/ScreenState.h"

namespace {

using namespace engine;

// Allows 0.001 per field, as the layout arithmetic is done in floats.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectLayout : public ui_test::UiFixture {
protected:
    RectLayout() : UiFixture(false) {}
};

// Input and expected result of one placement. `rect` is measured from the pivot, so its x is
// -pivot.x times the width and its y is -pivot.y times the height.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;            // in the object's own space
    Vector2 localCentre;  // where the pivot lands in the canvas (720 × 1280, centred)
};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheRectAndPosition) {
    // The size is the anchor span times the parent size plus sizeDelta. For the bottom bar that is
    // 720 - 20 = 700 by 0 + 80 = 80, so with pivot (0.5, 0) the rect starts at (-350, 0). The
    // pivot lands at its share of the way between the anchors: for the right pivot, 0.75 * 720 -
    // 360 = 180. A pivot of (2, 2) shows that values outside 0 to 1 are not clamped.
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"stretched over all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-360, -640, 720, 1280}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {16, -16}, {0, -100, 200, 100}, {-344, 624}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 10}, {-350, 0, 700, 80}, {0, -630}},
        {"middle half, right pivot",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {1, 0.5f},
         {0, 40},
         {0, 0},
         {-360, -20, 360, 40},
         {180, 0}},
        {"top-right, pivot outside",
         {1, 1},
         {1, 1},
         {2, 2},
         {10, 10},
         {0, 0},
         {-20, -20, 10, 10},
         {360, 640}},
    };
    Canvas* canvas = MakeCanvas();
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = world().CreateObject(c.name, &canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchoredPosition);
        // Run after all setters and before the positions are read, so each case checks the
        // finished layout.
        canvas->UpdateLayout();
        ExpectRect(r->rect(), c.rect);
        EXPECT_NEAR(o->transform().localPosition().x, c.localCentre.x, 1e-3f);
        EXPECT_NEAR(o->transform().localPosition().y, c.localCentre.y, 1e-3f);
        // The overlay canvas's world space is screen pixels, its centre the screen's.
        EXPECT_NEAR(o->transform().position().x, 360 + c.localCentre.x, 1e-3f);
        // The y axis points up: the bottom bar's pivot is at 640 - 630 = 10, ten pixels above the
        // lower screen edge.
        EXPECT_NEAR(o->transform().position().y, 640 + c.localCentre.y, 1e-3f);
    }
}

// offsetMin shifts the lower left corner from its anchor and offsetMax the upper right one, so
// positive minimums and negative maximums shrink the rectangle.
struct OffsetCase {
    const char* name;
    Vector2 pivot, offsetMin, offsetMax;
    Rect parentSpace;  // the rectangle in the canvas's space
};

TEST_F(RectLayout, OffsetsSetTheEdgesOfAStretchedRect) {
    // For the margins the left edge is -360 + 10 = -350 and the width 720 - 10 - 30 = 680. The
    // bottom is -640 + 20 = -620 and the height 1280 - 20 - 40 = 1220. The first two rows differ
    // only in the pivot and must give the same rectangle.
    const OffsetCase cases[] = {
        {"margins", {0.5f, 0.5f}, {10, 20}, {-30, -40}, {-350, -620, 680, 1220}},
        {"margins, corner pivot", {0, 0}, {10, 20}, {-30, -40}, {-350, -620, 680, 1220}},
        {"grown past the parent", {0.5f, 1}, {-5, -5}, {5, 5}, {-365, -645, 730, 1290}},
    };
    Canvas* canvas = MakeCanvas();
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = world().CreateObject(c.name, &canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchors({0, 0}, {1, 1});
        r->SetPivot(c.pivot);
        r->SetOffsetMin(c.offsetMin);
        r->SetOffsetMax(c.offsetMax);
        // Both offsets are read back after both were set, so this also catches SetOffsetMax moving
        // the edge that SetOffsetMin placed.
        EXPECT_NEAR(r->offsetMin().x, c.offsetMin.x, 1e-3f);
        EXPECT_NEAR(r->offsetMin().y, c.offsetMin.y, 1e-3f);
        EXPECT_NEAR(r->offsetMax().x, c.offsetMax.x, 1e-3f);
        EXPECT_NEAR(r->offsetMax().y, c.offsetMax.y, 1e-3f);
        // rect() is relative to the pivot, so adding the local position takes it to the canvas's
        // space. With the centred pivot, -340 + -10 gives -350; with the corner pivot, 0 + -350
        // gives the same.
        const Rect own = r->rect();
        const Vector3 p = o->transform().localPosition();
        ExpectRect({own.x + p.x, own.y + p.y, own.width, own.height}, c.parentSpace);
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {100, 200}, {200, 100});
    // Its anchored position is zero, so once anchors and pivot are both (1, 1) its top right
    // corner sits on the panel's top right corner.
    RectTransform* corner = MakeRect("Corner", &panel->gameObject(), {0, 0}, {50, 50});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    // Once stretched, a negative size delta is an inset: 200 - 10 = 190 wide and 100 - 10 = 90
    // high, 5 units free on each side.
    RectTransform* fill = MakeRect("Fill", &panel->gameObject(), {0, 0}, {-10, -10});
    fill->SetAnchors({0, 0}, {1, 1});
    // Canvas centre, plus the panel's offset, plus half the panel's size: (560, 890).
    EXPECT_NEAR(corner->transform().position().x, 360 + 100 + 100, 1e-3f);
    EXPECT_NEAR(corner->transform().position().y, 640 + 200 + 50, 1e-3f);
    ExpectRect(fill->rect(), {-95, -45, 190, 90});

    // Resizing the parent moves the anchored child and resizes the stretched one at once.
    panel->SetSizeDelta({300, 120});
    // Half of the new 300 by 120. There is no UpdateLayout call in between, so the setter or the
    // getters must bring the children up to date.
    EXPECT_NEAR(corner->transform().localPosition().x, 150, 1e-3f);
    EXPECT_NEAR(corner->transform().localPosition().y, 60, 1e-3f);
    ExpectRect(fill->rect(), {-145, -55, 290, 110});

    // Where input scripts tap it: the centre of its rectangle on screen.
    auto point = h.engine().events().ScreenPointOf(corner->gameObject());
    ASSERT_TRUE(point.has_value());
    // The pivot is the top right corner of a 50 by 50 box, so its centre lies 25 to the left and
    // 25 below: (585, 875).
    EXPECT_NEAR(point->x, 360 + 100 + 150 - 25, 1e-3f);
    EXPECT_NEAR(point->y, 640 + 200 + 60 - 25, 1e-3f);
}

// Position can be changed from either side. A move made on the transform must be taken over into
// the anchored position, here 10 + 5 = 15 and 10 - 3 = 7.
TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Box", &canvas->gameObject(), {10, 10}, {20, 20});
    r->transform().Translate({5, -3, 0});
    canvas->UpdateLayout();
    EXPECT_NEAR(r->anchoredPosition().x, 15, 1e-4f);
    EXPECT_NEAR(r->anchoredPosition().y, 7, 1e-4f);
    // A later change of the fields keeps the move rather than snapping back.
    r->SetSizeDelta({40, 40});
    // If the move had not been taken over, recomputing from the old anchored position would give
    // 10 and 10 again.
    EXPECT_NEAR(r->transform().localPosition().x, 15, 1e-4f);
    EXPECT_NEAR(r->transform().localPosition().y, 7, 1e-4f);
}

// `match` matters to the rows that scale with the screen and `constant` to the constant pixel size
// row. `scale` is the expected number of screen pixels per canvas unit.
struct ScaleCase {
    const char* name;
    int width, height;
    Canvas::ScaleMode mode;
    float match;
    float constant;
    float scale;
};

TEST_F(RectLayout, CanvasScalesToTheReferenceResolution) {
    // At 1080 by 1280 the ratios to the 720 by 1280 reference are 1.5 for the width and 1 for the
    // height. A match of 0 takes the first and 1 the second. Halfway gives the geometric mean,
    // sqrt(1.5 * 1) = 1.2247, not the average 1.25.
    const ScaleCase cases[] = {
        {"reference screen", 720, 1280, Canvas::ScaleMode::ScaleWithScreenSize, 0, 1, 1},
        {"twice as big", 1440, 2560, Canvas::ScaleMode::ScaleWithScreenSize, 0, 1, 2},
        {"wider, matching width", 1080, 1280, Canvas::ScaleMode::ScaleWithScreenSize, 0, 1, 1.5f},
        {"wider, matching height", 1080, 1280, Canvas::ScaleMode::ScaleWithScreenSize, 1, 1, 1},
        {"wider, half way", 1080, 1280, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1, 1.2247449f},
        {"constant pixel size", 1080, 1280, Canvas::ScaleMode::ConstantPixelSize, 0, 2, 2},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", &canvas->gameObject(), {0, 0}, {100, 100});
    // Stretched with no size delta, so its rect is the whole canvas area in canvas units. On the
    // 1080 by 1280 screen at scale 1.5 that is 720 by about 853.3.
    RectTransform* full = MakeRect("Full", &canvas->gameObject(), {0, 0}, {0, 0});
    full->SetAnchors({0, 0}, {1, 1});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One canvas goes through all rows, so each row also tests the change from the settings
        // before it. Screen size and fields must be set before UpdateLayout, which the checks
        // below rely on.
        h.engine().screen().SetSize(c.width, c.height);
        canvas->uiScaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleFactor = c.constant;
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->currentScale(), c.scale, 1e-4f);
        // The canvas area covers the screen whatever the scale.
        ExpectRect(full->rect(),
                   {-c.width / c.scale / 2, -c.height / c.scale / 2, c.width / c.scale, c.height / c.scale});
        // Maps two opposite corners of the fixed box to pixels. Their distance must be 100 times
        // the scale, and their midpoint must stay at the screen centre.
        const Affine2D toScreen = canvas->LocalToScreen(box->transform());
        const Vector2 lo = toScreen.Apply({box->rect().x, box->rect().y});
        const Vector2 hi = toScreen.Apply({box->rect().xMax(), box->rect().yMax()});
        EXPECT_NEAR(hi.x - lo.x, 100 * c.scale, 1e-2f);
        EXPECT_NEAR((lo.x + hi.x) / 2, c.width / 2.0f, 1e-2f);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.height / 2.0f, 1e-2f);
    }
}

// Checks that the anchors, pivot, size and position in a scene reach the component, first as
// fields and then through the layout they produce.
TEST_F(RectLayout, SceneFieldsAreRead) {
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("UiLayout"));
    Object* bar = world().Find("Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    auto* r = bar->GetComponent<RectTransform>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(r->anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(r->pivot(), (Vector2{0.5f, 1}));
    // Stretched across the width, less 20 units, and hung from its top edge: with pivot (0.5, 1) a
    // 700 by 120 rect starts at (-350, -120).
    ExpectRect(r->rect(), {-350, -120, 700, 120});
    // The pivot is on the top edge, so the bar begins 20 pixels below the top of the screen.
    EXPECT_NEAR(bar->transform().position().y, 1280 - 20, 1e-3f);
    EXPECT_NEAR(bar->transform().position().x, 360, 1e-3f);
}

struct AnimatedCase {
    const char* property;
    float value;
};

TEST_F(RectLayout, AnimatedPropertiesDriveTheLayout) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Box", &canvas->gameObject(), {0, 0}, {100, 100}, Color::White());
    auto* group = img->gameObject().AddComponent<CanvasGroup>();
    RectTransform& r = img->rectTransform();
    // Mixes short names with the form that has an m_ prefix and a capital letter, as in
    // "m_Color.g"; both must be accepted. The targets are three components of one object, reached
    // through their shared interface.
    const std::pair<IAnimatable*, AnimatedCase> cases[] = {
        {&r, {"anchoredPosition.x", 12}}, {&r, {"m_AnchoredPosition.y", -7}}, {&r, {"sizeDelta.x", 40}},
        {&r, {"sizeDelta.y", 30}},        {img, {"fillAmount", 0.25f}},       {img, {"color.a", 0.5f}},
        {img, {"m_Color.g", 0.2f}},       {group, {"alpha", 0.3f}},
    };
    for (const auto& [target, c] : cases) {
        SCOPED_TRACE(c.property);
        ASSERT_TRUE(target->SetAnimatedFloat(c.property, c.value));
        // None of the values is -1, so a getter that reports success without writing the result is
        // caught.
        float back = -1;
        ASSERT_TRUE(target->GetAnimatedFloat(c.property, back));
        EXPECT_FLOAT_EQ(back, c.value);
    }
    // Reading a value back could succeed without any effect, so the results are also checked in
    // the layout and in the public fields. The width equals sizeDelta.x because the anchors
    // coincide.
    EXPECT_NEAR(r.transform().localPosition().x, 12, 1e-4f);
    EXPECT_NEAR(r.transform().localPosition().y, -7, 1e-4f);
    EXPECT_NEAR(r.rect().width, 40, 1e-4f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(img->color.g, 0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    float unused = 0;
    // A wrong axis, a missing axis, a wrong channel, a bare prefix and an axis on a single number
    // must all be refused, not matched in part.
    for (const char* unknown : {"anchoredPosition.z", "anchoredPosition", "color.q", "m_", "alpha.x"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(r.SetAnimatedFloat(unknown, 1));
        EXPECT_FALSE(img->GetAnimatedFloat(unknown, unused));
    }
}

}  // namespace
