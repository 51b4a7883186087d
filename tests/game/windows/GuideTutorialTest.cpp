// The first-launch tutorial: the mask over the main menu's start button on the first villa visit,
// and the pointing hand of the first level's first tap.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/view/Camera.h"
#include "game/windows/WindowsFixture.h"
#include "level/GameManager.h"
#include "level/LevelSetting.h"
#include "modes/GModeClickSelect.h"
#include "support/UiScreen.h"
#include "ui/GuideMask.h"
#include "ui/GuideTutorial.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

class GuideTutorialTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // The menu and scene are written before a test loads or opens them.
        WriteMenu();
        WriteScene("HouseScene");
    }
    // A main menu stand-in with its start button low on the screen.
    void WriteMenu() const {
        // The button's onClick calls Close on object 1, the window itself, so a press that gets
        // through the mask can be seen by the menu closing.
        assets.Write("UI/MainMenu.prefab.json",
                     R"({"id": 1, "name": "Window", "components": [)"
                     R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
                     R"({"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "UIWindowBase"}],)"
                     R"("children": [{"id": 2, "name": "Btn_StartGame", "components": [)"
                     R"({"type": "RectTransform", "sizeDelta": [360, 120], "anchoredPosition": [0, -380]},)"
                     R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "method": "Close"}]}]}]})");
    }
    // Looked up on each call and dereferenced unchecked, so the UI object must carry the
    // component.
    GuideTutorial& Tutorial() { return *ui->gameObject().GetComponent<GuideTutorial>(); }
    UIWindowBase* OpenVillaMenu() {
        EXPECT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
        // The villa's load opens the menu itself; open it only where it did not.
        UIWindowBase* menu = ui->GetOpenWindow(EUIName::MainMenu);
        // Opening only when needed keeps a second open request from disturbing what the villa's
        // load set up.
        if (!menu) menu = ui->OpenWindow(EUIName::MainMenu);
        EXPECT_NE(menu, nullptr);
        Step(2);
        return menu;
    }
};

TEST_F(GuideTutorialTest, TheFirstVillaVisitPointsAtTheStartButtonUntilItIsPressed) {
    UIWindowBase* menu = OpenVillaMenu();
    ASSERT_NE(menu, nullptr);
    GuideMask* mask = Tutorial().mask();
    ASSERT_NE(mask, nullptr) << "the mask is up over the menu";
    // With a lower order the menu would lie over the mask and the mask could not guard it.
    EXPECT_GT(mask->gameObject().GetComponent<engine::Canvas>()->sortingOrder, menu->Depth());
    harness->StepSeconds(1.1);  // the intro
    engine::Object* start = Shown(menu->gameObject(), "Btn_StartGame");
    ASSERT_NE(start, nullptr);
    // The hole sits over the button.
    const engine::Rect button = testing_support::ScreenRect(*start);
    // False means the mask lets the tap through to the button.
    EXPECT_FALSE(mask->IsRaycastLocationValid(button.center()));
    EXPECT_TRUE(mask->IsRaycastLocationValid(button.center() + engine::Vector2{0, 400}));

    // This one tap has two effects: it presses the button through the hole and ends the guide for
    // good. It has to come after the intro, during which the mask catches taps in the hole too.
    Tap(*start);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GuideTutorial::kStartGameKey), 1);
    EXPECT_EQ(Tutorial().mask(), nullptr);
    // Gives the menu time to finish closing before the open windows are listed.
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenNames(), std::vector<std::string>{}) << "the press reached the button";

    // The key is in PlayerPrefs and outlasts the run, which is why the mask stays away here.
    NewRun();
    OpenVillaMenu();
    EXPECT_EQ(Tutorial().mask(), nullptr) << "once only";
}

TEST_F(GuideTutorialTest, ATapBesideTheButtonPutsTheMaskAwayForTheRunOnly) {
    UIWindowBase* menu = OpenVillaMenu();
    ASSERT_NE(Tutorial().mask(), nullptr);
    harness->StepSeconds(1.1);
    // In line with the button horizontally, but far outside the hole in height.
    TapAt({360, 1100});
    EXPECT_EQ(Tutorial().mask(), nullptr);
    // The key stays unset, so the dismissal lasts only as long as the run; the reopened menu and
    // the new run below check both sides of that.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GuideTutorial::kStartGameKey), 0);
    menu->Close();
    harness->StepSeconds(0.5);
    ui->OpenWindow(EUIName::MainMenu);
    Step(2);
    EXPECT_EQ(Tutorial().mask(), nullptr) << "not again in this run";

    NewRun();
    OpenVillaMenu();
    EXPECT_NE(Tutorial().mask(), nullptr) << "the next start shows it again";
}

TEST_F(GuideTutorialTest, OutsideTheVillaTheMenuHasNoMask) {
    WriteScene("Elsewhere");
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Elsewhere"));
    // Clears windows left from before, so that the menu is opened afresh in this scene.
    ui->CloseAllWindow();
    ui->OpenWindow(EUIName::MainMenu);
    Step(3);
    EXPECT_EQ(Tutorial().mask(), nullptr);
}

class FirstTapTest : public GuideTutorialTest {
protected:
    // What the hand should point at; null until StartFirstLevel has run.
    engine::Object* thing = nullptr;
    void StartFirstLevel() {
        WriteScene("FirstLevel");
        ASSERT_TRUE(Engine().scenes().LoadSceneNow("FirstLevel"));
        ui->CloseAllWindow();
        // The hand depends on the current level, not just the scene, so it is set to the first one
        // here.
        GameManager::CurrentLevel = LevelSetting::Instance()->Levels().front();
        engine::World& world = Engine().world();
        engine::Object* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the view's height is 6.4 units, which makes 100 pixels a unit on a 1280 pixel high
        // screen.
        camera->orthographicSize = 6.4f;
        cam->transform().SetLocalPosition({0, 0, -10});
        thing = world.CreateObject("Pillow");
        // Off centre on purpose: 250 pixels left of the middle and 100 below it, so a hand merely
        // left at the screen's centre would fail the position check.
        thing->transform().SetLocalPosition({-2.5f, -1.0f, 0});
        thing->AddComponent<engine::BoxCollider2D>();
        thing->AddComponent<GModeClickSelect>();
        Step();
    }
};

TEST_F(FirstTapTest, AfterAFewIdleSecondsAHandTapsOnWhatCanBeTappedAndTheFirstTouchEndsIt) {
    StartFirstLevel();
    // No hand at 3.5 idle seconds and one at 4.5 bracket the delay without fixing its exact
    // length.
    harness->StepSeconds(3.5);
    EXPECT_EQ(Tutorial().hand(), nullptr) << "not yet";
    harness->StepSeconds(1.0);
    engine::Object* hand = Tutorial().hand();
    ASSERT_NE(hand, nullptr);
    // The hand's point is on the thing.
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(thing->transform().position());
    const engine::Rect handRect = testing_support::ScreenRect(*hand);
    EXPECT_NEAR(handRect.center().x, p.x, 1.0f);
    EXPECT_NEAR(handRect.center().y, p.y, 1.0f);

    // Far from the thing: a touch anywhere ends the hint, not just one on the target.
    TapAt({600, 1000});
    EXPECT_EQ(Tutorial().hand(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GuideTutorial::kFirstTapKey), 1);
    // Longer than the delay that brought the hand up before, so a hint that could repeat would
    // show by now.
    harness->StepSeconds(6.0);
    EXPECT_EQ(Tutorial().hand(), nullptr) << "once only";
}

TEST_F(FirstTapTest, APlayerWhoTapsAtOnceNeverSeesTheHandAndOtherLevelsHaveNone) {
    StartFirstLevel();
    harness->StepSeconds(1.0);
    TapAt({600, 1000});
    // The key is written although the hand never appeared; the first touch alone settles it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GuideTutorial::kFirstTapKey), 1);
    harness->StepSeconds(6.0);
    EXPECT_EQ(Tutorial().hand(), nullptr);

    // With the key left set, the hand would stay away whatever the level, and the check below
    // would prove nothing.
    engine::PlayerPrefs::DeleteKey(GuideTutorial::kFirstTapKey);
    GameManager::CurrentLevel = LevelSetting::Instance()->Levels()[1];
    harness->StepSeconds(6.0);
    EXPECT_EQ(Tutorial().hand(), nullptr) << "the second level";
}

}  // namespace
}  // namespace rv
