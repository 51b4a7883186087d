// What canvases draw, read back from the headless screen: order, images of every type, masks,
// group alpha, text and the button's colour tint.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/render/NineSlice.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"

namespace {

using namespace engine;

// Pixels are compared exactly, alpha included. kBlack is also what the screen shows where nothing
// was drawn, so expecting it means that no widget reached that point.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// Keeps the fixture's default, so there is a render module and At can read the screen.
class UiRender : public ui_test::UiFixture {};

// Wide covers x 160..560 and y 590..690, Bottom x 260..460 and y 540..740, Top x 360..460 and y
// 590..690. Each point read below is picked for the set of images that overlap there.
TEST_F(UiRender, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Canvas* canvas = MakeCanvas("Front", 1);
    Canvas* below = MakeCanvas("Below", 0);
    MakeImage("Wide", &below->gameObject(), {0, 0}, {400, 100}, Color::Green());
    MakeImage("Bottom", &canvas->gameObject(), {0, 0}, {200, 200}, Color::Red());
    Image* top = MakeImage("Top", &canvas->gameObject(), {50, 0}, {100, 100}, Color::Blue());
    Frame();
    EXPECT_EQ(At(360, 640), kBlue);   // top over bottom
    EXPECT_EQ(At(300, 640), kRed);    // bottom over the lower canvas
    EXPECT_EQ(At(200, 640), kGreen);  // only the lower canvas
    EXPECT_EQ(At(360, 800), kBlack);
    top->transform().SetAsFirstSibling();
    // Order 2 now beats Front's 1, so Wide covers the red and blue images within its own y range
    // of 590..690.
    below->sortingOrder = 2;
    Frame();
    EXPECT_EQ(At(400, 700), kRed);
    EXPECT_EQ(At(360, 640), kGreen);
}

TEST_F(UiRender, SimpleImagesTintTheirSpriteAndKeepItsAspect) {
    Canvas* canvas = MakeCanvas();
    // The tint multiplies the white sprite: green becomes 0.5 × 255 = 127.5, read back as 128. The
    // box covers x 260..460, so x 265 is just inside its left edge.
    Image* img = MakeImage("Pic", &canvas->gameObject(), {0, 0}, {200, 100}, {1, 0.5f, 1, 1});
    img->sprite = Solid({255, 255, 255, 255}, 10, 10);
    Frame();
    EXPECT_EQ(At(265, 600), (Color32{255, 128, 255, 255}));
    img->preserveAspect = true;  // a square sprite in a 200 × 100 box: 100 × 100 in the middle
    // The drawn part is now x 310..410. The point at 265 falls in the empty margin, and 315 takes
    // its place as the one just inside.
    Frame();
    EXPECT_EQ(At(265, 600), kBlack);
    EXPECT_EQ(At(315, 600), (Color32{255, 128, 255, 255}));
    // Native size makes the rectangle as large as the 10 × 10 sprite, about x 355..365, so 7
    // pixels right of the centre is already outside.
    img->SetNativeSize();
    Frame();
    EXPECT_EQ(At(360, 640), (Color32{255, 128, 255, 255}));
    EXPECT_EQ(At(360 + 7, 640), kBlack);
}

// 30 × 30: a 10-pixel red frame round a blue middle.
std::shared_ptr<Sprite> FrameSprite() {
    auto t = std::make_shared<Texture2D>(30, 30, Color32{255, 0, 0, 255});
    // Recolours pixels 10 to 19 in both directions, which leaves ten red pixels on each side.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) t->SetPixel32(x, y, {0, 0, 255, 255});
    t->Apply();
    t->filterMode = FilterMode::Point;
    // The four borders equal the width of the red frame. Sliced drawing thus keeps the red at its
    // own size and stretches just the blue middle.
    return Sprite::Create(t, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, NineSlice::Border{10, 10, 10, 10});
}

TEST_F(UiRender, RawImagesShowTheirTexturesPart) {
    Canvas* canvas = MakeCanvas();
    // Left half red, right half blue; only the right half shown.
    auto t = std::make_shared<Texture2D>(2, 1, kRed);
    // A texture of two pixels, red then blue. Point filtering below keeps a hard edge between
    // them, so the colours can be compared exactly.
    t->SetPixel32(1, 0, kBlue);
    t->Apply();
    t->filterMode = FilterMode::Point;
    RectTransform* r = MakeRect("Raw", &canvas->gameObject(), {0, 0}, {100, 100});
    auto* raw = r->gameObject().AddComponent<RawImage>();
    raw->texture = t;
    Frame();
    EXPECT_EQ(At(330, 640), kRed);
    EXPECT_EQ(At(390, 640), kBlue);
    // The rectangle gives x, y, width and height as parts of the texture. The image spans x
    // 310..410, so x 330 is a fifth of the way across and now samples at 0.5 + 0.2 × 0.5 = 0.6, in
    // the blue half.
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    Frame();
    EXPECT_EQ(At(330, 640), kBlue);
}

TEST_F(UiRender, CameraCanvasesFillTheCameraViewBelowOverlays) {
    Object* camObj = world().CreateObject("Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color::Black();
    // The view covers x 360..720, so the read at x 100 lies outside it and must stay black.
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    Canvas* onCamera = MakeCanvas("OnCamera", 50);
    onCamera->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    onCamera->worldCamera = cam;
    onCamera->planeDistance = 5;
    RectTransform* full = MakeRect("Full", &onCamera->gameObject(), {0, 0}, {0, 0});
    // Stretched to the canvas corners with no extra size, this rectangle takes on the canvas's own
    // area, which the size checks at the end rely on.
    full->SetAnchors({0, 0}, {1, 1});
    full->gameObject().AddComponent<Image>()->color = Color::Green();
    // The orders are set against the expected result, -5 here and 50 on the camera canvas, to show
    // that they do not decide between the two kinds.
    Canvas* overlay = MakeCanvas("Overlay", -5);
    MakeImage("Over", &overlay->gameObject(), {0, 0}, {100, 100}, Color::Red());
    Frame();
    EXPECT_EQ(At(100, 640), kBlack);  // outside the camera's view
    EXPECT_EQ(At(600, 100), kGreen);
    // The red image covers x 310..410. At 365 it lies over the camera's view, so red here means
    // that it covered the green.
    EXPECT_EQ(At(365, 640), kRed);  // an overlay canvas over it, whatever the orders
    // The canvas stands in front of the camera; its area is the view's, at the reference scale.
    EXPECT_NEAR(onCamera->transform().position().z, -5, 1e-4f);
    // The view is 360 pixels wide and the canvas 720 units, which gives a scale of 0.5. The 1280
    // pixels of height then make 1280 / 0.5 = 2560 units. Its z is the camera's -10 plus the plane
    // distance of 5.
    EXPECT_NEAR(onCamera->currentScale(), 0.5f, 1e-4f);
    EXPECT_NEAR(full->rect().width, 720, 1e-3f);
    EXPECT_NEAR(full->rect().height, 2560, 1e-3f);
}

TEST_F(UiRender, SlicedImagesKeepTheirBorders) {
    Canvas* canvas = MakeCanvas();
    // 200 × 100 at the centre: x 260..460, y 590..690.
    Image* img = MakeImage("Panel", &canvas->gameObject(), {0, 0}, {200, 100}, Color::White());
    img->sprite = FrameSprite();
    img->type = Image::Type::Sliced;
    Frame();
    // The frame stays 10 pixels wide, so red fills x 260..270 and 450..460, and y 590..600 and
    // 680..690. Points such as (272, 602) sit just past a border and must be blue already; a
    // stretched frame would still be red there. The last point lies outside the panel.
    const struct {
        int x, y;
        Color32 expected;
    } points[] = {
        {265, 595, kRed}, {455, 685, kRed},  {265, 640, kRed},  {455, 640, kRed},  {360, 595, kRed},
        {360, 685, kRed}, {272, 602, kBlue}, {448, 678, kBlue}, {360, 640, kBlue}, {255, 640, kBlack},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(At(p.x, p.y), p.expected);
    }
    // Leaves out the middle piece, so the screen behind shows through while the frame is still
    // drawn.
    img->fillCenter = false;
    Frame();
    EXPECT_EQ(At(360, 640), kBlack);
    EXPECT_EQ(At(265, 640), kRed);
    // Drawn simple, the same sprite stretches: its frame is a third of the width.
    img->type = Image::Type::Simple;
    img->fillCenter = true;
    Frame();
    // Red now runs from 260 to 260 + 200 / 3, about 326.7. The two points lie on either side of
    // that edge.
    EXPECT_EQ(At(340, 640), kBlue);
    EXPECT_EQ(At(320, 640), kRed);
}

// Tiling repeats the whole 30 × 30 sprite, its red frame included, and the last tile is cut off
// rather than squeezed to fit.
TEST_F(UiRender, TiledImagesRepeatTheSprite) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Tiles", &canvas->gameObject(), {0, 0}, {75, 30}, Color::White());
    img->sprite = FrameSprite();
    img->type = Image::Type::Tiled;
    Frame();
    // x from 322.5: tiles at 322.5, 352.5 and a half tile at 382.5.
    EXPECT_EQ(At(337, 640), kBlue);
    // The second tile runs from 352.5 to 382.5 with its blue middle at 362.5..372.5. Hence 367 is
    // blue, while 355 still shows that tile's own left frame.
    EXPECT_EQ(At(367, 640), kBlue);
    EXPECT_EQ(At(355, 640), kRed);
    EXPECT_EQ(At(386, 640), kRed);
    // The cut tile shows red for 382.5..392.5 and then blue up to the image's end at 397.5, so 399
    // is black.
    EXPECT_EQ(At(396, 640), kBlue);
    EXPECT_EQ(At(399, 640), kBlack);
}

// One setting of the fill and the points that must be covered or bare under it. Points keep clear
// of the expected edge, so rounding along that edge cannot decide a row.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Its meaning depends on the method. In the rows below 0 is left and 1 right for horizontal
    // fills, 0 bottom and 1 top for vertical ones. For radial 360, 0 is the bottom and 2 the top;
    // for radial 90, 0 is the lower left and 2 the upper right; for radial 180, 0 is the bottom
    // and 1 the left.
    int origin;
    float amount;
    // The direction of the radial sweep. The rows that differ just in this flag swap their filled
    // and empty points.
    bool clockwise;
    std::vector<Vector2> filled;  // offsets from the 200 × 200 image's lower-left corner
    std::vector<Vector2> empty;
};

TEST_F(UiRender, FilledImagesShowTheirFillAmount) {
    using M = Image::FillMethod;
    // A quarter of 200 is 50 pixels, so a fill from the left covers offsets 25 and 45 but not 75.
    // A full circle starting at the bottom and turning clockwise sweeps the lower left quarter
    // first, then the upper left, the upper right and the lower right. The 90 degree fill turns
    // about a corner: from the lower left, half of it clockwise covers the part above the
    // diagonal, with (30, 170) in it.
    const FillCase cases[] = {
        {"horizontal from the left",
         M::Horizontal,
         0,
         0.25f,
         true,
         {{25, 100}, {45, 10}},
         {{75, 100}, {175, 100}}},
        {"horizontal from the right", M::Horizontal, 1, 0.25f, true, {{175, 100}}, {{25, 100}, {140, 100}}},
        {"vertical from the bottom", M::Vertical, 0, 0.5f, true, {{100, 50}, {10, 95}}, {{100, 150}}},
        {"vertical from the top", M::Vertical, 1, 0.3f, true, {{100, 180}}, {{100, 100}, {100, 20}}},
        {"radial 360 from the bottom, clockwise",
         M::Radial360,
         0,
         0.25f,
         true,
         {{50, 50}},
         {{150, 50}, {50, 150}}},
        {"radial 360 from the bottom, anticlockwise",
         M::Radial360,
         0,
         0.25f,
         false,
         {{150, 50}},
         {{50, 50}, {150, 150}}},
        {"radial 360 from the top, half", M::Radial360, 2, 0.5f, true, {{150, 100}, {150, 180}}, {{50, 100}}},
        {"radial 360, three quarters",
         M::Radial360,
         0,
         0.75f,
         true,
         {{50, 50}, {50, 150}, {150, 150}},
         {{150, 50}}},
        {"radial 360, all", M::Radial360, 1, 1.0f, true, {{10, 10}, {190, 10}, {10, 190}, {190, 190}}, {}},
        {"radial 90 from the lower left, clockwise", M::Radial90, 0, 0.5f, true, {{30, 170}}, {{170, 30}}},
        {"radial 90 from the lower left, anticlockwise",
         M::Radial90,
         0,
         0.5f,
         false,
         {{170, 30}},
         {{30, 170}}},
        {"radial 90 from the upper right", M::Radial90, 2, 0.5f, true, {{170, 30}}, {{30, 170}}},
        {"radial 180 from the bottom", M::Radial180, 0, 0.5f, true, {{50, 100}}, {{150, 100}}},
        {"radial 180 from the left", M::Radial180, 1, 0.5f, true, {{100, 150}}, {{100, 50}}},
        {"nothing", M::Horizontal, 0, 0.0f, true, {}, {{5, 5}, {100, 100}}},
    };
    // One image serves all the rows. Each row sets the method, origin, amount and direction, so
    // nothing carries over from the row before.
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Fill", &canvas->gameObject(), {0, 0}, {200, 200}, Color::White());
    img->sprite = Solid({0, 255, 0, 255}, 8, 8);
    img->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        img->fillClockwise = c.clockwise;
        Frame();
        for (Vector2 p : c.filled) {
            SCOPED_TRACE(testing::Message() << "filled " << p.x << "," << p.y);
            // The image's lower left corner is at (360 - 100, 640 - 100) = (260, 540), which turns
            // the offsets into screen pixels.
            EXPECT_EQ(At(260 + static_cast<int>(p.x), 540 + static_cast<int>(p.y)), kGreen);
        }
        for (Vector2 p : c.empty) {
            SCOPED_TRACE(testing::Message() << "empty " << p.x << "," << p.y);
            EXPECT_EQ(At(260 + static_cast<int>(p.x), 540 + static_cast<int>(p.y)), kBlack);
        }
    }
}

TEST_F(UiRender, MasksShowChildrenOnlyInsideTheirShape) {
    Canvas* canvas = MakeCanvas();
    // The mask's picture: its left half transparent.
    auto t = std::make_shared<Texture2D>(2, 1, Color32{255, 255, 255, 255});
    // Clears the alpha of the left pixel. The window covers x 310..410, so its left half up to x
    // 360 lets nothing of the picture through.
    t->SetPixel32(0, 0, {255, 255, 255, 0});
    t->Apply();
    t->filterMode = FilterMode::Point;
    Image* shape = MakeImage("Window", &canvas->gameObject(), {0, 0}, {100, 100}, Color::Green());
    shape->sprite = Sprite::Create(t);
    auto* mask = shape->gameObject().AddComponent<Mask>();
    // The shape still cuts its children, but its own green is not drawn.
    mask->showMaskGraphic = false;
    // Far larger than the window, covering x 210..510 and y 490..790, so that black at (360, 740)
    // comes from the mask and not from the picture's edge.
    Image* inside = MakeImage("Picture", &shape->gameObject(), {0, 0}, {300, 300}, Color::Red());
    MakeImage("Outside", &canvas->gameObject(), {0, -300}, {50, 50}, Color::Blue());
    Frame();
    EXPECT_EQ(At(380, 640), kRed);    // the mask's opaque half
    EXPECT_EQ(At(340, 640), kBlack);  // its transparent half
    EXPECT_EQ(At(360, 740), kBlack);  // beyond the mask
    EXPECT_EQ(At(360, 340), kBlue);   // not below the mask: drawn as usual
    mask->showMaskGraphic = true;
    // Shrinks the picture to x 350..370, so the mask's own green can be seen beside it.
    inside->rectTransform().SetSizeDelta({20, 20});
    Frame();
    EXPECT_EQ(At(400, 680), kGreen);
    EXPECT_EQ(At(365, 640), kRed);
    // Without the mask the picture shows whole.
    mask->SetEnabled(false);
    // Made large again so that the point at y 740 lies within the picture; at 20 × 20 it would be
    // black with or without the mask.
    inside->rectTransform().SetSizeDelta({300, 300});
    Frame();
    EXPECT_EQ(At(360, 740), kRed);
}

TEST_F(UiRender, RectMasksClipToTheirBox) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("View", &canvas->gameObject(), {0, 0}, {100, 60});
    // This clip needs no image on its object: the rectangle alone sets the box, here x 310..410
    // and y 610..670. The points read are five pixels inside or outside its edges.
    view->gameObject().AddComponent<RectMask2D>();
    MakeImage("Content", &view->gameObject(), {0, 0}, {400, 400}, Color::Red());
    Frame();
    EXPECT_EQ(At(360, 640), kRed);
    EXPECT_EQ(At(405, 665), kRed);
    EXPECT_EQ(At(415, 640), kBlack);
    EXPECT_EQ(At(360, 675), kBlack);
}

TEST_F(UiRender, CanvasGroupAlphaFadesEverythingBelowIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    MakeImage("A", &panel->gameObject(), {0, 0}, {100, 100}, Color::White());
    RectTransform* inner = MakeRect("Inner", &panel->gameObject(), {0, 0}, {200, 200});
    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    // Nested alphas multiply: B is drawn at 0.5 × 0.5 = 0.25, and 0.25 × 255 is about 64 over
    // black. A has just the outer group and reads about 128. The slack of 2 covers rounding.
    innerGroup->alpha = 0.5f;
    MakeImage("B", &inner->gameObject(), {-300, 0}, {100, 100}, Color::White());
    Frame();
    EXPECT_NEAR(At(360, 640).r, 128, 2);
    EXPECT_NEAR(At(60, 640).r, 64, 2);
    // B now takes its own group's 0.5 alone and becomes as bright as A, while the outer group
    // itself is unchanged.
    innerGroup->ignoreParentGroups = true;
    Frame();
    EXPECT_NEAR(At(60, 640).r, 128, 2);
}

TEST_F(UiRender, ButtonTintFollowsThePress) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Btn", &canvas->gameObject(), {0, 0}, {200, 100}, Color::White());
    auto* button = img->gameObject().AddComponent<Button>();
    button->colors.highlightedColor = {0.8f, 0.8f, 1, 1};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabledColor = {1, 0, 0, 1};
    // With no fade the tint changes at once, so the next frame can be compared exactly.
    button->colors.fadeDuration = 0;
    Frame();
    EXPECT_EQ(At(360, 640), (Color32{255, 255, 255, 255}));
    Down({360, 640});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    Frame();
    // The tint multiplies the white image, so 0.5 reads as 128, and the 0.8 of the highlight below
    // as 204.
    EXPECT_EQ(At(360, 640), (Color32{128, 128, 128, 255}));
    Up({360, 640});
    Frame();
    // The pointer still rests on the button after the release, so it goes back to highlighted
    // rather than to its normal state.
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    EXPECT_EQ(At(360, 640), (Color32{204, 204, 255, 255}));
    button->interactable = false;
    Frame();
    EXPECT_EQ(At(360, 640), kRed);

    // With a fade the tint passes through the colours between.
    button->interactable = true;
    button->colors.fadeDuration = 0.5f;
    Frame();  // highlighted again, fading from red
    // Halfway through the fade, green is on its way from 0 to 204, near 102. The wide bounds below
    // just show that it is between the two ends, whatever the exact frame times.
    h.StepSeconds(0.25);
    const Color32 mid = At(360, 640);
    EXPECT_GT(mid.g, 40);
    EXPECT_LT(mid.g, 180);
    // Goes well past the end of the half second, where the tint must rest on the exact target
    // colour.
    h.StepSeconds(0.5);
    EXPECT_EQ(At(360, 640), (Color32{204, 204, 255, 255}));
}

// Lit pixels (any channel above 64) inside `area`, and in the whole screen.
struct Lit {
    // `total` minus `inside` is the number of lit pixels that spilled out of the area.
    int inside = 0, total = 0;
    double meanY = 0;
};
// Scans the whole screen and not just `area`, since text drawn outside its box is what the callers
// look for. Row 0 is at the bottom, so a larger mean y means higher up.
Lit Count(const RenderTexture& screen, RectInt area) {
    Lit l;
    double sumY = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const Color32 c = screen.GetPixel32(x, y);
            // Skips dim pixels, so the faint edges of smoothed glyphs are not counted.
            if (c.r <= 64 && c.g <= 64 && c.b <= 64) continue;
            ++l.total;
            sumY += y;
            if (area.Contains(x, y)) ++l.inside;
        }
    }
    // With nothing lit the mean stays 0 instead of dividing by zero.
    l.meanY = l.total ? sumY / l.total : 0;
    return l;
}

TEST_F(UiRender, TextDrawsInsideItsRectangleByAlignment) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Label", &canvas->gameObject(), {0, 0}, {400, 200});
    auto* text = box->gameObject().AddComponent<Text>();
    text->text = "Hello 你好";
    text->fontSize = 32;
    text->alignment = TextAnchor::UpperLeft;
    Frame();
    // The label's box in screen pixels: 400 × 200 about (360, 640) starts at (160, 540).
    const RectInt area{160, 540, 400, 200};
    const Lit upper = Count(module->screen(), area);
    // Makes sure that something was drawn. Without it the next check would also pass on a blank
    // screen, as 0 equals 0.
    EXPECT_GT(upper.total, 100);
    EXPECT_EQ(upper.inside, upper.total);
    text->alignment = TextAnchor::LowerRight;
    Frame();
    const Lit lower = Count(module->screen(), area);
    EXPECT_EQ(lower.inside, lower.total);
    // The line moves from the top of a box 200 high to its bottom, so its mean height must drop by
    // more than half of that.
    EXPECT_LT(lower.meanY, upper.meanY - 100);

    // Lines below the box are dropped when truncating, kept when overflowing.
    text->text = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight";
    text->alignment = TextAnchor::UpperLeft;
    // Eight lines at font size 32 need about 256 units or more and the box has 200, so some of
    // them cannot fit.
    text->verticalOverflow = Text::VerticalOverflow::Truncate;
    Frame();
    const Lit truncated = Count(module->screen(), area);
    EXPECT_EQ(truncated.inside, truncated.total);
    text->verticalOverflow = Text::VerticalOverflow::Overflow;
    Frame();
    const Lit overflowing = Count(module->screen(), area);
    EXPECT_GT(overflowing.total, overflowing.inside);

    // Colour tags colour their part of the text.
    text->text = "<color=#00FF00>green</color>";
    // The text's own colour is white, so letters that missed the tag's green would show up in the
    // `other` count below.
    text->color = Color::White();
    Frame();
    int green = 0, other = 0;
    for (int y = area.y; y < area.yMax(); ++y) {
        for (int x = area.x; x < area.xMax(); ++x) {
            const Color32 c = At(x, y);
            // Dim edge pixels fall into neither count. The checks need clearly green pixels and no
            // bright red channel, which white letters would have.
            if (c.g > 128 && c.r < 64 && c.b < 64)
                ++green;
            else if (c.r > 128)
                ++other;
        }
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0);
}

}  // namespace
