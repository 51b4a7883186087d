#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SystemLanguage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/core/GameTestFixture.h"
#include "level/UIBranchChoice.h"
#include "localization/SettingAsset.h"

namespace dialog_testing {

using Strings = std::vector<std::string>;

// A headless run whose own asset folder sits in front of the shipped assets, so the real dialogue box,
// its artwork, the sound table and the button sound load. Tests write pictures and texts they need.
class DialogFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        rv::SettingAsset::SetCurrentLanguage(rv::SystemLanguage::English);
        ASSERT_EQ(rv::UIBranchChoice::Instance(), nullptr) << "a box left over from another run";
    }

    engine::Engine& engine() { return harness->engine(); }
    void Step(int frames = 1) { harness->Step(frames); }
    double Now() { return engine().time().frameTime; }

    rv::UIBranchChoice& Box() {
        rv::UIBranchChoice* box = rv::UIBranchChoice::Init();
        EXPECT_NE(box, nullptr) << "the dialogue box does not load";
        return *box;
    }
    bool SpeechShown() {
        auto* box = rv::UIBranchChoice::Instance();
        return box && box->Root_DialogNormal && box->Root_DialogNormal->activeSelf();
    }
    bool ChoiceShown() {
        auto* box = rv::UIBranchChoice::Instance();
        return box && box->Root_DialogChoice && box->Root_DialogChoice->activeSelf();
    }
    std::string SpeechText() {
        return Box().Label_DialogNormal ? Box().Label_DialogNormal->text : "<no label>";
    }
    std::string QuestionText() {
        return Box().Label_DialogChoice ? Box().Label_DialogChoice->text : "<no label>";
    }
    // Which pointers of a bubble show: "left", "right", or both or neither.
    static std::string Pointer(const std::vector<engine::Ref<engine::Object>>& arrows) {
        std::string out;
        if (arrows.size() > 0 && arrows[0] && arrows[0]->activeSelf()) out += "left";
        if (arrows.size() > 1 && arrows[1] && arrows[1]->activeSelf())
            out += out.empty() ? "right" : "+right";
        return out.empty() ? "none" : out;
    }

    // A picture "Texture/Test/<name>" of the given pixel size.
    std::shared_ptr<engine::Sprite> Picture(const std::string& name, int width, int height,
                                            const std::string& colour = "#d9534f") {
        assets.Write("Texture/Test/" + name + ".svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                         "\" height=\"" + std::to_string(height) + "\"><rect width=\"" +
                         std::to_string(width) + "\" height=\"" + std::to_string(height) +
                         "\" rx=\"16\" fill=\"" + colour + "\"/></svg>");
        return engine::Sprite::Load(engine().assets(), "Texture/Test/" + name);
    }
    // A text entry "Localization/<name>".
    void WriteText(const std::string& name, const std::string& english, const std::string& chinese) {
        assets.Write("Localization/" + name + ".asset.json",
                     R"({"type": "LocalizatoinConfig", "English": ")" + english + R"(", "Chinese": ")" +
                         chinese + "\"}");
    }

    // A press and release through the event system on the centre of a UI object.
    void Tap(const engine::Object& obj) {
        auto point = engine::UIModule::Of(engine()).ScreenPointOf(obj);
        ASSERT_TRUE(point.has_value()) << obj.name() << " is not on a canvas";
        TapAt(*point);
    }
    void TapAt(engine::Vector2 point) {
        engine().input().Push({engine::PointerInput::Kind::Down, 0, point});
        Step(2);
        engine().input().Push({engine::PointerInput::Kind::Up, 0, point});
        Step(2);
    }

    // The "key" of every traced "sound".
    Strings Sounds() {
        Strings keys;
        for (const auto& j : harness->TraceEvents("sound")) keys.push_back(j.value("key", "<no key>"));
        return keys;
    }
    std::vector<shell::ScriptedShell::Call> Vibrations() { return shell->CallsNamed("PlayUIImpactFeedback"); }
    Strings Errors() { return log.Messages(engine::LogType::Error); }
};

}  // namespace dialog_testing
