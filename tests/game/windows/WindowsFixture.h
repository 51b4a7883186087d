#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiFixture.h"
#include "localization/LanguageChoice.h"
#include "localization/SettingAsset.h"
#include "ui/UIManager.h"

namespace windows_testing {

// The shipped UI root and windows on the scripted shell, with taps through the event system.
class WindowsFixture : public ui_testing::UiFixture {
protected:
    rv::UIManager* ui = nullptr;
    engine::RenderModule* render = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        rv::LanguageChoice::CommandLine().reset();
        ui = CreateRoot();
        ASSERT_NE(ui, nullptr);
        Step();
    }
    void TearDown() override {
        rv::LanguageChoice::CommandLine().reset();
        harness.reset();
        UiFixture::TearDown();
    }
    // A new run on the same store: the UI root again.
    void NewRun() {
        Restart();
        ResetStatics();
        render = nullptr;
        ui = CreateRoot();
        ASSERT_NE(ui, nullptr);
        Step();
    }

    void AddRendering() {
        auto m = std::make_unique<engine::RenderModule>(Engine());
        render = m.get();
        Engine().AddModule(std::move(m));
    }
    // A plain sky-blue scene behind the windows.
    void AddBackdrop() {
        engine::Object* o = Engine().world().CreateObject("Backdrop");
        o->AddComponent<engine::RectTransform>();
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->sortingOrder = -10;
        auto* image = o->AddComponent<engine::Image>();
        image->color = {0.62f, 0.8f, 0.88f, 1.0f};
        image->raycastTarget = false;
    }
    // Saves the screen to $RV_WINDOW_SHOTS when set (for looking at), else to the data folder.
    void Save(const std::string& name) const {
        ASSERT_NE(render, nullptr);
        const char* dir = std::getenv("RV_WINDOW_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : data.path();
        std::string error;
        EXPECT_TRUE(render->SaveScreenshot(folder / (name + ".png"), error)) << error;
    }

    // The active object of that name below `root`; null (a failure) when there is none.
    static engine::Object* Shown(engine::Object& root, const std::string& name) {
        for (auto* rect : root.GetComponentsInChildren<engine::RectTransform>(false)) {
            if (rect->gameObject().name() == name) return &rect->gameObject();
        }
        return nullptr;
    }
    // A press and release on the object's screen point, as a player's tap.
    void Tap(const engine::Object& object) {
        const auto at = Engine().events().ScreenPointOf(object);
        ASSERT_TRUE(at) << object.name();
        TapAt(*at);
    }
    void TapAt(engine::Vector2 at) {
        Engine().input().Push({engine::PointerInput::Kind::Down, 0, at});
        Step();
        Engine().input().Push({engine::PointerInput::Kind::Up, 0, at});
        Step(2);
    }
    void TapNamed(engine::Object& root, const std::string& name) {
        engine::Object* o = Shown(root, name);
        ASSERT_NE(o, nullptr) << "no shown " << name;
        Tap(*o);
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& e : harness->TraceEvents("sound")) out.push_back(e["key"]);
        return out;
    }
    // Every non-empty text shown below `root`, in hierarchy order.
    static std::vector<std::string> ShownTexts(engine::Object& root) {
        std::vector<std::string> out;
        for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(false)) {
            if (!t->text.empty()) out.push_back(t->gameObject().name() + "=" + t->text);
        }
        return out;
    }
};

}  // namespace windows_testing
