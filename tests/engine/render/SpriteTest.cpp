// Sprites as assets: pivots, borders, pixels per unit and atlas regions from <picture>.sprite.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Loads sprites by name through a fresh AssetDatabase in each test, from the shared fixtures or
// from a temporary directory, and compares their geometry with known values. Names after '#' pick
// a region of an atlas picture. LogCounter listens to the Logger during failing loads, so it has
// to exist before the load whose messages it counts.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";

// Counts log lines that contain `text` while alive.
class LogCounter {
public:
    // The handler captures this, so the counter must stay at its address until the destructor
    // disconnects it.
    explicit LogCounter(std::string text) : text_(std::move(text)) {
        id_ = Logger::Instance().messageReceived.Connect(
            [this](const std::string& m, const std::string&, LogType) {
                // Adds 0 or 1 per message, so a line holding the text twice counts once.
                count_ += m.find(text_) != std::string::npos;
            });
    }
    ~LogCounter() { Logger::Instance().messageReceived.Disconnect(id_); }
    int count() const { return count_; }

private:
    std::string text_;
    Signal<const std::string&, const std::string&, LogType>::Id id_;
    int count_ = 0;
};

TEST(Sprite, WholePictureAndSettings) {
    AssetDatabase db(kRoot);
    auto badge = Sprite::Load(db, "Texture/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->rect(), (Rect{0, 0, 64, 64}));
    EXPECT_EQ(badge->pivot(), (Vector2{0.5f, 0.5f}));
    // 64 pixels at 100 pixels per unit make 0.64 units.
    EXPECT_FLOAT_EQ(badge->size().x, 0.64f);
    auto panel = Sprite::Load(db, "Texture/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->border().left, 32);
    EXPECT_FLOAT_EQ(panel->uvBorder().top, 32.0f / 96.0f);
    // Compares pointers: the second load must return the same object.
    EXPECT_EQ(Sprite::Load(db, "Texture/Panel"), panel) << "cached";
}

TEST(Sprite, AtlasRegions) {
    AssetDatabase db(kRoot);
    auto star = Sprite::Load(db, "Texture/Atlas#star");
    auto heart = Sprite::Load(db, "Texture/Atlas#heart");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(star->texture(), heart->texture()) << "regions share the picture";
    EXPECT_EQ(star->rect(), (Rect{0, 0, 128, 128}));
    EXPECT_EQ(heart->rect(), (Rect{128, 0, 128, 128}));
    EXPECT_EQ(heart->pivot(), (Vector2{0.5f, 0.0f})) << "a region's own pivot";
    EXPECT_EQ(star->pivot(), (Vector2{0.5f, 0.5f}));
    // The uv is the rect divided by the picture size: x 128 of 256 gives 0.5, and the full height
    // gives 1.
    EXPECT_EQ(heart->uv(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(heart->name(), "Texture/Atlas#heart");

    LogCounter log("Texture/Atlas#nothing");
    EXPECT_EQ(Sprite::Load(db, "Texture/Atlas#nothing"), nullptr);
    EXPECT_EQ(Sprite::Load(db, "Texture/Atlas#nothing"), nullptr);
    EXPECT_EQ(log.count(), 1);
}

TEST(Sprite, BadSettingsAreReportedAndDefaultsKept) {
    testing_support::TempDir dir;
    // A 2 x 2 PNG copied from the fixtures under a new name.
    std::filesystem::copy_file(kRoot / "Texture/Quadrants.png", dir.path() / "Pic.png");
    // Three settings are bad: a pivot with one number, a negative scale and a region of 99 x 99
    // pixels. Region "ok" ends at 8 + 8 = 16, exactly the picture's width.
    dir.Write("Pic.sprite.json", R"({"pivot": [0.1], "pixelsPerUnit": -4, "border": [1, 2, 3, 4],
                                      "regions": {"big": [0, 0, 99, 99], "ok": [8, 8, 8, 8]}})");
    AssetDatabase db(dir.path());
    LogCounter log("Pic.sprite.json");
    auto s = Sprite::Load(db, "Pic");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_FLOAT_EQ(s->border().top, 4) << "good members still apply";
    EXPECT_EQ(Sprite::Load(db, "Pic#big"), nullptr) << "a region leaving the picture";
    auto ok = Sprite::Load(db, "Pic#ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->rect(), (Rect{8, 8, 8, 8}));
    // At least one line for each of the three bad settings; more are allowed.
    EXPECT_GE(log.count(), 3);
}

TEST(Sprite, MissingPictureIsLoggedOnce) {
    AssetDatabase db(kRoot);
    // Sprite and texture loads share this message, so six failing loads leave one line.
    LogCounter log("missing asset 'Texture/Nope' (Texture)");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sprite::Load(db, "Texture/Nope"), nullptr);
        EXPECT_EQ(Texture2D::Load(db, "Texture/Nope"), nullptr);
    }
    EXPECT_EQ(log.count(), 1);
}

}  // namespace
