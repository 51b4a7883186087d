// The two fixture levels (not in the catalogue) played from their scene load by their scripts
// (tests/fixtures/modes_erase/Input/*.win.json), drawn headless. Each level's one stage waits on its
// erase mode and is won by the mode's empty key. Pictures of the key moments go to $RV_ERASE_SHOTS when
// it is set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/modes_erase/EraseModeFixture.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "modes/GModeEraseDrag.h"
#include "modes/GModeEraseRoll.h"

namespace modes_erase_testing {
namespace {

class EraseLevelTest : public EraseModeFixture {
protected:
    void SetUp() override {
        EraseModeFixture::SetUp();
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
    }

    // Loads the level by its entry as the loading window does, starts it as the HUD does, and plays
    // its script from the scene's load.
    void PlayLevel(const std::string& level) {
        std::string error;
        auto input = engine::ScriptedInput::FromFile(
            std::string(RV_TEST_FIXTURES) + "/modes_erase/Input/" + level + ".win.json", error);
        ASSERT_TRUE(input) << error;
        input->Attach(harness->engine());
        harness->engine().AddInputSource(std::move(input));
        AddRendering();
        auto config = rv::LevelConfig::Load(harness->engine().assets(), "Level/" + level);
        ASSERT_TRUE(config);
        rv::GameManager::SetConfigToLoadScene(config, false);
        harness->Step();
        ASSERT_EQ(harness->engine().scenes().activeSceneName(), level);
        manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->OnGameOver.Connect([this](bool win) { wins.push_back(win); });
        manager->GameStart();
    }

    // The mode's one begin and end, with the empty key; the stage won.
    void ExpectWonByTheEmptyKey(const std::string& mode, const std::string& object) {
        auto begins = harness->TraceEvents("mode_begin");
        auto ends = harness->TraceEvents("mode_end");
        ASSERT_EQ(begins.size(), 1u);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["mode"], mode);
        EXPECT_EQ(ends[0]["object"], object);
        EXPECT_EQ(ends[0]["key"], "");
        EXPECT_EQ(wins, std::vector<bool>{true});
        auto overs = harness->TraceEvents("stage_over");
        ASSERT_EQ(overs.size(), 1u);
        EXPECT_EQ(overs[0]["win"], true);
        EXPECT_EQ(overs[0]["isEnd"], true);
    }

    // Pixels painted in `source` whose alpha the working texture has changed.
    static int Changed(const rv::GModeEraseBase& mode, const std::vector<engine::Color32>& source) {
        const std::vector<engine::Color32> work = mode.workingTexture()->GetPixels32();
        int n = 0;
        for (std::size_t i = 0; i < work.size(); ++i) n += source[i].a != 0 && work[i].a != source[i].a;
        return n;
    }

    rv::GameManager* manager = nullptr;
    std::vector<bool> wins;
};

// Rubbed row by row, the dust goes at the brush application that brings it to 90 per cent: the photo
// under it shows, the level is won. The script rubs on for two seconds after that, to no effect; at
// every frame the count is exactly the pixels cleared, however often the rows overlap.
TEST_F(EraseLevelTest, TheDustIsRubbedAwayAndTheLevelWon) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel("EraseDrag"));
    auto* dust = Find("Dust")->GetComponent<rv::GModeEraseDrag>();
    ASSERT_NE(dust, nullptr);
    const std::vector<engine::Color32> source = dust->workingTexture()->GetPixels32();
    bool half = false;
    std::optional<double> endedAt;
    float countAtEnd = 0;
    Run(8.0, [&] {
        if (!endedAt && !dust->erasingEnded()) {
            EXPECT_EQ(static_cast<float>(Changed(*dust, source)), dust->erasedPixels());
            EXPECT_LT(dust->erasedRate(), 90.0f);
        }
        if (!half && dust->erasedRate() >= 45.0f) {
            half = true;
            EXPECT_TRUE(Find("Dust")->activeSelf());
            Save("EraseDrag-half");
        }
        if (!endedAt && dust->erasingEnded()) {
            endedAt = Now();
            countAtEnd = dust->erasedPixels();
            // The share one more application can add is small: the end came at the crossing.
            EXPECT_GE(dust->erasedRate(), 90.0f);
            EXPECT_LT(dust->erasedRate(), 92.0f);
        }
    });
    ASSERT_TRUE(half);
    ASSERT_TRUE(endedAt);
    EXPECT_LT(*endedAt, 6.0) << "the script rubs on after the end";
    Save("EraseDrag-done");
    EXPECT_EQ(dust->erasedPixels(), countAtEnd);
    EXPECT_FALSE(Find("Dust")->activeSelf());
    EXPECT_FALSE(Find("Eraser")->activeSelf());
    ExpectWonByTheEmptyKey("GModeEraseDrag", "Dust");
    // The photo's ring, where the dust lay, shows.
    const engine::Color32 ring = ScreenAt({-0.6f - 0.62f, 0, 0});
    EXPECT_GT(ring.r, 180);
    EXPECT_LT(ring.b, 80);
}

// The jar turned twice by a finger circling it: the balls bring the hidden star out where they pass;
// at 90 per cent the whole picture shows and the level is won.
TEST_F(EraseLevelTest, TheBallsBringTheHiddenPictureOutAndTheLevelIsWon) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel("EraseRoll"));
    auto* jar = Find("Jar")->GetComponent<rv::GModeEraseRoll>();
    ASSERT_NE(jar, nullptr);
    const std::shared_ptr<engine::Texture2D> source = std::dynamic_pointer_cast<engine::Texture2D>(
        Find("Jar")->GetComponent<engine::SpriteRenderer>()->sprite->texture());
    ASSERT_TRUE(source);
    const std::vector<engine::Color32> original = source->GetPixels32();
    bool half = false;
    std::optional<double> endedAt;
    Run(13.0, [&] {
        if (!endedAt && !jar->erasingEnded()) {
            // Shown pixels are brought out with their source alpha, once each.
            const std::vector<engine::Color32> work = jar->workingTexture()->GetPixels32();
            int shown = 0;
            for (std::size_t i = 0; i < work.size(); ++i) {
                if (work[i].a == 0) continue;
                ++shown;
                EXPECT_EQ(work[i], original[i]);
            }
            EXPECT_EQ(static_cast<float>(shown), jar->erasedPixels());
        }
        if (!half && jar->erasedRate() >= 45.0f) {
            half = true;
            Save("EraseRoll-half");
        }
        if (!endedAt && jar->erasingEnded()) endedAt = Now();
    });
    ASSERT_TRUE(half);
    ASSERT_TRUE(endedAt);
    Save("EraseRoll-revealed");
    EXPECT_GE(jar->erasedRate(), 90.0f);
    EXPECT_EQ(jar->workingTexture()->GetPixels32(), original) << "the whole picture shows";
    EXPECT_EQ(source->GetPixels32(), original);
    EXPECT_TRUE(Find("Jar")->activeSelf()) << "a brought-out picture stays";
    ExpectWonByTheEmptyKey("GModeEraseRoll", "Jar");
    EXPECT_EQ(Vibrations().back(), 2);
    // The star's centre.
    const engine::Color32 star = ScreenAt(Find("Jar")->transform().TransformPoint({0, 0, 0}));
    EXPECT_GT(star.r, 180);
    EXPECT_LT(star.b, 100);
}

}  // namespace
}  // namespace modes_erase_testing
