#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/trace/Trace.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/util/JsonUtil.h"
#include "game/ui/UiFixture.h"
#include "level/LevelDataManager.h"
#include "skins/SkinManager.h"
#include "ui/GuideTutorial.h"
#include "ui/UIMainMenu.h"
#include "villa/RoomDataManager.h"

namespace mainmenu_testing {

// The shipped main menu and windows over a test catalogue, with the run's per-run components (skins,
// villa data, level statistics) on a kept object and the shipped UI root.
class MainMenuFixture : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        NewRun();
    }

    // A new run on the same folders: the per-run components and the UI root made again.
    void NewRun() {
        ResetStatics();
        Restart();
        // The first villa visit's guide covers the menu for its intro; the menu's own cases start past it.
        engine::PlayerPrefs::SetInt(rv::GuideTutorial::kStartGameKey, 1);
        engine::World& world = Engine().world();
        engine::Object* app = world.CreateObject("PerRun");
        world.DontDestroyOnLoad(app);
        app->AddComponent<rv::LevelDataManager>();
        app->AddComponent<rv::SkinManager>();
        app->AddComponent<rv::RoomDataManager>();
        manager = CreateRoot();
        ASSERT_TRUE(manager);
    }

    // Opens the menu and steps through its first frame and its opening clip.
    rv::UIMainMenu* OpenMenu() {
        rv::UIMainMenu* menu = manager->OpenWindow<rv::UIMainMenu>(rv::EUIName::MainMenu);
        EXPECT_TRUE(menu) << "the shipped main menu";
        harness->StepSeconds(0.5);
        return menu;
    }

    // An object below the open menu by name.
    engine::Object* Part(const std::string& name) const {
        rv::UIMainMenu* menu = rv::UIMainMenu::Instance();
        if (!menu) return nullptr;
        engine::Transform* t = menu->transform().FindDescendant(name);
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(const std::string& name) const {
        engine::Object* part = Part(name);
        return part && part->activeInHierarchy();
    }

    // A scripted tap on an object by name, played out.
    void Tap(const std::string& object) {
        std::optional<std::string> scene;
        std::vector<engine::ScriptedInput::Step> steps;
        std::string error;
        const double at = engine::Time::timeAsDouble() + 0.02;
        ASSERT_TRUE(engine::ScriptedInput::Parse(engine::Json::array({{{"t", at}, {"tap", object}}}), scene,
                                                 steps, error))
            << error;
        Engine().AddInputSource(std::make_unique<engine::ScriptedInput>(scene, std::move(steps)));
        harness->StepSeconds(0.2);
    }

    // The windows opened and closed and the scenes loaded since the trace was last cleared, in order.
    std::vector<std::string> Story() const {
        std::vector<std::string> story;
        for (const std::string& line : harness->engine().trace().lines()) {
            const engine::Json e = engine::Json::parse(line);
            const std::string ev = e.value("ev", "");
            if (ev == "window_open" || ev == "window_close") story.push_back(ev + ":" + e.value("window", ""));
            if (ev == "scene_loaded") story.push_back("scene:" + e.value("scene", ""));
        }
        return story;
    }

    // The keys of the traced "sound" lines since the trace was last cleared.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> keys;
        for (const auto& e : harness->TraceEvents("sound")) keys.push_back(e.value("key", ""));
        return keys;
    }

    rv::UIManager* manager = nullptr;
};

}  // namespace mainmenu_testing
