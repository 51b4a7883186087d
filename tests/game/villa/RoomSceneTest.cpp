#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/villa/VillaFixture.h"
#include "localization/SettingAsset.h"
#include "villa/RoomAreaUnit.h"
#include "villa/RoomDragController.h"
#include "villa/RoomItemUnit.h"

namespace rv {
namespace {

using villa_testing::Mode;

class RoomSceneTest : public villa_testing::VillaFixture {};

// After the first clear of the level of index 5 (stored index 6) the result screen opens the villa in
// Normal: the set piece plays its tour with every window closed, and only its end opens the room
// screen. The flag is stored at once, so the next visit opens the room screen straight away.
TEST_F(RoomSceneTest, TheFirstShowPlaysOnceAfterTheLevelOfIndexFive) {
    SetLevelIndex(6);
    RoomSceneManager* villa = Visit(Mode::Normal);
    ASSERT_NE(villa, nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_FirstShowMuseum_", 0), 1);
    ASSERT_NE(villa->RootFirstShow.get(), nullptr);
    EXPECT_TRUE(villa->RootFirstShow->activeSelf());
    EXPECT_EQ(CameraModes(), (std::vector<std::string>{"Normal"}));

    bool sawLast = false;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        Step();
        ASSERT_TRUE(OpenNames().empty()) << "a window opened during the show at frame " << frame;
        if (std::abs(CamX() - LastX(*villa)) < 1e-3f) sawLast = true;
        if (frame > 60) {
            EXPECT_FALSE(villa->IsMainMotionRunning());
        }
    }
    EXPECT_TRUE(sawLast) << "the tour goes to the last camera point first";
    EXPECT_FLOAT_EQ(CamX(), FirstX(*villa)) << "and sweeps back to the first";
    harness->StepSeconds(0.6);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Room"}));
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::Normal);

    harness->ClearTrace();
    villa = Visit(Mode::Normal);
    ASSERT_NE(villa, nullptr);
    EXPECT_FALSE(villa->RootFirstShow->activeSelf());
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Room"}));
    EXPECT_FLOAT_EQ(Cam().orthographicSize, RoomSceneManager::CAMERA_SIZE_DEFAULT);
    EXPECT_FLOAT_EQ(Cam().transform().position().y, RoomSceneManager::POS_Y_ROOM);
    EXPECT_EQ(CameraModes(), (std::vector<std::string>{"Normal"}));
}

// Before the villa is open to the player (stored level index 5 or less) it is a still picture: the
// preview camera of size 5 whatever the mode, no first show, no sweep, and dragging does nothing.
TEST_F(RoomSceneTest, BeforeItOpensTheVillaIsAStillBackdrop) {
    struct Case {
        int levelIndex;
        Mode mode;
        const char* window;
    };
    for (const Case c : {Case{0, Mode::None, "MainMenu"}, Case{5, Mode::None, "MainMenu"},
                         Case{5, Mode::Normal, "Room"}, Case{3, Mode::Visitor, "MainMenu"}}) {
        SCOPED_TRACE(testing::Message()
                     << "level index " << c.levelIndex << ", mode " << static_cast<int>(c.mode));
        SetLevelIndex(c.levelIndex);
        RoomSceneManager* villa = Visit(c.mode);
        ASSERT_NE(villa, nullptr);
        const engine::Vector3 pre = villa->CameraPrePoint->position();
        const auto still = [&] {
            EXPECT_FLOAT_EQ(Cam().orthographicSize, RoomSceneManager::CAMERA_SIZE_PRE);
            EXPECT_FLOAT_EQ(CamX(), pre.x);
            EXPECT_FLOAT_EQ(Cam().transform().position().y, pre.y);
        };
        still();
        EXPECT_FALSE(villa->RootFirstShow->activeSelf());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("_FirstShowMuseum_", 0), 0);
        Step();
        auto* drag = Engine().world().Find("SceneCanvas/DragSurface")->GetComponent<RoomDragController>();
        ASSERT_NE(drag, nullptr);
        EXPECT_FALSE(drag->enabled());
        Drag(600.0f, 100.0f);
        harness->StepSeconds(3.0);
        still();
        EXPECT_FALSE(villa->IsMainMotionRunning());
        EXPECT_EQ(OpenNames(), (std::vector<std::string>{c.window})) << "the player can always go on";
    }
}

// Dragging pans the camera against the finger and stops at the first and the last camera point.
TEST_F(RoomSceneTest, DraggingPansAndStopsAtTheEnds) {
    SetLevelIndex(9);
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    villa->IsDrag = true;  // the sweep holds still, so that only the finger moves the camera
    Step();
    const float start = CamX();
    Drag(400.0f, 300.0f, 10);
    const float moved = CamX() - start;
    EXPECT_GT(moved, 1.0f) << "a drag to the left moves the view to the right";
    EXPECT_LT(moved, 2.5f);
    EXPECT_FLOAT_EQ(Cam().transform().position().y, RoomSceneManager::POS_Y_MAIN);

    for (int i = 0; i < 12; ++i) Drag(700.0f, 20.0f);
    EXPECT_FLOAT_EQ(CamX(), LastX(*villa));
    for (int i = 0; i < 24; ++i) Drag(20.0f, 700.0f);
    EXPECT_FLOAT_EQ(CamX(), FirstX(*villa));
    EXPECT_FLOAT_EQ(Cam().transform().position().z, RoomSceneManager::CAMERA_DEPTH_Z);
    EXPECT_TRUE(villa->IsMainMotionRunning()) << "the sweep goes on after a drag";
    villa->IsDrag = false;
    harness->StepSeconds(2.0);
    EXPECT_GT(CamX(), FirstX(*villa)) << "from where the drag left the camera";
}

// Behind the main menu the camera sweeps from one end to the other and back from stored level index 6
// on; in the room views it holds still.
TEST_F(RoomSceneTest, TheSweepRunsBehindTheMainMenuFromLevelIndexSix) {
    SetLevelIndex(6);
    engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_FLOAT_EQ(Cam().orthographicSize, RoomSceneManager::CAMERA_SIZE_DEFAULT);
    EXPECT_TRUE(villa->IsMainMotionRunning());
    const float start = CamX();
    harness->StepSeconds(1.0);
    EXPECT_GT(CamX(), start);
    bool reachedEnd = false;
    for (int s = 0; s < 90 && !reachedEnd; ++s) {
        harness->StepSeconds(0.5);
        reachedEnd = CamX() >= LastX(*villa);
    }
    EXPECT_TRUE(reachedEnd);
    harness->StepSeconds(1.5);
    EXPECT_LT(CamX(), LastX(*villa)) << "it turns back after a pause";
    EXPECT_FLOAT_EQ(villa->MainMotionDir, -1.0f);

    villa->ChangeOpenMode(Mode::Normal, false);
    EXPECT_FALSE(villa->IsMainMotionRunning());
    const float held = CamX();
    harness->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(CamX(), held);
    EXPECT_EQ(CameraModes(), (std::vector<std::string>{"None", "Normal"}));
}

// A locked area shows its lock and a label "2027" with the unlock level's number under it, in the
// language of the moment; an area whose level is cleared has neither.
TEST_F(RoomSceneTest, LockedAreasShowTheirUnlockLabels) {
    SetLevelIndex(6);
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    Step();
    struct Case {
        const char* area;
        bool locked;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {{"LivingRoom", false, "", ""},
                          {"Kitchen", false, "", ""},
                          {"GuestRoom", true, "通过第8关后解锁", "Unlocks after level 8"},
                          {"Attic", true, "通过第12关后解锁", "Unlocks after level 12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        RoomAreaUnit* area = villa->FindArea(c.area);
        ASSERT_NE(area, nullptr);
        if (area->LockRoot) {
            EXPECT_EQ(area->LockRoot->activeSelf(), c.locked);
        }
        engine::Text* label = area->UnlockLabel();
        if (!c.locked) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.chinese);
        SettingAsset::SetCurrentLanguage(SystemLanguage::English);
        Step();
        EXPECT_EQ(label->text, c.english);
        SettingAsset::SetCurrentLanguage(SystemLanguage::Chinese);
        Step();
        EXPECT_EQ(label->text, c.chinese);
    }

    // The label rides with its lock as the camera moves.
    RoomAreaUnit* guest = villa->FindArea("GuestRoom");
    auto* rect = guest->UnlockLabel()
                     ->gameObject()
                     .transform()
                     .parent()
                     ->gameObject()
                     .GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    villa->CameraMainMotion(false);
    Step();
    const float before = rect->anchoredPosition().x;
    engine::Vector3 pos = Cam().transform().position();
    pos.x += 2.0f;
    Cam().transform().SetPosition(pos);
    Step();
    EXPECT_NEAR(rect->anchoredPosition().x, before - 2.0f * 64.0f, 1.0f)
        << "64 canvas units a world unit at size 10";
}

// A view whose window is not built yet leads the player back to the main menu instead of a screen that
// cannot be left; the trace follows every switch.
TEST_F(RoomSceneTest, AViewWithoutItsWindowLeadsBackToTheMainMenu) {
    assets.Write("UI/Room.prefab.json", R"({"name": "NotAWindow"})");
    SetLevelIndex(8);
    engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    log.Clear();

    villa->ChangeOpenMode(Mode::Normal, true);
    harness->StepSeconds(1.5);
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::None);
    harness->StepSeconds(1.5);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_FLOAT_EQ(Cam().transform().position().y, RoomSceneManager::POS_Y_MAIN);
    EXPECT_TRUE(villa->IsMainMotionRunning());
    bool warned = false;
    for (const auto& m : log.Messages(engine::LogType::Warning))
        warned =
            warned || m.find("the window 'Room' of the Normal view does not exist yet") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(CameraModes(), (std::vector<std::string>{"None", "Normal", "None"}));
}

// Without its coin window the coin view leaves as the window's close would: over to the unlocked
// area, whose lock opens, then the room view and, without the room screen, the main menu.
TEST_F(RoomSceneTest, TheCoinViewWithoutItsWindowOpensTheAreaAndEndsAtTheMainMenu) {
    assets.Write("UI/RoomMoney.prefab.json", R"({"name": "NotAWindow"})");
    assets.Write("UI/Room.prefab.json", R"({"name": "NotAWindow"})");
    SetLevelIndex(8);
    engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
    RoomSceneManager::UnlockAreaKey = "GuestRoom";
    RoomSceneManager* villa = Visit(Mode::Money);
    ASSERT_NE(villa, nullptr);
    Step();
    EXPECT_FALSE(villa->RootMoney->activeSelf());
    RoomAreaUnit* guest = villa->FindArea("GuestRoom");
    ASSERT_NE(guest, nullptr);
    harness->StepSeconds(5.0);
    EXPECT_FALSE(guest->LockRoot->activeSelf());
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::None);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MainMenu"}));
    EXPECT_EQ(CameraModes(), (std::vector<std::string>{"Money", "Normal", "None"}));
}

// Of a group of alternatives only the owned one of highest Index stands; a shown item can bring its
// effect and sound; an unknown key changes nothing.
TEST_F(RoomSceneTest, FurnitureShowsTheBestOwnedAlternative) {
    SetLevelIndex(6);
    RoomDataManager::Instance()->AddItem("LivingSofa");
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    const auto unit = [&](const std::string& key) -> RoomItemUnit* {
        for (RoomItemUnit* u : villa->Units())
            if (u->Key() == key) return u;
        ADD_FAILURE() << key;
        return nullptr;
    };
    for (std::size_t i = 1; i < villa->Units().size(); ++i)
        EXPECT_LE(villa->Units()[i - 1]->Index(), villa->Units()[i]->Index());
    EXPECT_TRUE(unit("LivingSofa")->gameObject().activeSelf());
    EXPECT_FALSE(unit("LivingOldSofa")->gameObject().activeSelf()) << "the default sofa gives way";
    EXPECT_FALSE(unit("LivingRug")->gameObject().activeSelf());
    EXPECT_FALSE(unit("GuestBed")->gameObject().activeSelf()) << "visitor furniture waits for its visitor";

    villa->ShowItem("LivingOldSofa", false);
    EXPECT_TRUE(unit("LivingOldSofa")->gameObject().activeSelf());
    EXPECT_FALSE(unit("LivingSofa")->gameObject().activeSelf());

    harness->ClearTrace();
    villa->ShowItem("LivingRug", true);
    RoomItemUnit* rug = unit("LivingRug");
    EXPECT_TRUE(rug->gameObject().activeSelf());
    EXPECT_NE(rug->transform().Find("RoomShow"), nullptr) << "the effect plays at the unit";
    const auto sounds = harness->TraceEvents("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["key"], "Common:get");
    harness->StepSeconds(2.1);
    EXPECT_EQ(rug->transform().Find("RoomShow"), nullptr) << "and is gone after 2 seconds";

    const std::size_t active = [&] {
        std::size_t n = 0;
        for (RoomItemUnit* u : villa->Units()) n += u->gameObject().activeSelf() ? 1 : 0;
        return n;
    }();
    villa->ShowItem("NoSuchItem", true);
    std::size_t after = 0;
    for (RoomItemUnit* u : villa->Units()) after += u->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(after, active);
}

// A visitor room seats four visitors, each bringing the room's next piece of furniture; a fifth is
// turned away. Stored visitors are seated again on the next visit.
TEST_F(RoomSceneTest, AVisitorRoomSeatsFourWithTheirFurniture) {
    SetLevelIndex(9);
    RoomSceneManager* villa = Visit(Mode::None);
    ASSERT_NE(villa, nullptr);
    RoomAreaUnit* guest = villa->FindArea("GuestRoom");
    ASSERT_NE(guest, nullptr);
    const std::vector<std::string> visitors{"Painter", "Musician", "Chef", "Astronomer", "Painter"};
    for (std::size_t i = 0; i < visitors.size(); ++i) {
        villa->AddRoomVisitor(visitors[i], "GuestRoom");
        const std::size_t seated = std::min<std::size_t>(i + 1, 4);
        ASSERT_EQ(guest->Visitors().size(), seated);
        for (std::size_t f = 0; f < guest->ItemUnit.size(); ++f)
            EXPECT_EQ(guest->ItemUnit[f]->gameObject().activeSelf(), f < seated) << "furniture " << f;
    }
    EXPECT_EQ(guest->Visitors()[0]->transform().parent(), guest->VisitorRoot[0].get());

    RoomDataManager::Instance()->AddVisitor("Chef");
    RoomDataManager::Instance()->AddVisitor("Painter");
    villa = Visit(Mode::None);
    Step();
    guest = villa->FindArea("GuestRoom");
    ASSERT_EQ(guest->Visitors().size(), 2u);
    EXPECT_EQ(guest->Visitors()[0]->name(), "Chef");
    EXPECT_TRUE(guest->ItemUnit[1]->gameObject().activeSelf());
    EXPECT_FALSE(guest->ItemUnit[2]->gameObject().activeSelf());
}

// Leaving the coin-bonus view with an area to unlock travels at half speed to the area at room height;
// its lock opens and the room screen follows.
TEST_F(RoomSceneTest, LeavingTheCoinViewOpensTheUnlockedArea) {
    SetLevelIndex(8);
    engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
    WriteWindow("RoomMoney");
    RoomSceneManager::UnlockAreaKey = "GuestRoom";
    RoomSceneManager* villa = Visit(Mode::Money);
    ASSERT_NE(villa, nullptr);
    Step();
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"RoomMoney"}));
    EXPECT_TRUE(villa->RootMoney->activeSelf());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, RoomSceneManager::CAMERA_SIZE_MONEY);
    RoomAreaUnit* guest = villa->FindArea("GuestRoom");
    ASSERT_TRUE(guest->LockRoot->activeSelf()) << "the area to open keeps its lock until it opens";
    EXPECT_EQ(guest->UnlockLabel(), nullptr);

    int over = 0;
    villa->QuitModeMoney([&over] { ++over; });
    EXPECT_FALSE(villa->RootMoney->activeSelf());
    const engine::Vector3 from = Cam().transform().position();
    Step();
    const float firstStep = std::abs(Cam().transform().position().x - from.x);
    EXPECT_NEAR(firstStep, std::abs(guest->transform().position().x - from.x) * 5.0f / 60.0f, 1e-3f)
        << "half the default speed";
    int frames = 0;
    while (CamX() != guest->transform().position().x && frames < 600) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 600);
    EXPECT_FLOAT_EQ(Cam().transform().position().y, RoomSceneManager::POS_Y_ROOM);
    EXPECT_TRUE(guest->LockRoot->activeSelf()) << "the lock plays its opening";
    EXPECT_EQ(over, 0);
    harness->StepSeconds(1.1);
    EXPECT_EQ(over, 0);
    harness->StepSeconds(0.2);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(guest->LockRoot->activeSelf());
    EXPECT_FLOAT_EQ(Cam().orthographicSize, RoomSceneManager::CAMERA_SIZE_DEFAULT);
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::Money) << "the mode stays until a window changes it";
}

// Leaving the villa for any scene resets its open state.
TEST_F(RoomSceneTest, LeavingTheVillaResetsTheOpenState) {
    SetLevelIndex(6);
    engine::PlayerPrefs::SetInt("_FirstShowMuseum_", 1);
    RoomSceneManager::UnlockAreaKey = "Kitchen";
    ASSERT_NE(Visit(Mode::Normal), nullptr);
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::Normal);
    WriteScene("Elsewhere");
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Elsewhere"));
    EXPECT_EQ(RoomSceneManager::Instance(), nullptr);
    EXPECT_EQ(RoomSceneManager::CurrentOpenMode, Mode::None);
    EXPECT_EQ(RoomSceneManager::UnlockAreaKey, "");
    EXPECT_EQ(RoomSceneManager::NextLevelConfig, nullptr);
}

// The villa is drawn in warm fills with brown outlines: no picture of it has black in it, as a line
// drawn without "no fill" would have (an open path's area is filled black by default).
TEST_F(RoomSceneTest, NoVillaPictureHasBlackInIt) {
    const std::filesystem::path folder = std::filesystem::path(RV_DEFAULT_ASSETS) / "Texture" / "Villa";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string name = "Texture/Villa/" + entry.path().stem().string();
        const auto texture = engine::Texture2D::Load(Engine().assets(), name);
        ASSERT_NE(texture, nullptr) << name;
        ++pictures;
        int black = 0;
        for (const engine::Color32 p : texture->pixelData()) {
            if (p.a > 128 && p.r < 24 && p.g < 24 && p.b < 24) ++black;
        }
        EXPECT_EQ(black, 0) << name << " has black pixels";
    }
    EXPECT_GT(pictures, 20);
}

}  // namespace
}  // namespace rv
