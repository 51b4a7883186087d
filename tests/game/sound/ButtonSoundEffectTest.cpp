// The button sound on clickable objects: clicks through the real event system, toggles switched on,
// and the sound switch of the settings.
#include "platform/ButtonSoundEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/view/Camera.h"

namespace rv {
namespace {

using Strings = std::vector<std::string>;
using Kind = engine::PointerInput::Kind;

// A main camera of 100 pixels a unit with the screen's centre at the world origin, and a button
// prefab there: a one-unit box collider with the sound component.
class ButtonSoundEffectTest : public sound_testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        WriteClip("button");
        engine::Object* cam = harness->engine().world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        // Pulled back along z, so the camera looks at the world origin, where the tests' buttons
        // sit, from ten units away.
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<engine::Camera>();
        engine::PhysicsModule::Of(harness->engine());
    }

    ButtonSoundEffect* MakeButton(int uiType) {
        // The name depends on the type alone, so a second call with the same type writes the same
        // prefab file again and adds another instance at the same place.
        const std::string name = "UI/Btn" + std::to_string(uiType);
        assets.Write(name + ".prefab.json",
                     R"({"id": 1, "name": "Btn", "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                         {"type": "ButtonSoundEffect", "uiType": )" +
                         std::to_string(uiType) + R"(, "MusicType": 0}]})");
        auto prefab = engine::Prefab::Load(harness->engine().assets(), name);
        engine::Object* button = prefab ? engine::Prefab::Instantiate(*prefab) : nullptr;
        // A prefab that fails to load ends as null here, which is why callers assert on the result
        // before using it.
        return button ? button->GetComponent<ButtonSoundEffect>() : nullptr;
    }

    // A press and release on the screen's centre, a few frames apart.
    void Tap() {
        // With the camera centred on the origin, (360, 640) on the screen lands on world (0, 0),
        // inside the one-unit box, which spans half a unit to each side.
        harness->engine().input().Push({Kind::Down, 0, {360.0f, 640.0f}});
        // The frames in between let the press be handled on its own before the release arrives.
        Step(3);
        harness->engine().input().Push({Kind::Up, 0, {360.0f, 640.0f}});
        Step(3);
    }
};

TEST_F(ButtonSoundEffectTest, FieldsLoadByTheirNames) {
    ButtonSoundEffect* toggle = MakeButton(1);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->uiType, ButtonSoundEffect::UiType::Toggle);
    EXPECT_EQ(toggle->MusicType, ButtonSoundEffect::ButtonType::Nomal);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(ButtonSoundEffectTest, AClickedButtonPlaysTheButtonSound) {
    ASSERT_NE(MakeButton(0), nullptr);
    // The component only reacts once its Start has run, so frames must pass between making the
    // button and tapping it.
    Step(2);
    Tap();
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"});
    Tap();
    // The trace is not cleared between taps, so the second tap shows up as a second entry.
    EXPECT_EQ(Traced("sound"), (Strings{"Common:button", "Common:button"}));
}

TEST_F(ButtonSoundEffectTest, NothingPlaysForAClickOnAToggleOrWithTheSoundSwitchOff) {
    ButtonSoundEffect* toggle = MakeButton(1);
    ASSERT_NE(toggle, nullptr);
    Step(2);
    Tap();
    EXPECT_EQ(Traced("sound"), Strings{}) << "a toggle sounds when switched on, not when clicked";

    // Both buttons would lie on the same spot; with the toggle inactive, the next tap can only
    // concern the plain button.
    toggle->gameObject().SetActive(false);
    ButtonSoundEffect* button = MakeButton(0);
    ASSERT_NE(button, nullptr);
    // Makes sure the silence below comes from the sound switch and not from the button being
    // another toggle.
    ASSERT_EQ(button->uiType, ButtonSoundEffect::UiType::Button);
    store().SetString("GameSetting_voice", "0");
    Step(2);
    Tap();
    EXPECT_EQ(Traced("sound"), Strings{});
}

TEST_F(ButtonSoundEffectTest, AToggleSoundsWhenSwitchedOnOnceStarted) {
    ButtonSoundEffect* toggle = MakeButton(1);
    ASSERT_NE(toggle, nullptr);
    // No frame has passed since the toggle was made, so its Start has not run and the change goes
    // unheard.
    toggle->OnToggleValueChanged(true);
    EXPECT_EQ(Traced("sound"), Strings{}) << "not listening before its Start";
    Step();
    toggle->OnToggleValueChanged(true);
    // Switching off adds nothing: after on and off the trace holds the single entry from switching
    // on.
    toggle->OnToggleValueChanged(false);
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"});

    ButtonSoundEffect* button = MakeButton(0);
    Step();
    button->OnToggleValueChanged(true);
    // Still the one entry left by the toggle above, so the button's own call added none.
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"}) << "a button ignores toggle changes";
}

TEST_F(ButtonSoundEffectTest, OnAButtonTheButtonsClickDecides) {
    // Built in code without a collider, so the sound can only come through the Button component's
    // press and not through a tap on a box.
    engine::Object* obj = harness->engine().world().CreateObject("Btn_Play");
    auto* button = obj->AddComponent<engine::Button>();
    obj->AddComponent<ButtonSoundEffect>();
    Step(2);
    button->Press();
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"}) << "a press from code sounds";
    button->interactable = false;
    button->Press();
    // The expected list is unchanged from the first press, which shows that the second one added
    // no entry.
    EXPECT_EQ(Traced("sound"), Strings{"Common:button"}) << "a button that is not interactable is silent";
}

}  // namespace
}  // namespace rv
