#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/SystemLanguage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameTestFixture.h"
#include "game/hud/HudTapMode.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelDataManager.h"
#include "localization/SettingAsset.h"
#include "platform/ZephUtils.h"
#include "shell/DesktopAnalyticsSdk.h"
#include "shell/DesktopAttributionSdk.h"
#include "shell/SdkModule.h"
#include "skins/SkinManager.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIGameOver.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UISkinUnlock.h"

namespace hud_testing {

using engine::Json;

// One catalogue level of the fixture: its mechanic and the skin it awards.
struct FixtureLevel {
    int mode = 1;
    std::string skin;  // a SkinConfig asset name, or empty
    std::string scene = "HudLevel";
};

// A game run with the UI root, the per-run skin and level-statistics components, the ad manager on the
// scripted shell and an initialised analytics SDK on an overseas channel (so the forwarder's events
// can be read), over a catalogue of fixture levels whose three stages are each won or lost by one tap.
class HudFixture : public game_testing::GameFixture {
protected:
    shell::DesktopAnalyticsSdk* analytics = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        ResetStatics();
        engine::AssetDatabase& db = harness->engine().assets();
        db.AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/hud");
        db.AddFallbackRoot(RV_DEFAULT_ASSETS);

        shell->answers.channel = "GOOGLE_PLAY";
        auto sdk = std::make_unique<shell::DesktopAnalyticsSdk>(true);
        analytics = sdk.get();
        shell::SdkModule::Install(harness->engine(), std::move(sdk),
                                  std::make_unique<shell::DesktopAttributionSdk>());
        analytics->Init({});
        harness->Step();
        rv::AdsManager::Init();
        rv::AdsManager::InterstitialGapTime = 0;

        engine::World& world = harness->engine().world();
        engine::Object* app = world.CreateObject("PerRun");
        world.DontDestroyOnLoad(app);
        app->AddComponent<rv::SkinManager>();
        app->AddComponent<rv::LevelDataManager>();
        auto root = engine::Prefab::Load(db, rv::UIManager::kRootAssetName);
        ASSERT_TRUE(root);
        ASSERT_TRUE(engine::Prefab::Instantiate(*root));
        ASSERT_NE(rv::UIManager::Instance(), nullptr);
        WriteLevels({{1, "", "HudLevel"}, {5, "", "HudLevel"}, {13, "", "HudLevel"}});
    }

    // A new run on an empty data folder: nothing stored by an earlier case is left.
    void Fresh() {
        ResetStatics();
        harness.reset();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(data.path(), ec))
            std::filesystem::remove_all(entry.path(), ec);
        SetUp();
    }

    void TearDown() override {
        ResetStatics();
        GameFixture::TearDown();
    }

    static void ResetStatics() {
        rv::UIGamePlay::GameLevelStartType = rv::LevelStartType::None;
        rv::UIGamePlay::lastStartType = rv::LevelStartType::None;
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
        rv::AdsManager::ResetForTests();
        rv::SocialEventHelper::ResetRunState();
        rv::GameData::SetTestModeABType(rv::GameModeType::Mode_Default);
    }

    // The domestic catalogue (the default edition's) with these levels in one chapter.
    void WriteLevels(const std::vector<FixtureLevel>& levels) {
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {static_cast<int>(levels.size())});
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Json level = {{"type", "LevelConfig"},
                          {"Index", i},
                          {"ChapterIndex", 0},
                          {"Mode", levels[i].mode},
                          {"ForceSceneName", levels[i].scene}};
            if (!levels[i].skin.empty()) level["LevelSkin"] = levels[i].skin;
            assets.Write("Level/L0_" + std::to_string(i) + ".asset.json", level.dump());
        }
    }

    std::shared_ptr<rv::LevelConfig> Level(int index) {
        return rv::LevelConfig::Load(harness->engine().assets(), "Level/L0_" + std::to_string(index));
    }

    // Loads a catalogue level as the loading screen does, with the given start kind, through the HUD's
    // first frame.
    void Play(int index, rv::LevelStartType start = rv::LevelStartType::MainStart) {
        auto level = Level(index);
        ASSERT_TRUE(level);
        rv::UIGamePlay::GameLevelStartType = start;
        rv::GameManager::SetConfigToLoadScene(level, false);
        harness->Step(3);
        ASSERT_NE(Hud(), nullptr) << "the window manager opened the HUD";
    }

    rv::UIGamePlay* Hud() { return rv::UIGamePlay::Instance(); }
    rv::GameManager* Manager() { return rv::GameManager::Instance(); }
    template <class T = rv::UIWindowBase>
    T* Open(rv::EUIName name) {
        return rv::UIManager::Instance()->GetOpenWindow<T>(name);
    }

    // A scripted tap on an object (scene or UI) by name, played out.
    void Tap(const std::string& object) {
        std::optional<std::string> scene;
        std::vector<engine::ScriptedInput::Step> steps;
        std::string error;
        const double at = engine::Time::timeAsDouble() + 0.02;
        ASSERT_TRUE(
            engine::ScriptedInput::Parse(Json::array({{{"t", at}, {"tap", object}}}), scene, steps, error))
            << error;
        harness->engine().AddInputSource(std::make_unique<engine::ScriptedInput>(scene, std::move(steps)));
        harness->StepSeconds(0.2);
    }
    // A finger down on an empty corner of the level for one frame, then up.
    void Touch() {
        engine::PointerInput in;
        in.kind = engine::PointerInput::Kind::Down;
        in.position = {80.0f, 200.0f};
        harness->engine().input().Push(in);
        harness->Step();
        in.kind = engine::PointerInput::Kind::Up;
        harness->engine().input().Push(in);
        harness->Step();
    }
    // Sets what a stage's mechanic ends with: "" wins it, "fail" loses it.
    void SetStageKey(int stage, const std::string& key) {
        engine::Object* tap = harness->engine().world().Find("Tap" + std::to_string(stage));
        ASSERT_NE(tap, nullptr);
        tap->GetComponent<HudTapMode>()->key = key;
    }

    // The native service reports the rewarded video of `lockKey` played and closed.
    void FinishVideo(const std::string& lockKey, bool earned) {
        if (earned) shell->answers.unlocked.insert(lockKey);
        rv::ZephUtils::Events().OnGetFreeRewardVideoStart.Raise(lockKey, true);
        rv::ZephUtils::Events().OnGetFreeRewardVideoClose.Raise(lockKey, earned);
        harness->Step(3);
    }

    // The forwarder's events of one name, as "name:level" ("name" alone without a level).
    std::vector<std::string> Forwarded(const std::string& prefix = "level") const {
        std::vector<std::string> out;
        for (const auto& call : analytics->CallsNamed("LogAppEvent")) {
            if (call.eventName.rfind(prefix, 0) != 0 && call.eventName != "completed_all_levels") continue;
            auto level = call.parameters.find("level");
            out.push_back(call.eventName + (level == call.parameters.end() ? "" : ":" + level->second));
        }
        return out;
    }

    std::vector<std::string> WindowsOpened() const {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("window_open")) out.push_back(e["window"]);
        return out;
    }

    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
    static bool Shown(const engine::Object* o) { return o && o->activeSelf(); }
    engine::Object* TipsPanel() { return &Hud()->Label_Tips->transform().parent()->gameObject(); }
    engine::Object* HintDrawing() { return Manager() ? Manager()->HintRoot.get() : nullptr; }

    // The stage points made under Root_LevelPoint (the template left out) and whether each is reached.
    std::vector<bool> Points() {
        std::vector<bool> out;
        for (engine::Transform* child : Hud()->Root_LevelPoint->children()) {
            engine::Object& point = child->gameObject();
            if (&point == Hud()->Obj_LevelPoint.get()) continue;
            out.push_back(point.activeSelf() && point.transform().GetChild(0)->gameObject().activeSelf());
        }
        return out;
    }
};

}  // namespace hud_testing
