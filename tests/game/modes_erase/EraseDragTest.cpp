// The erase drag played on its fixture scene: a 400 x 400 dust picture at the origin (screen x 40 to
// 680, y 320 to 960) over a photo, with a 4 x 4 box collider. A screen point (sx, sy) lies at
// ((sx - 360) * 0.625, (sy - 640) * 0.625) pixels from the picture's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/modes_erase/EraseModeFixture.h"
#include "modes/GModeEraseDrag.h"

namespace modes_erase_testing {
namespace {

using rv::GModeEraseDrag;

class EraseDragTest : public EraseModeFixture {
protected:
    void Fresh(int brush) {
        Restart();
        mode = Load<GModeEraseDrag>("EraseDrag", "Dust");
        ASSERT_NE(mode, nullptr);
        mode->m_BrushSize = brush;
        source = mode->workingTexture()->GetPixels32();
    }

    static Vector2 PicturePixels(Vector2 screen) {
        return {(screen.x - 360.0f) * 0.625f, (screen.y - 640.0f) * 0.625f};
    }

    // Pixels (as pixels from the centre) that the working texture has cleared.
    std::vector<Vector2> Cleared() const {
        std::vector<Vector2> out;
        const std::vector<engine::Color32> work = mode->workingTexture()->GetPixels32();
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (source[i].a != 0 && work[i].a == 0)
                out.push_back({static_cast<float>(static_cast<int>(i) % 400 - 200),
                               static_cast<float>(static_cast<int>(i) / 400 - 200)});
        }
        return out;
    }

    // Every cleared pixel lies in a brush disc about one of `centres` (picture pixels), and the inside of
    // every such disc is cleared.
    void ExpectDiscsAbout(const std::vector<Vector2>& centres) {
        const float r = static_cast<float>(mode->m_BrushSize);
        const std::vector<Vector2> cleared = Cleared();
        ASSERT_FALSE(cleared.empty());
        for (Vector2 p : cleared) {
            const bool inDisc = std::any_of(centres.begin(), centres.end(),
                                            [&](Vector2 c) { return (p - c).Magnitude() <= r + 1e-3f; });
            EXPECT_TRUE(inDisc) << "cleared (" << p.x << ", " << p.y << ") lies in no disc of the curve";
        }
        for (Vector2 c : centres) {
            for (Vector2 p : {c, c + Vector2{r - 1.5f, 0}, c - Vector2{r - 1.5f, 0}, c + Vector2{0, r - 1.5f},
                              c - Vector2{0, r - 1.5f}}) {
                const auto x = static_cast<int>(std::floor(p.x + 0.5f)) + 200;
                const auto y = static_cast<int>(std::floor(p.y + 0.5f)) + 200;
                EXPECT_EQ(mode->workingTexture()->GetPixel32(x, y).a, 0)
                    << "(" << p.x << ", " << p.y << ") of the disc about (" << c.x << ", " << c.y << ")";
            }
        }
        EXPECT_EQ(mode->erasedPixels(), static_cast<float>(cleared.size()));
    }

    GModeEraseDrag* mode = nullptr;
    std::vector<engine::Color32> source;
};

TEST_F(EraseDragTest, TheCurveSamplesItsStartThenTFromTwoOverNToOne) {
    struct Case {
        const char* name;
        Vector2 start, mid, end;
        int segments;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {"one segment", {5, 5}, {0, 0}, {12, 0}, 1, {{0, 0}, {12, 0}}},
        {"two segments: the end twice", {5, 5}, {0, 0}, {24, 0}, 2, {{0, 0}, {24, 0}, {24, 0}}},
        {"four segments pulled by the start",
         {0, 0},
         {40, 0},
         {40, 40},
         4,
         {{40, 0}, {20, 10}, {25, 22.5f}, {40, 40}, {40, 40}}},
        {"no segments are one", {5, 5}, {0, 0}, {12, 0}, 0, {{0, 0}, {12, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector2> got = GModeEraseDrag::Beizier(c.start, c.mid, c.end, c.segments);
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-4f) << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-4f) << i;
        }
    }
}

// A press at P = (312, 640), a jump of 60 pixels to Q = (372, 640) (five segments of 12), then one of
// 40 up to R = (372, 680) (three): the brush lands on the curve's samples only. The first curve is
// pulled by the stroke's own first point, the second by Q, the second-to-last sample of the first.
TEST_F(EraseDragTest, AStrokeAppliesTheBrushAtTheCurvesSamples) {
    ASSERT_NO_FATAL_FAILURE(Fresh(4));
    Begin(*mode);
    const Vector2 P{312, 640}, Q{372, 640}, R{372, 680};
    Play(Json::array({Raw("down", 0.1, P), Raw("move", 0.2, Q), Raw("move", 0.3, R), Raw("up", 0.4, R)}));
    Run(0.25);
    ASSERT_EQ(mode->lastCurve().size(), 6u);
    EXPECT_EQ(mode->lastCurve()[4], Q);
    Run(0.1);
    ASSERT_EQ(mode->lastCurve().size(), 4u);
    engine::Transform* handle = Find("Eraser") ? &Find("Eraser")->transform() : nullptr;
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->gameObject().activeSelf()) << "the eraser shows while the finger is down";
    EXPECT_NEAR(handle->position().x, (R.x - 360.0f) / 160.0f, 1e-4f);
    EXPECT_NEAR(handle->position().y, (R.y - 640.0f) / 160.0f, 1e-4f);
    Run(0.3);
    EXPECT_FALSE(handle->gameObject().activeSelf()) << "and hides when it lifts";

    std::vector<Vector2> centres;
    for (float t : {0.0f, 0.4f, 0.6f, 0.8f, 1.0f}) centres.push_back(PicturePixels(P + (Q - P) * (t * t)));
    for (float t : {0.0f, 2.0f / 3.0f, 1.0f}) centres.push_back(PicturePixels(Q + (R - Q) * (t * t)));
    ExpectDiscsAbout(centres);
    // One vibration a curve; the rubbing sound is not started again while it plays.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:erase"});
    EXPECT_EQ(Vibrations(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(keys.empty());
}

// A finger that strays off the picture (no collider under it) neither erases nor moves the stroke on;
// back on the picture, the stroke goes on from the last applied point.
TEST_F(EraseDragTest, OverEmptySpaceTheStrokeWaits) {
    ASSERT_NO_FATAL_FAILURE(Fresh(4));
    Begin(*mode);
    const Vector2 P{312, 640}, off{700, 640}, T{408, 640};
    Play(Json::array({Raw("down", 0.1, P), Raw("move", 0.2, off), Raw("move", 0.4, T), Raw("up", 0.5, T)}));
    Run(0.35);
    EXPECT_EQ(mode->erasedPixels(), 0.0f);
    EXPECT_TRUE(Sounds().empty());
    Run(0.5);
    // Eight segments of 12 from P to T, straight: the curve's pull is the stroke's first point.
    std::vector<Vector2> centres{PicturePixels(P)};
    for (int k = 1; k <= 8; ++k) {
        const float t = std::min(static_cast<float>(k + 1) / 8.0f, 1.0f);
        centres.push_back(PicturePixels(P + (T - P) * (t * t)));
    }
    ExpectDiscsAbout(centres);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Common:erase"});
}

// A finger that only creeps (half a pixel a frame) moves the stroke's last point along and never
// applies the brush; a press alone applies nothing either.
TEST_F(EraseDragTest, MovesOfAPixelOrLessApplyNothing) {
    ASSERT_NO_FATAL_FAILURE(Fresh(20));
    Begin(*mode);
    std::vector<Vector2> creep;
    for (int k = 0; k <= 30; ++k) creep.push_back({300.0f + static_cast<float>(k), 640.0f});
    Play(Json::array({Path(0.3, creep, 1.0)}));
    Run(1.5);
    EXPECT_EQ(mode->erasedPixels(), 0.0f);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(EraseDragTest, NothingErasesBeforeBegin) {
    ASSERT_NO_FATAL_FAILURE(Fresh(50));
    EXPECT_FALSE(mode->enabled());
    std::vector<Vector2> rub;
    for (int k = 0; k <= 10; ++k) rub.push_back({100.0f + 52.0f * static_cast<float>(k), 640.0f});
    Play(Json::array({Path(0.1, rub, 0.5)}));
    Run(1.0);
    EXPECT_EQ(mode->erasedPixels(), 0.0f);
    EXPECT_FALSE(Find("Eraser")->activeSelf());
    EXPECT_TRUE(harness->TraceEvents("mode_begin").empty());
}

// A second renderer drawing the same sprite keeps the whole picture: the erased one draws its own copy.
TEST_F(EraseDragTest, AnotherUserOfThePictureSeesItWhole) {
    ASSERT_NO_FATAL_FAILURE(Fresh(100));
    AddRendering();
    engine::Object* copy = harness->engine().world().CreateObject("DustCopy");
    copy->transform().SetPosition({0, 3, 0});
    copy->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* drawn = copy->AddComponent<engine::SpriteRenderer>();
    drawn->sprite = Find("Dust")->GetComponent<engine::SpriteRenderer>()->sprite;
    Begin(*mode);
    mode->CheckPoint({0, 0, 0});
    ASSERT_GT(mode->erasedPixels(), 30000.0f);
    harness->Step();
    // At the picture's centre: a spot of dust on the copy, the photo's key ring where the dust went.
    const engine::Color32 kept = ScreenAt({0, 3, 0});
    const engine::Color32 under = ScreenAt({0, 0, 0});
    EXPECT_GT(kept.b, 100) << int(kept.r) << "," << int(kept.g) << "," << int(kept.b);
    EXPECT_LT(under.b, 60) << int(under.r) << "," << int(under.g) << "," << int(under.b);
    EXPECT_GT(under.r, 180);
}

}  // namespace
}  // namespace modes_erase_testing
