#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "villa/RoomSceneManager.h"

namespace ui_testing {

// The game fixture with the shipped assets behind the test's own folder, so that the shipped UI root
// and windows load unless a test writes its own. Game statics touched by the window manager are reset
// around each test.
class UiFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AddShippedAssets();
        ResetStatics();
    }
    void TearDown() override { ResetStatics(); }

    // A new run on the same folders (the shipped assets behind them again).
    void Restart() {
        Start();
        AddShippedAssets();
    }

    static void ResetStatics() {
        rv::GameData::SetTestModeABType(rv::GameModeType::Mode_Default);
        rv::UIGamePlay::GameLevelStartType = rv::LevelStartType::None;
        rv::UIGamePlay::lastStartType = rv::LevelStartType::None;
        rv::RoomSceneManager::CurrentOpenMode = rv::RoomSceneManager::EOpenMode::None;
        rv::GameManager::CurrentLevel.reset();
    }

    // Writes the window asset "UI/<name>": a full-screen window with the given members of its
    // UIWindowBase (or `type`) component, and extra components after it.
    void WriteWindow(const std::string& name, const std::string& windowMembers = "",
                     const std::string& type = "UIWindowBase", const std::string& extraComponents = "",
                     int sortingOrder = 0) const {
        std::string window = R"({"type": ")" + type + "\"";
        if (!windowMembers.empty()) window += ", " + windowMembers;
        window += "}";
        assets.Write(
            "UI/" + name + ".prefab.json",
            R"({"name": "Window", "components": [)"
            R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
            R"({"type": "Canvas", "sortingOrder": )" +
                std::to_string(sortingOrder) + R"(}, {"type": "CanvasGroup"}, )" + window +
                (extraComponents.empty() ? "" : ", " + extraComponents) + "]}");
    }

    void WriteScene(const std::string& name) const {
        assets.Write("Scenes/" + name + ".scene.json", R"({"objects": []})");
    }

    // The shipped UI root, created as start-up does.
    rv::UIManager* CreateRoot() {
        auto prefab = engine::Prefab::Load(harness->engine().assets(), rv::UIManager::kRootAssetName);
        EXPECT_TRUE(prefab) << "the UI root asset";
        if (!prefab) return nullptr;
        engine::Object* root = engine::Prefab::Instantiate(*prefab);
        EXPECT_TRUE(root);
        return root ? root->GetComponent<rv::UIManager>() : nullptr;
    }

    // Names of the open windows, in order.
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        if (rv::UIManager* m = rv::UIManager::Instance()) {
            for (const auto& w : m->List_Window) {
                if (w) names.push_back(w->gameObject().name());
            }
        }
        return names;
    }

    void Step(int frames = 1) { harness->Step(frames); }
    engine::Engine& Engine() { return harness->engine(); }

private:
    void AddShippedAssets() { harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS); }
};

}  // namespace ui_testing
