/*
 * Checks how the GameSetting getters answer for a good, missing, broken or shipped settings asset,
 * and how GameTool keeps configuration values. The asset text is written before the first getter
 * is called, and tests that try several texts call Start() before each one so that every case
 * begins afresh. When the asset cannot be used the getters fall back to built-in defaults, and the
 * captured log shows how often that was reported. The last tests use only the preference store.
 */
#include "core/GameSetting.h"

#include <gtest/gtest.h>

#include "core/GameTool.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"

namespace rv {
namespace {

using GameSettingTest = game_testing::GameFixture;

// Enumerations are authored as numbers: language 6 reads back as Chinese and mode 2 as Mode_C.
TEST_F(GameSettingTest, ReadsTheAuthoredAsset) {
    assets.Write("Game Setting.asset.json", R"({"type": "GameSetting", "m_RelativeSpeedThredhold": 3.5,
        "m_CutScene_Opening": "CutScene", "m_TestLanguage": 6, "m_Test_ForceABMode": 2,
        "m_Test_GDPR": true})");
    EXPECT_FLOAT_EQ(GameSetting::RelativeSpeedThredhold(), 3.5f);
    EXPECT_EQ(GameSetting::CutSceneOpening(), "CutScene");
    EXPECT_EQ(GameSetting::TestLanguage(), SystemLanguage::Chinese);
    EXPECT_EQ(GameSetting::Test_ForceABMode(), GameModeType::Mode_C);
    EXPECT_TRUE(GameSetting::TestGDPR());
    EXPECT_FLOAT_EQ(GameSetting::PlugDragThredhold(), 50.0f) << "fields not authored keep their defaults";
}

TEST_F(GameSettingTest, AMissingAssetGivesTheDefaults) {
    EXPECT_FLOAT_EQ(GameSetting::RelativeSpeedThredhold(), 2.0f);
    EXPECT_FLOAT_EQ(GameSetting::CameraLerpSpeed(), 5.0f);
    EXPECT_EQ(GameSetting::TestLanguage(), SystemLanguage::English);
    // Three getters ran on the missing asset, but the failure is logged once and not once for
    // each.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Game Setting"), 1);
}

TEST_F(GameSettingTest, AMalformedAssetIsSaidOnceAndTheDefaultsRun) {
    // The last text is valid JSON with a usable field, so a reader that ignored the type would
    // return 3.5 where 2.0 is expected.
    const char* broken[] = {
        R"({"type": "GameSetting", "m_RelativeSpeedThredhold": 3.5,)",  // cut short
        R"(["GameSetting"])",                                          // not an object
        R"({"type": "LevelSetting", "m_RelativeSpeedThredhold": 3.5})",  // another type
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Start();
        log.Clear();
        assets.Write("Game Setting.asset.json", text);
        EXPECT_FLOAT_EQ(GameSetting::RelativeSpeedThredhold(), 2.0f);
        EXPECT_FLOAT_EQ(GameSetting::CameraLerpSpeed(), 5.0f);
        // Gives the asset system the chance to drop what it loaded, so the next getter could meet
        // the broken file again. The values must stay at the defaults and the warning must not be
        // repeated.
        harness->engine().assets().ReleaseUnused();
        EXPECT_FLOAT_EQ(GameSetting::RelativeSpeedThredhold(), 2.0f);
        EXPECT_EQ(log.Count(engine::LogType::Warning, "could not be read: the game runs on the default settings"),
                  1);
        const auto errors = log.Messages(engine::LogType::Error);
        // Up to two errors are allowed, as long as the second says something other than the first.
        EXPECT_LE(errors.size(), 2u) << "what is wrong with the file, said once";
        for (std::size_t i = 1; i < errors.size(); ++i) EXPECT_NE(errors[i], errors[0]);
    }
}

TEST_F(GameSettingTest, TheShippedAssetHoldsTheDefaultsAndLoadsCleanly) {
    // Replaces the fixture's harness with one that runs on the shipped asset folder.
    harness = std::make_unique<testing_support::EngineHarness>(RV_DEFAULT_ASSETS);
    log.Clear();
    auto s = GameSetting::Instance();
    // A default-constructed object supplies the built-in values, so a default changed in the code
    // but not in the asset, or the other way round, fails below.
    const GameSetting defaults;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    EXPECT_EQ(s->m_RelativeSpeedThredhold, defaults.m_RelativeSpeedThredhold);
    EXPECT_EQ(s->m_PlugDragThredhold, defaults.m_PlugDragThredhold);
    EXPECT_EQ(s->m_PlugDragLength, defaults.m_PlugDragLength);
    EXPECT_EQ(s->m_PlugMoveDuration, defaults.m_PlugMoveDuration);
    EXPECT_EQ(s->m_PlugMoveDistance, defaults.m_PlugMoveDistance);
    EXPECT_EQ(s->m_PlayerMoveForce, defaults.m_PlayerMoveForce);
    EXPECT_EQ(s->m_PlayerMaxSpeed, defaults.m_PlayerMaxSpeed);
    EXPECT_EQ(s->m_PlayerJumpForce, defaults.m_PlayerJumpForce);
    EXPECT_EQ(s->m_PlayerMoveThredhold, defaults.m_PlayerMoveThredhold);
    EXPECT_EQ(s->m_PlayerFallThredhold, defaults.m_PlayerFallThredhold);
    EXPECT_EQ(s->m_FallHitEnergyThredhold, defaults.m_FallHitEnergyThredhold);
    EXPECT_EQ(s->m_CameraLerpSpeed, defaults.m_CameraLerpSpeed);
    EXPECT_EQ(s->m_TestLanguage, SystemLanguage::English);
    EXPECT_EQ(s->m_Test_ForceABMode, GameModeType::Mode_Default);
    // The switches are joined with "or", so a single one left on in the shipped asset fails the
    // test.
    EXPECT_FALSE(s->m_Test_GDPR || s->m_Test_FPS || s->m_Test_ShowGMTools || s->m_Test_IphoneXUI ||
                 s->m_Test_EngineLog || s->m_Test_FakeSubscription || s->m_Test_UIManagerNotLoad);
}

// Both switches are authored as true, so false can only come from getters that do not follow the
// asset.
TEST_F(GameSettingTest, DeveloperSwitchesStayOffWhateverTheAssetSays) {
    assets.Write("Game Setting.asset.json",
                 R"({"type": "GameSetting", "m_Test_FPS": true, "m_Test_ShowGMTools": true})");
    EXPECT_FALSE(GameSetting::ShowFPS());
    EXPECT_FALSE(GameSetting::Test_ShowGMTools());
}

TEST_F(GameSettingTest, EditionComesFromTheNativeServiceNotTheAsset) {
    struct Case {
        int authored;
        bool audit;
        PlatformVersion expected;
    };
    // The authored number runs from 0 to 3 while the result follows the audit flag alone: 0 gives
    // ChineseAndroid without the flag and ChineseAudit with it.
    const Case cases[] = {{0, false, PlatformVersion::ChineseAndroid},
                          {1, false, PlatformVersion::ChineseAndroid},
                          {0, true, PlatformVersion::ChineseAudit},
                          {2, true, PlatformVersion::ChineseAudit},
                          {3, false, PlatformVersion::ChineseAndroid}};
    for (const Case& c : cases) {
        Start();
        assets.Write("Game Setting.asset.json",
                     R"({"type": "GameSetting", "m_PlatformVersion": )" + std::to_string(c.authored) + "}");
        // Set after Start and before the getter asks for the edition.
        shell->answers.auditPackage = c.audit;
        EXPECT_EQ(GameSetting::AppPlatform(), c.expected) << c.authored << " " << c.audit;
    }
}

// The type of the argument decides the stored type: text, int or float. The reopen makes the
// checks read what reached the disk.
TEST_F(GameSettingTest, GameToolStoresEachKindUnderItsName) {
    GameTool::SetConfig("AuthenticationSuccessDate", "2024-6-7 10:00:00");
    GameTool::SetConfig("IsGetReward", 1);
    GameTool::SetConfig("Volume", 0.25f);
    ReopenStore();
    EXPECT_EQ(Stored("AuthenticationSuccessDate")->type, engine::PrefType::String);
    EXPECT_EQ(Stored("IsGetReward")->type, engine::PrefType::Int);
    EXPECT_EQ(Stored("Volume")->type, engine::PrefType::Float);
    // The fallbacks passed here differ from the stored values, so a lookup that missed its key
    // would show.
    EXPECT_EQ(GameTool::GetConfig("AuthenticationSuccessDate", ""), "2024-6-7 10:00:00");
    EXPECT_EQ(GameTool::GetConfig_Int("IsGetReward", 0), 1);
    EXPECT_FLOAT_EQ(GameTool::GetConfig_Float("Volume", 1.0f), 0.25f);
}

TEST_F(GameSettingTest, GameToolGivesTheDefaultForKeysNeverWritten) {
    EXPECT_EQ(GameTool::GetConfig_Int("never", 42), 42);
    EXPECT_FLOAT_EQ(GameTool::GetConfig_Float("never", 1.5f), 1.5f);
    EXPECT_EQ(GameTool::GetConfig("never", "fallback"), "fallback");
    // Asking with a fallback must not store the fallback, or a later call with another one would
    // get the old answer.
    EXPECT_TRUE(store().Entries().empty());
}

}  // namespace
}  // namespace rv
