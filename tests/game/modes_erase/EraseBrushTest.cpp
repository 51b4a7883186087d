// The brush and the count of the erase modes, on pictures made in code: which pixels one application
// clears, what counts, and where the erasing ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/PersistentCall.h"
#include "game/modes_erase/EraseModeFixture.h"
#include "modes/GModeEraseDrag.h"

namespace modes_erase_testing {

// Counts the calls an erase mode's end event makes to it.
class EraseEndListener : public engine::Component {
    RV_COMPONENT(EraseEndListener, engine::Component)
public:
    int heard = 0;
    void Heard() { ++heard; }
};

RV_REGISTER_TYPE(EraseEndListener)

void EraseEndListener::Describe(engine::TypeBuilder<EraseEndListener>& b) {
    b.Method("Heard", &EraseEndListener::Heard);
}

namespace {

using engine::Color32;

constexpr Color32 kPaint{200, 100, 50, 255};

// A picture of w x h pixels (100 to the world unit, pivot in the centre) on an object at the origin,
// erased by an erase drag whose brush is `brush` pixels.
struct Picture {
    engine::Object* object = nullptr;
    rv::GModeEraseDrag* mode = nullptr;
    std::shared_ptr<engine::Texture2D> source;
    std::vector<Color32> original;
};

class EraseBrushTest : public EraseModeFixture {
protected:
    Picture Make(int w, int h, const std::function<Color32(int, int)>& pixel, int brush) {
        engine::PixelImage image;
        image.width = w;
        image.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.pixels.push_back(pixel(x, y));
        Picture p;
        p.original = image.pixels;
        p.source = std::make_shared<engine::Texture2D>(std::move(image));
        p.object = harness->engine().world().CreateObject("Picture");
        p.object->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(p.source);
        p.object->AddComponent<engine::BoxCollider2D>()->SetSize(
            {static_cast<float>(w) / 100.0f, static_cast<float>(h) / 100.0f});
        p.mode = p.object->AddComponent<rv::GModeEraseDrag>();
        p.mode->m_BrushSize = brush;
        return p;
    }

    // Pixels (x, y) that the working texture has cleared where the source was not transparent.
    struct Pixel {
        int x, y;
    };
    static std::vector<Pixel> Erased(const Picture& p) {
        std::vector<Pixel> out;
        const std::vector<Color32> work = p.mode->workingTexture()->GetPixels32();
        const int w = p.source->width();
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (p.original[i].a != 0 && work[i].a == 0)
                out.push_back({static_cast<int>(i) % w, static_cast<int>(i) / w});
        }
        return out;
    }
    // Whether the working texture differs from the source anywhere but in the alpha of erased pixels.
    static bool OnlyAlphaCleared(const Picture& p) {
        const std::vector<Color32> work = p.mode->workingTexture()->GetPixels32();
        for (std::size_t i = 0; i < work.size(); ++i) {
            const Color32 s = p.original[i], c = work[i];
            if (c.r != s.r || c.g != s.g || c.b != s.b || (c.a != s.a && c.a != 0)) return false;
        }
        return true;
    }
};

// Left half transparent, right half painted.
Color32 HalfPainted(int x, int /*y*/) {
    return x < 50 ? Color32{10, 20, 30, 0} : kPaint;
}

// Each case applies the brush (radius 10) at one world point of a 100 x 100 picture whose left half is
// transparent; the pixels cleared are those of the disc about the point's place in the picture's own
// grid (pixels from the centre, x = i + 50), within the picture, painted in the source.
TEST_F(EraseBrushTest, OneApplicationClearsTheDiscInThePicturesOwnGrid) {
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 position, euler, scale;
        bool flipX;
        float a, b;  // where the disc lies in the picture, in pixels from its centre
    };
    const Case cases[] = {
        {"inside the painted half", {0.25f, 0.1f, 0}, {}, {}, {1, 1, 1}, false, 25, 10},
        {"across the transparent half", {0.02f, -0.2f, 0}, {}, {}, {1, 1, 1}, false, 2, -20},
        {"at a corner: the part inside", {0.49f, -0.49f, 0}, {}, {}, {1, 1, 1}, false, 49, -49},
        {"moved, turned a quarter and doubled",
         {1.0f, 0.5f, 0},
         {1, 0, 0},
         {0, 0, 90},
         {2, 2, 1},
         false,
         25,
         0},
        {"mirrored", {-0.25f, 0.1f, 0}, {}, {}, {1, 1, 1}, true, 25, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Picture p = Make(100, 100, HalfPainted, 10);
        p.object->transform().SetPosition(c.position);
        p.object->transform().SetRotation(engine::Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        p.object->transform().SetLocalScale(c.scale);
        p.object->GetComponent<engine::SpriteRenderer>()->flipX = c.flipX;
        ASSERT_FLOAT_EQ(p.mode->erasablePixels(), 5000.0f);

        p.mode->CheckPoint(c.world);
        const std::vector<Pixel> erased = Erased(p);
        ASSERT_FALSE(erased.empty());
        EXPECT_EQ(p.mode->erasedPixels(), static_cast<float>(erased.size()));
        EXPECT_NEAR(p.mode->erasedRate(), static_cast<float>(erased.size()) / 50.0f, 0.005f);
        for (const Pixel& px : erased) {
            const float di = static_cast<float>(px.x - 50) - c.a, dj = static_cast<float>(px.y - 50) - c.b;
            EXPECT_LE(di * di + dj * dj, 100.0f) << px.x << "," << px.y;
        }
        // The disc's inside is cleared wherever the source was painted.
        for (int y = 0; y < 100; ++y)
            for (int x = 50; x < 100; ++x) {
                const float di = static_cast<float>(x - 50) - c.a, dj = static_cast<float>(y - 50) - c.b;
                if (di * di + dj * dj > 81.0f) continue;
                EXPECT_EQ(p.mode->workingTexture()->GetPixel32(x, y).a, 0) << x << "," << y;
            }
        EXPECT_TRUE(OnlyAlphaCleared(p));

        // The same spot again: nothing more to clear, nothing more counted.
        const float count = p.mode->erasedPixels();
        p.mode->CheckPoint(c.world);
        EXPECT_EQ(p.mode->erasedPixels(), count);
        EXPECT_EQ(Erased(p).size(), erased.size());
    }
}

TEST_F(EraseBrushTest, APointOutsideThePictureChangesNothing) {
    Picture p = Make(
        100, 100, [](int, int) { return kPaint; }, 10);
    // The rectangle is open: a point on its edge is outside.
    for (Vector3 world : {Vector3{0.5f, 0, 0}, Vector3{-0.5f, 0, 0}, Vector3{0, 0.5f, 0},
                          Vector3{0.3f, -0.6f, 0}, Vector3{3, 3, 0}}) {
        p.mode->CheckPoint(world);
        EXPECT_EQ(p.mode->erasedPixels(), 0.0f) << world.x << "," << world.y;
    }
    EXPECT_EQ(p.mode->workingTexture()->GetPixels32(), p.original);
    EXPECT_FALSE(p.object->GetComponent<engine::SpriteRenderer>()->HasPropertyBlock())
        << "the renderer keeps its own texture until something is erased";
}

// However much is erased, the source texture is only read: every other user of the picture sees it
// whole, and the erased renderer draws from its own copy.
TEST_F(EraseBrushTest, TheSourceTextureIsNeverWritten) {
    Picture p = Make(100, 100, HalfPainted, 30);
    for (float x = -0.45f; x < 0.5f; x += 0.1f)
        for (float y = -0.45f; y < 0.5f; y += 0.1f) p.mode->CheckPoint({x, y, 0});
    ASSERT_GT(p.mode->erasedPixels(), 2500.0f);
    EXPECT_EQ(p.source->GetPixels32(), p.original);
    EXPECT_FALSE(p.source->hasPendingChanges());
    const Color32* shown = p.source->samplePixels();
    EXPECT_EQ(std::vector<Color32>(shown, shown + p.original.size()), p.original);

    engine::MaterialPropertyBlock block;
    p.object->GetComponent<engine::SpriteRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), p.mode->workingTexture());
    EXPECT_NE(p.mode->workingTexture(), p.source);
}

// Without a sprite renderer the mode erases its sprite mask's picture: erased pixels stop masking.
// A brush far wider than the picture clears all of it.
TEST_F(EraseBrushTest, ASpriteMaskIsErasedLikeAPicture) {
    engine::PixelImage image;
    image.width = 60;
    image.height = 40;
    image.pixels.assign(60 * 40, kPaint);
    const auto source = std::make_shared<engine::Texture2D>(std::move(image));
    engine::Object* o = harness->engine().world().CreateObject("Mask");
    o->AddComponent<engine::SpriteMask>()->sprite = engine::Sprite::Create(source);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.4f});
    auto* mode = o->AddComponent<rv::GModeEraseDrag>();
    mode->m_BrushSize = 2147483647;
    mode->CheckPoint({0.1f, 0.1f, 0});
    EXPECT_EQ(mode->erasedPixels(), 2400.0f);
    engine::MaterialPropertyBlock block;
    o->GetComponent<engine::SpriteMask>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), mode->workingTexture());
    for (Color32 c : mode->workingTexture()->GetPixels32()) ASSERT_EQ(c.a, 0);
    for (Color32 c : source->GetPixels32()) ASSERT_EQ(c, kPaint);
}

// A 100 x 100 painted picture swept row by row with a brush of 10: exactly one application takes the
// rounded rate from below 90 to 90 or more; it ends the mode there, and nothing after it erases.
TEST_F(EraseBrushTest, TheErasingEndsAtTheApplicationThatReachesTheRate) {
    Picture p = Make(
        100, 100, [](int, int) { return kPaint; }, 10);
    engine::Object* listener = harness->engine().world().CreateObject("Listener");
    auto* heard = listener->AddComponent<EraseEndListener>();
    engine::PersistentCall call;
    call.target = listener;
    call.method = "Heard";
    p.mode->OnEraserEndEvent.push_back(call);
    Begin(*p.mode);

    int crossings = 0;
    float countAtEnd = -1;
    for (float y = -0.45f; y < 0.5f; y += 0.1f)
        for (float x = -0.45f; x < 0.5f; x += 0.05f) {
            const float before = p.mode->erasedRate();
            const bool ended = p.mode->erasingEnded();
            p.mode->CheckPoint({x, y, 0});
            if (ended) {
                EXPECT_EQ(p.mode->erasedRate(), before) << "no erasing after the end";
                continue;
            }
            if (p.mode->erasingEnded()) {
                ++crossings;
                EXPECT_LT(before, 90.0f);
                EXPECT_GE(p.mode->erasedRate(), 90.0f);
                countAtEnd = p.mode->erasedPixels();
                EXPECT_EQ(keys, std::vector<std::string>{""}) << "ended by the application itself";
                EXPECT_FALSE(p.object->activeSelf()) << "the rest of the picture went at once";
            } else {
                EXPECT_LT(p.mode->erasedRate(), 90.0f);
            }
        }
    EXPECT_EQ(crossings, 1);
    EXPECT_EQ(p.mode->erasedPixels(), countAtEnd);
    EXPECT_EQ(static_cast<float>(Erased(p).size()), countAtEnd);
    EXPECT_EQ(keys, std::vector<std::string>{""});
    EXPECT_FALSE(p.mode->enabled());
    EXPECT_EQ(heard->heard, 1);
    EXPECT_EQ(Vibrations(), std::vector<int>{2});
    ASSERT_EQ(harness->TraceEvents("mode_end").size(), 1u);
}

// 25000 painted pixels: K of them in the middle, under one wide brush application, the others in two
// corners out of its reach. The share is rounded to two decimals (halves to even) before it is
// compared, so 89.996 per cent ends the erasing and 89.992 does not.
TEST_F(EraseBrushTest, TheRateIsRoundedToTwoDecimalsBeforeItIsCompared) {
    struct Case {
        int inMiddle;
        float rate;
        bool ends;
    };
    const Case cases[] = {{22498, 89.99f, false}, {22499, 90.0f, true}, {22500, 90.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inMiddle);
        Restart();
        int middle = 0, corners = 0;
        auto pixel = [&](int x, int y) {
            const int dx = x - 200, dy = y - 200;
            if (dx * dx + dy * dy <= 100 * 100 && middle < c.inMiddle) {
                ++middle;
                return kPaint;
            }
            if (y < 50 && (x < 50 || x >= 350) && corners < 25000 - c.inMiddle) {
                ++corners;
                return kPaint;
            }
            return Color32{};
        };
        Picture p = Make(400, 400, pixel, 150);
        ASSERT_EQ(middle, c.inMiddle);
        ASSERT_FLOAT_EQ(p.mode->erasablePixels(), 25000.0f);
        Begin(*p.mode);
        p.mode->CheckPoint({0, 0, 0});
        EXPECT_EQ(p.mode->erasedPixels(), static_cast<float>(c.inMiddle));
        EXPECT_FLOAT_EQ(p.mode->erasedRate(), c.rate);
        EXPECT_EQ(p.mode->erasingEnded(), c.ends);
        EXPECT_EQ(keys.size(), c.ends ? 1u : 0u);
    }
}

}  // namespace
}  // namespace modes_erase_testing
