// The shipped main menu over the shipped villa, as the player sees them together: what the villa and
// the start guide put on the screen stays clear of the menu's words and buttons, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/mainmenu/MainMenuFixture.h"
#include "localization/SettingAsset.h"
#include "support/UiScreen.h"
#include "ui/GuideMask.h"
#include "ui/GuideTutorial.h"
#include "villa/RoomAreaUnit.h"
#include "villa/RoomSceneManager.h"

namespace rv {
namespace {

using testing_support::ScreenRect;

// Compares screen rectangles to prove that the villa's and the guide's labels do not cover the
// menu. Land starts a new run and loads the villa, MenuParts turns the shown menu into Pieces, and
// ExpectClear reports the Pieces that a given rectangle overlaps. One test checks the guide's tip
// at several stored levels, the other moves the camera along the villa and checks the unlock
// labels it passes. A Piece carries a name just for the failure message.
struct Piece {
    std::string name;
    engine::Rect rect;
};

class MenuOverVillaLayoutTest : public mainmenu_testing::MainMenuFixture {
protected:
    void TearDown() override {
        // The language is set through a static call and not on the fixture, so it is put back
        // here, before the base takes its part down.
        SettingAsset::SetCurrentLanguage(SystemLanguage::Chinese);
        MainMenuFixture::TearDown();
    }

    // A new run of the shipped edition in `language` at stored level `index`, landing in the villa.
    UIMainMenu* Land(SystemLanguage language, int index, bool guideDone) {
        // Has to come first: it restarts the engine and marks the guide as done, which would undo
        // the settings below. Those in turn must precede the scene load, because the villa opens
        // its menu while loading.
        NewRun();
        SettingAsset::SetCurrentLanguage(language);
        GameData::SetTestModeABType(GameModeType::Mode_B);
        engine::PlayerPrefs::SetInt("LevelIndex", index);
        engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
        // NewRun has stored this key as 1, so the guide appears only once it is deleted again.
        if (!guideDone) engine::PlayerPrefs::DeleteKey(GuideTutorial::kStartGameKey);
        EXPECT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
        harness->StepSeconds(1.5);  // the menu's opening clip and the guide's intro
        return UIMainMenu::Instance();
    }

    // Every shown word and button of the menu, leaving out what lies below `except`.
    static std::vector<Piece> MenuParts(UIMainMenu& menu, const engine::Object* except) {
        std::vector<Piece> parts;
        auto keep = [except](const engine::Object& o) {
            // The walk starts at the object itself, so `except` is left out along with what lies
            // below it; with a null `except` everything is kept.
            for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
                if (except && &t->gameObject() == except) return false;
            }
            return true;
        };
        for (engine::Text* text : menu.gameObject().GetComponentsInChildren<engine::Text>(false)) {
            if (!text->text.empty() && keep(text->gameObject()))
                parts.push_back({text->gameObject().name() + " '" + text->text + "'", ScreenRect(text->gameObject())});
        }
        // A button with a caption gives two pieces, its own rectangle and that of its text, so a
        // caption reaching past its button is covered as well.
        for (engine::Button* button : menu.gameObject().GetComponentsInChildren<engine::Button>(false)) {
            if (keep(button->gameObject())) parts.push_back({button->gameObject().name(), ScreenRect(button->gameObject())});
        }
        return parts;
    }

    static void ExpectClear(const std::string& what, const engine::Rect& rect, const std::vector<Piece>& parts) {
        for (const Piece& part : parts) {
            EXPECT_FALSE(rect.Overlaps(part.rect))
                << what << " (y " << rect.yMin() << " to " << rect.yMax() << ") lies over " << part.name << " (y "
                << part.rect.yMin() << " to " << part.rect.yMax() << ")";
        }
    }
};

TEST_F(MenuOverVillaLayoutTest, TheStartGuidesWordsLeaveTheMenusWordsReadable) {
    for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        for (const int index : {1, 6, 7}) {  // the skin button alone, with the villa's, with the visitors'
            SCOPED_TRACE((language == SystemLanguage::English ? "English, level index " : "Chinese, level index ") +
                         std::to_string(index));
            // Each pair of language and index gets its own run, so pointers from the round before
            // must not be used again.
            UIMainMenu* menu = Land(language, index, false);
            ASSERT_NE(menu, nullptr);
            GuideMask* mask = menu->gameObject().GetComponentInChildren<GuideMask>(false);
            ASSERT_NE(mask, nullptr) << "the first visit's guide is up";
            engine::Transform* tip = mask->transform().FindDescendant("Root_Tip");
            ASSERT_NE(tip, nullptr);
            const engine::Rect rect = ScreenRect(tip->gameObject());
            EXPECT_GT(rect.yMin(), 0.0f) << "on the screen";
            EXPECT_LT(rect.yMax(), 1280.0f) << "on the screen";
            // The mask hangs below the menu, so without leaving it out the tip would be found
            // lying over its own words.
            ExpectClear("the guide's tip", rect, MenuParts(*menu, &mask->gameObject()));
        }
    }
}

TEST_F(MenuOverVillaLayoutTest, TheVillasUnlockLabelsPassClearOfTheMenuAsTheCameraSweeps) {
    for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        SCOPED_TRACE(language == SystemLanguage::English ? "English" : "Chinese");
        UIMainMenu* menu = Land(language, 6, true);
        ASSERT_NE(menu, nullptr);
        RoomSceneManager* villa = RoomSceneManager::Instance();
        ASSERT_NE(villa, nullptr);
        villa->CameraMainMotion(false);
        // Taken once before the sweep: the labels move with the camera, while the menu is compared
        // as it stood here.
        const std::vector<Piece> parts = MenuParts(*menu, nullptr);
        ASSERT_FALSE(parts.empty());
        const float first = villa->CameraPoints.front()->position().x;
        const float last = villa->CameraPoints.back()->position().x;
        engine::Transform& cam = engine::Camera::main()->transform();
        int seen = 0;
        // Steps of half a unit with both ends included where they fall on a step: from 0 to 2
        // gives 0, 0.5, 1, 1.5 and 2. If the points ran from right to left the loop would not run,
        // and the count below would fail the test.
        for (float x = first; x <= last; x += 0.5f) {
            engine::Vector3 p = cam.position();
            p.x = x;
            cam.SetPosition(p);
            // A frame must pass after the move, so that the labels are placed for the new camera
            // position before they are measured.
            Step();
            for (const RoomAreaUnit* area : villa->Areas()) {
                const engine::Text* label = area->UnlockLabel();
                if (!label || !label->gameObject().activeInHierarchy()) continue;
                // The label's parent is measured, not the words alone, as it is the whole pill
                // that could cover the menu.
                const engine::Object& pill = label->transform().parent()->gameObject();
                const engine::Rect rect = ScreenRect(pill);
                // Skips pills wholly outside the 720 wide screen: one from 730 to 830 is passed
                // over, one from 700 to 800 is still checked and counted.
                if (rect.xMax() < 0.0f || rect.xMin() > 720.0f) continue;
                ++seen;
                ExpectClear(area->Key() + "'s unlock label at camera x " + std::to_string(x), rect, parts);
            }
        }
        EXPECT_GT(seen, 0) << "the sweep passes the locked rooms";
    }
}

}  // namespace
}  // namespace rv
