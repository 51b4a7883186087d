#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/DeploySettings.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelDataManager.h"
#include "level/LevelSetting.h"
#include "platform/ZephUtils.h"
#include "shell/ShellEvents.h"
#include "skins/SkinManager.h"
#include "ui/UIGameOver.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomSceneManager.h"

namespace gameover_testing {

// The shipped result window and UI root over tests/fixtures/gameover: the catalogue "GO_0".."GO_7"
// (GO_0: Money 20, skin progress 15; GO_1: skin progress 10; GO_2..GO_4: pop types RoomRandom,
// RoomVisitor, RoomUpgrade; GO_5 and GO_6: RoomMoney with the unlock area "Loft"; GO_7 plays a scene
// with a hint drawing), a villa catalogue of one visitor room "Loft", one pet, one furniture item and
// one visitor, and plain stand-ins of the windows the result leads to. The skin, room and level
// managers are created as start-up does; the ad manager listens to the scripted shell, and every
// interstitial request is past the pacing gap (the ad clock moves 100 s at each reading).
class GameOverFixture : public game_testing::GameFixture {
protected:
    rv::GameClock::TimePoint now = rv::GameClock::TimePoint(std::chrono::seconds(1700000000));
    rv::GameClock::ScopedSource clock{[this] {
        now += std::chrono::seconds(100);
        return now;
    }};
    rv::UIManager* manager = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot();
    }

    // A new run on an emptied store: for table cases that each need a fresh player.
    void Restart() {
        harness.reset();
        ResetStatics();
        Start();
        engine::PlayerPrefs::DeleteAll();
        Boot();
    }

    // Engine modules a test adds to each new run before anything is created.
    virtual void AddModules() {}

    void Boot() {
        AddModules();
        auto& db = harness->engine().assets();
        db.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/gameover");
        db.AddFallbackRoot(RV_DEFAULT_ASSETS);
        ResetStatics();
        rv::DeploySettings deploy;
        deploy.applicationId = "com.example.riddle";
        rv::DeploySettings::SetCurrent(deploy);
        rv::AdsManager::Init();

        engine::Object* app = harness->engine().world().CreateObject("ApplicationScene");
        harness->engine().world().DontDestroyOnLoad(app);
        app->AddComponent<rv::LevelDataManager>();
        app->AddComponent<rv::SkinManager>();
        app->AddComponent<rv::RoomDataManager>();
        auto prefab = engine::Prefab::Load(db, rv::UIManager::kRootAssetName);
        ASSERT_TRUE(prefab);
        engine::Object* root = engine::Prefab::Instantiate(*prefab);
        ASSERT_TRUE(root);
        manager = root->GetComponent<rv::UIManager>();
        ASSERT_TRUE(manager);
    }

    void TearDown() override {
        // A prefab or catalogue fault shows here first. The tracking client is not started and a headless
        // run has no folder for the share picture.
        for (auto type : {engine::LogType::Error, engine::LogType::Warning, engine::LogType::Exception}) {
            for (const std::string& m : log.Messages(type)) {
                const bool known = m.find("KorvathHelper is not initialised") != std::string::npos ||
                                   m.find("GameShare: no persistent data folder") != std::string::npos;
                if (!known) ADD_FAILURE() << m;
            }
        }
        harness.reset();
        ResetStatics();
        rv::DeploySettings::SetCurrent({});
    }

    static void ResetStatics() {
        rv::AdsManager::ResetForTests();
        rv::GameData::SetTestModeABType(rv::GameModeType::Mode_Default);
        rv::UIGamePlay::GameLevelStartType = rv::LevelStartType::None;
        rv::RoomSceneManager::CurrentOpenMode = rv::RoomSceneManager::EOpenMode::None;
        rv::RoomSceneManager::NextLevelConfig.reset();
        rv::RoomSceneManager::UnlockAreaKey.clear();
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
    }

    std::shared_ptr<rv::LevelConfig> Level(int index) {
        auto level = rv::LevelSetting::Instance()->GetLevelByIndex(index);
        EXPECT_TRUE(level && level->Index == index) << index;
        return level;
    }

    // Loads the level's scene as the loading screen does, with the stored level index as the HUD
    // leaves it: past the level after a first clear, else `storedIndex`.
    void LoadLevel(int index, int storedIndex) {
        rv::GameData::SetLevelIndex(storedIndex);
        rv::GameManager::SetConfigToLoadScene(Level(index), false);
        Step();
        ASSERT_TRUE(rv::GameManager::Instance()) << "level " << index;
        harness->ClearTrace();
        shell->ClearCalls();
    }

    // The result as the HUD opens it.
    rv::UIGameOver* Open(bool win, bool firstClear) {
        rv::UIGameOver* window = manager->OpenWindow<rv::UIGameOver>(
            rv::EUIName::GameOver, [&](rv::UIGameOver& w) { w.Open(win, firstClear); });
        EXPECT_TRUE(window);
        return window;
    }
    // A level's win or loss opened over its scene.
    rv::UIGameOver* Result(int index, bool win, bool firstClear, int storedIndex) {
        LoadLevel(index, storedIndex);
        return Open(win, firstClear);
    }

    void Step(int frames = 1) { harness->Step(frames); }
    void StepSeconds(double seconds) { harness->StepSeconds(seconds); }

    shell::ShellEvents& events() { return rv::ZephUtils::Events(); }
    // The native side ends a rewarded video of `key`, with the reward earned or not.
    void CloseVideo(const std::string& key, bool earned) {
        if (earned) shell->answers.unlocked.insert(key);
        events().OnGetFreeRewardVideoClose.Raise(key, earned);
    }

    // Names of the open windows, in order.
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (const auto& w : manager->List_Window) {
            if (w) names.push_back(w->gameObject().name());
        }
        return names;
    }
    bool IsOpen(const std::string& name) const {
        for (const std::string& n : OpenNames()) {
            if (n == name) return true;
        }
        return false;
    }
    // Steps up to `seconds` of game time until one of `names` is open; true when one is: the villa
    // leads on to its mode's window, or the main menu where that window is missing.
    bool StepUntilOneIsOpen(std::initializer_list<const char*> names, double seconds) {
        const double until = harness->engine().time().unscaledTime + seconds;
        while (true) {
            for (const char* name : names) {
                if (IsOpen(name)) return true;
            }
            if (harness->engine().time().unscaledTime > until) return false;
            harness->Step();
        }
    }
    // The placements of the interstitials asked of the native service.
    std::vector<std::string> Interstitials() const {
        std::vector<std::string> out;
        for (const auto& call : shell->CallsNamed("ShowInterstitial")) out.push_back(call.args.at(0));
        return out;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& e : harness->TraceEvents("sound")) out.push_back(e["key"]);
        return out;
    }
    // Presses the shown button of that name in the window, as a tap does (its wired calls run).
    static void Press(rv::UIGameOver& window, const std::string& name) {
        for (engine::Button* button : window.gameObject().GetComponentsInChildren<engine::Button>(true)) {
            if (button->gameObject().name() == name && button->gameObject().activeInHierarchy()) {
                button->Press();
                return;
            }
        }
        ADD_FAILURE() << "no shown button " << name;
    }
    std::string ActiveScene() { return harness->engine().scenes().activeSceneName(); }
};

}  // namespace gameover_testing
