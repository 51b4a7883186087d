#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/DeploySettings.h"
#include "core/GameClock.h"
#include "core/GameData.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "game/ui/UiFixture.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"
#include "telemetry/KorvathHelper.h"
#include "ui/UIManager.h"
#include "ui/UISkinUnlock.h"

namespace skinunlock_testing {

// The skin-unlock window from the shipped prefab over the shipped UI root, the skin collection, the
// ad manager on the scripted shell and a tracking client whose batch is read before it is sent (every
// case reads it within the first two seconds). "now" is a clock the test moves; the level index is
// past the interstitial gate and the pacing gap has run out.
class SkinUnlockFixture : public ui_testing::UiFixture {
protected:
    rv::GameClock::TimePoint now = rv::GameClock::TimePoint(std::chrono::seconds(1700000000));
    rv::GameClock::ScopedSource clock{[this] { return now; }};
    rv::UIManager* ui = nullptr;
    rv::SkinManager* skins = nullptr;
    // How often the window's close continuation ran.
    int continued = 0;

    void SetUp() override {
        UiFixture::SetUp();
        Prepare();
    }
    // A fresh run for the next case of a table: a new engine over an emptied store.
    void NewRun() {
        rv::AdsManager::ResetForTests();
        continued = 0;
        Restart();
        ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        Prepare();
    }
    void Prepare() {
        rv::DeploySettings deploy;
        deploy.trackingService = "https://127.0.0.1:9";
        deploy.trackingAppId = "7301";
        deploy.signingKey = "skin-unlock-key";
        rv::DeploySettings::SetCurrent(deploy);
        engine::PlayerPrefs::SetInt(rv::KorvathHelper::kInstallKey, 1);
        rv::KorvathHelper::Init("7301", "skin-unlock-key");
        rv::AdsManager::ResetForTests();
        rv::AdsManager::Init();
        ui = CreateRoot();
        ASSERT_NE(ui, nullptr);
        skins = Engine().world().CreateObject("ApplicationScene")->AddComponent<rv::SkinManager>();
        rv::GameData::SetLevelIndex(3);
        Advance(60);
        shell->ClearCalls();
        harness->ClearTrace();
    }
    void TearDown() override {
        rv::AdsManager::ResetForTests();
        rv::DeploySettings::SetCurrent({});
        harness.reset();
        UiFixture::TearDown();
    }

    void Advance(double seconds) {
        now += std::chrono::duration_cast<rv::GameClock::TimePoint::duration>(
            std::chrono::duration<double>(seconds));
    }

    std::shared_ptr<rv::SkinConfig> Skin(const std::string& key) {
        auto skin = rv::SkinConfig::Load(Engine().assets(), "Skin/Config/" + key);
        EXPECT_NE(skin, nullptr) << key;
        return skin;
    }

    // Opens the window as its openers do: Open right after creation, the continuation counted.
    rv::UISkinUnlock* Open(const std::string& key, bool isLevelSkin) {
        auto skin = Skin(key);
        return ui->OpenWindow<rv::UISkinUnlock>(rv::EUIName::SkinUnlock, [&](rv::UISkinUnlock& w) {
            w.OnCloseOpen = [this] { ++continued; };
            w.Open(skin, isLevelSkin);
        });
    }
    rv::UISkinUnlock* OpenWindow() const {
        return ui->GetOpenWindow<rv::UISkinUnlock>(rv::EUIName::SkinUnlock);
    }

    // The native service finishing a rewarded video of `lockKey`, earned or not.
    void FinishVideo(const std::string& lockKey, bool earned) {
        if (earned) shell->answers.unlocked.insert(lockKey);
        shell->events().OnGetFreeRewardVideoStart.Raise(lockKey, earned);
        shell->events().OnGetFreeRewardVideoClose.Raise(lockKey, earned);
    }

    // The skin events tracked so far ("itemPopup" and "getItem"), each as its name and parameters.
    static std::vector<std::string> TrackedSkinEvents() {
        engine::Json batch;
        std::string error;
        EXPECT_TRUE(engine::JsonUtil::Parse("[" + rv::KorvathHelper::PendingBatch() + "]", batch, error))
            << error;
        std::vector<std::string> out;
        for (const auto& e : batch) {
            const std::string name = e.value("$action", "");
            if (name != "itemPopup" && name != "getItem") continue;
            std::string line = name;
            for (const char* v : {"v1", "v2", "v3", "v4"}) {
                if (e.contains(v)) line += " " + e[v].get<std::string>();
            }
            out.push_back(line);
        }
        return out;
    }

    int ButtonSounds() const {
        int n = 0;
        for (const auto& e : harness->TraceEvents("sound")) {
            if (e.value("key", "") == "Common:button") ++n;
        }
        return n;
    }

    static void SetLanguage(rv::SystemLanguage language) { rv::SettingAsset::SetCurrentLanguage(language); }
    static std::string Text(const char* key) { return rv::LocalizationSetting::GetString(key); }
};

}  // namespace skinunlock_testing
