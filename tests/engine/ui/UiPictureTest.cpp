// What windows show besides plain graphics: a camera's render texture in a RawImage (this frame's
// picture), shapes with holes (PolygonGraphic), and a scene of both with a world sprite in a scroll
// view, drawn against its committed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageComparison.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PolygonGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIModule.h"
#include "engine/view/Camera.h"
#include "support/GoldenPicture.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kTeal{0, 128, 128, 255};

class UiPicture : public ui_test::UiFixture {};

// A camera far off in the world draws a red square into a 40 x 40 render texture; a 200 x 200 RawImage
// shows it, five screen pixels to a texel, the frame it was drawn; moving the square moves the picture.
TEST_F(UiPicture, ARawImageShowsTheRenderTextureACameraDrewThisFrame) {
    auto picture = std::make_shared<RenderTexture>(40, 40);
    picture->filterMode = FilterMode::Point;
    Object* camObj = world().CreateObject("Preview");
    camObj->transform().SetPosition({50, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 2;  // 10 texels to the world unit
    cam->backgroundColor = Color(0, 128 / 255.0f, 128 / 255.0f, 1);
    camObj->AddComponent<CameraRenderSettings>()->targetTexture = picture;
    Object* square = world().CreateObject("Square");
    square->transform().SetPosition({50, 0, 0});
    square->AddComponent<SpriteRenderer>()->sprite = Solid(kRed, 100, 100);  // one world unit

    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("View", &canvas->gameObject(), {0, 0}, {200, 200});
    r->gameObject().AddComponent<RawImage>()->texture = picture;
    Frame();
    EXPECT_EQ(At(360, 640), kRed);
    EXPECT_EQ(At(360 + 24, 640), kRed) << "10 texels wide, 50 pixels";
    EXPECT_EQ(At(360 + 26, 640), kTeal);
    EXPECT_EQ(At(360 + 99, 640 + 99), kTeal);
    EXPECT_EQ(At(360 + 101, 640), kBlack);
    square->transform().SetPosition({51, 0, 0});
    Frame();
    EXPECT_EQ(At(360, 640), kTeal) << "the square moved one world unit right, 50 pixels";
    EXPECT_EQ(At(360 + 50, 640), kRed);
}

// A frame with a concave hole: filled only between the outline and the hole, hit only there, and the
// hole follows the rectangle when it is resized.
TEST_F(UiPicture, APolygonGraphicFillsItsShapeAndIsHitOnlyThere) {
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Frame", &canvas->gameObject(), {0, 0}, {200, 200});
    auto* frame = r->gameObject().AddComponent<PolygonGraphic>();
    frame->color = Color::Blue();
    // An outline and a U-shaped hole: the hole's arms reach up to 0.8, its bottom bar spans 0.2..0.8.
    frame->contours = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                       {{0.2f, 0.2f},
                        {0.8f, 0.2f},
                        {0.8f, 0.8f},
                        {0.6f, 0.8f},
                        {0.6f, 0.4f},
                        {0.4f, 0.4f},
                        {0.4f, 0.8f},
                        {0.2f, 0.8f}}};
    struct Probe {
        Vector2 local;  // in the rectangle's normalized space
        bool filled;
    };
    const Probe probes[] = {
        {{0.1f, 0.5f}, true}, {{0.3f, 0.3f}, false}, {{0.3f, 0.7f}, false}, {{0.5f, 0.3f}, false},
        {{0.5f, 0.6f}, true}, {{0.7f, 0.7f}, false}, {{0.5f, 0.9f}, true},  {{0.9f, 0.1f}, true},
    };
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        SCOPED_TRACE(static_cast<int>(rule));
        frame->fillRule = rule;
        for (const float size : {200.0f, 300.0f}) {
            SCOPED_TRACE(size);
            r->SetSizeDelta({size, size});
            Frame();
            for (const Probe& p : probes) {
                SCOPED_TRACE(testing::Message() << p.local.x << "," << p.local.y);
                const Vector2 local{(p.local.x - 0.5f) * size, (p.local.y - 0.5f) * size};
                // Under non-zero the hole runs the same way as the outline: wound twice, filled.
                const bool filled = p.filled || rule == FillRule::NonZero;
                EXPECT_EQ(At(static_cast<int>(360 + local.x), static_cast<int>(640 + local.y)) == kBlue,
                          filled);
                EXPECT_EQ(frame->HitTest(local), filled);
            }
        }
    }
    // Running the hole the other way round cuts it under non-zero too.
    std::reverse(frame->contours[1].begin(), frame->contours[1].end());
    Frame();
    EXPECT_EQ(At(360 - 60, 640 - 60), kBlack);
    EXPECT_FALSE(frame->HitTest({-60, -60}));
    const std::vector<RaycastResult> none = [&] {
        std::vector<RaycastResult> hits;
        UIModule::Of(h.engine()).Raycast({300, 580}, hits);
        return hits;
    }();
    EXPECT_TRUE(none.empty()) << "a tap in the hole passes through";
}

const std::filesystem::path kGolden = ui_test::kUiRoot / "golden" / "UiWorldShowcase.png";
// Software drawing is exact on one machine; the slack covers font and image library versions.
constexpr ImageComparison::Tolerance kTolerance{16, 0.002};

PixelImage RenderWorldShowcase(const std::function<void(Engine&)>& change = {}) {
    testing_support::EngineHarness h(ui_test::kUiRoot);
    h.engine().AddModule(std::make_unique<RenderModule>(h.engine()));
    EXPECT_TRUE(h.engine().scenes().LoadSceneNow("UiWorldShowcase"));
    if (change) change(h.engine());
    h.Step(2);
    return h.engine().FindModule<RenderModule>()->screen().ReadPixels();
}

// The window: a camera's picture in a RawImage, a dark frame with a star-shaped hole over stripes, and
// a world sprite between two images in a scroll view that clips it.
TEST(UiWorldShowcase, MatchesItsPicture) {
    testing_support::LogCapture log;
    PixelImage actual = RenderWorldShowcase();
    EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
    EXPECT_TRUE(testing_support::MatchesGolden(actual, kGolden, kTolerance));
}

TEST(UiWorldShowcase, ChangedShowcaseDoesNotMatch) {
    PixelImage expected;
    std::string error;
    ASSERT_TRUE(ImageCodec::Load(kGolden, expected, error)) << error;
    const std::function<void(Engine&)> changes[] = {
        // What the preview camera sees.
        [](Engine& e) {
            e.world().Find("Ball")->transform().Translate({0.3f, 0, 0});
        },
        // The fill rule: non-zero with the outline turned to run as the hole does leaves no hole.
        [](Engine& e) {
            auto* frame = e.world().Find("Canvas/Window/Guide/Frame")->GetComponent<PolygonGraphic>();
            frame->fillRule = FillRule::NonZero;
            std::reverse(frame->contours[0].begin(), frame->contours[0].end());
        },
        // The sprite's place among the images: drawn last instead of between them.
        [](Engine& e) {
            e.world().Find("Canvas/Window/Scroll/Content/Crate")->transform().SetAsLastSibling();
        },
        // The scroll view's clip.
        [](Engine& e) {
            e.world().Find("Canvas/Window/Scroll")->GetComponent<RectMask2D>()->SetEnabled(false);
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        EXPECT_FALSE(ImageComparison::Compare(RenderWorldShowcase(changes[i]), expected, kTolerance).matches)
            << "change " << i;
    }
}

}  // namespace
