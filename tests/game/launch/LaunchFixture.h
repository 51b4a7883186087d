#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/ApplicationScene.h"
#include "core/DeploySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "game/ui/UiFixture.h"
#include "platform/ZephApplication.h"
#include "ui/UILaunchLoading.h"

namespace launch_testing {

// Start-up over the shipped first scene, window assets and villa scene, with a catalogue of three fixture
// levels ("Level/L0_0" to "Level/L0_2", scenes "L0_0" to "L0_2") in front of the shipped one. The
// statics of the launch are reset around each test.
class LaunchFixture : public ui_testing::UiFixture {
protected:
    static constexpr const char* kSigningKey = "launch-test-signing-key-5f3a";
    static constexpr const char* kApplicationId = "com.example.launchtest";
    static constexpr int kLevelCount = 3;

    void SetUp() override {
        UiFixture::SetUp();
        ResetLaunchStatics();
        rv::DeploySettings deploy;
        deploy.applicationId = kApplicationId;
        deploy.trackingService = "https://127.0.0.1:9";
        deploy.trackingAppId = "4242";
        deploy.signingKey = kSigningKey;
        rv::DeploySettings::SetCurrent(deploy);
        game_testing::WriteCatalogue(assets, "Level Setting_Lumio", {kLevelCount});
        for (int i = 0; i < kLevelCount; ++i) WriteScene("L0_" + std::to_string(i));
    }
    void TearDown() override {
        ResetLaunchStatics();
        rv::DeploySettings::SetCurrent({});
        UiFixture::TearDown();
    }

    static void ResetLaunchStatics() {
        rv::ApplicationScene::GetGDPRFinish = false;
        rv::UILaunchLoading::StartLevelOverride.reset();
        rv::AdsManager::ResetForTests();
    }

    // A new run on the same data and asset folders.
    void NewRun() {
        ResetStatics();
        ResetLaunchStatics();
        Restart();
    }

    // What the shell has fetched before this run.
    static void RemoteConfigReady() { engine::PlayerPrefs::SetInt("rmtcfg_inited", 1); }

    // Loads the first scene as the game binary does; the application object it made.
    rv::ApplicationScene* StartUp() {
        EXPECT_TRUE(Engine().scenes().LoadSceneNow("ApplicationScene"));
        auto* app = dynamic_cast<rv::ApplicationScene*>(rv::ZephApplication::instance());
        EXPECT_TRUE(app) << "the first scene holds the application object";
        return app;
    }

    // The first "scene_loaded" of `scene` in the trace, if any.
    std::optional<engine::Json> LoadOf(const std::string& scene) const {
        for (const auto& e : harness->TraceEvents("scene_loaded")) {
            if (e["scene"] == scene) return e;
        }
        return std::nullopt;
    }
    int FrameNow() { return static_cast<int>(Engine().time().frameCount); }
    // Steps until the frame counter reads `frame`.
    void StepToFrame(int frame) {
        while (FrameNow() < frame) Step();
    }
};

}  // namespace launch_testing
