/*
 * Drives real windows through the UI manager one engine frame at a time and checks how they close,
 * fly away and hold back early taps. Window and clip assets are written as JSON first, then the UI
 * root is created, and each test opens windows by name. Time passes only through Step, so clip
 * lengths turn into exact frame counts. Destruction is observed through engine::Ref, and closes
 * through the "window_close" trace, which is separate from the manager's list of open windows.
 */
#include "ui/UIWindowBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/UiFixture.h"
#include "ui/UIWindowInputGuard.h"

namespace rv {
namespace {

class UIWindowBaseTest : public ui_testing::UiFixture {
protected:
    // The base SetUp must run first because it prepares the asset folder and the engine used here.
    // The windows differ only where a test needs it: RoomUpgrade has a closing clip, NetWarning
    // closes only by itself, and the others are plain.
    void SetUp() override {
        UiFixture::SetUp();
        assets.Write(
            "Anim/TestClose.anim.json",
            R"({"length": 0.3, "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.3, 0]]}]})");
        WriteWindow("MessageBox");
        WriteWindow("Setting");
        // The Animation has playAutomatically off, so TestClose stays idle while the window is
        // open and starts only with Close.
        WriteWindow("RoomUpgrade", R"("m_CloseClipName": "TestClose")", "UIWindowBase",
                    R"({"type": "Animation", "clips": ["Anim/TestClose"], "playAutomatically": false})");
        WriteWindow("GDPRTips");
        WriteWindow("NetWarning", R"("m_IsOnlySelfClose": true)");
        manager = CreateRoot();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use manager
        // without checking it again.
        ASSERT_TRUE(manager);
    }

    // Names come in the order the closes were traced. The entry is written when Close starts, so a
    // window still playing its closing clip is already included.
    std::vector<std::string> ClosedNames() const {
        std::vector<std::string> names;
        for (const auto& j : harness->TraceEvents("window_close")) names.push_back(j["window"]);
        return names;
    }

    UIManager* manager = nullptr;
};

TEST_F(UIWindowBaseTest, ClosingClipDelaysDestructionAndOnCloseOpen) {
    UIWindowBase* w = manager->OpenWindow(EUIName::RoomUpgrade);
    ASSERT_TRUE(w);
    // The raw pointer w dangles once the window is destroyed. The Ref turns false instead, which
    // makes it the safe way to ask whether the window still exists.
    engine::Ref<UIWindowBase> window(w);
    // Zero stands for "not run yet". The callback stores the frame number, so the test can tell
    // when it ran and not just that it did.
    std::uint64_t ranInFrame = 0;
    w->OnCloseOpen = [&] { ranInFrame = engine::Time::frameCount(); };
    Step();

    w->Close();
    EXPECT_TRUE(OpenNames().empty()) << "off the list as soon as Close starts";
    EXPECT_EQ(ClosedNames(), (std::vector<std::string>{"RoomUpgrade"}));
    EXPECT_TRUE(w->GetComponent<engine::Animation>()->IsPlaying("TestClose"));

    const std::uint64_t closedAt = engine::Time::frameCount();
    Step(17);  // 0.3 s is 18 frames at 60 a second
    EXPECT_TRUE(window) << "still playing its closing clip";
    EXPECT_EQ(ranInFrame, 0u);
    Step();
    EXPECT_FALSE(window) << "destroyed once the clip's length has passed";
    EXPECT_EQ(ranInFrame, closedAt + 18) << "OnCloseOpen runs with the destruction";
    // Still one entry: the destruction at the clip's end adds no second "window_close" to the one
    // traced by Close.
    EXPECT_EQ(ClosedNames().size(), 1u);
}

TEST_F(UIWindowBaseTest, WithoutAClipTheWindowGoesAtTheEndOfTheFrame) {
    struct Case {
        const char* what;
        EUIName name;
        std::string clipName;
    };
    // The two ways to have nothing to play: an empty name, and a name that is set but missing from
    // an Animation that holds only TestClose.
    const Case cases[] = {
        {"no clip name", EUIName::MessageBox, ""},
        {"a name the window's Animation does not hold", EUIName::RoomUpgrade, "Missing"},
    };
    for (const Case& c : cases) {
        UIWindowBase* w = manager->OpenWindow(c.name);
        ASSERT_TRUE(w) << c.what;
        // Set after opening, so Close has to read the current value. With the asset's own
        // TestClose, the second case would outlive the single Step below.
        w->m_CloseClipName = c.clipName;
        engine::Ref<UIWindowBase> window(w);
        int ran = 0;
        w->OnCloseOpen = [&] { ++ran; };
        w->Close();
        w->Close();  // a second call while closing changes nothing
        // Even without a clip, Close does not destroy the window on the spot; w stays usable until
        // the frame ends.
        EXPECT_TRUE(window) << c.what;
        Step();
        EXPECT_FALSE(window) << c.what;
        EXPECT_EQ(ran, 1) << c.what;
    }
}

TEST_F(UIWindowBaseTest, OnCloseOpenCanOpenTheNextWindow) {
    UIWindowBase* first = manager->OpenWindow(EUIName::MessageBox);
    // The callback runs inside Step, when MessageBox has already left the list, so Setting gets
    // the depth of a first window.
    first->OnCloseOpen = [this] { manager->OpenWindow(EUIName::Setting); };
    first->Close();
    Step();
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"Setting"}));
    EXPECT_EQ(manager->GetOpenWindow(EUIName::Setting)->Depth(), 50) << "nothing else was open any more";
}

TEST_F(UIWindowBaseTest, DestroyedWithoutCloseLeavesTheListButDoesNotRunOnCloseOpen) {
    UIWindowBase* w = manager->OpenWindow(EUIName::MessageBox);
    bool ran = false;
    w->OnCloseOpen = [&] { ran = true; };
    // Destroys the object behind the manager's back. The list must still drop the window, but
    // OnCloseOpen belongs to Close and stays silent.
    Engine().world().Destroy(&w->gameObject());
    Step();
    EXPECT_TRUE(OpenNames().empty());
    EXPECT_FALSE(ran);
}

TEST_F(UIWindowBaseTest, CloseAllKeepsConsentTipsAndSelfClosingWindows) {
    // GDPRTips is written without m_IsOnlySelfClose, so its survival does not come from that flag,
    // unlike NetWarning's.
    for (EUIName name : {EUIName::MessageBox, EUIName::GDPRTips, EUIName::NetWarning, EUIName::RoomUpgrade,
                         EUIName::Setting}) {
        ASSERT_TRUE(manager->OpenWindow(name)) << ToString(name);
    }
    engine::Ref<UIWindowBase> animated(manager->GetOpenWindow(EUIName::RoomUpgrade));
    manager->CloseAllWindow();
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"GDPRTips", "NetWarning"}));
    EXPECT_EQ(ClosedNames(), (std::vector<std::string>{"MessageBox", "RoomUpgrade", "Setting"}));
    EXPECT_TRUE(animated) << "a closing clip still plays after CloseAllWindow";
    EXPECT_EQ(manager->GetCurrentWindowDepth(false), 70) << "the top kept window, NetWarning";
    Step(18);
    EXPECT_FALSE(animated);
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"GDPRTips", "NetWarning"}));
}

TEST_F(UIWindowBaseTest, MoveScaleToFliesToThePointWhileShrinking) {
    UIWindowBase* w = manager->OpenWindow(EUIName::MessageBox);
    engine::Ref<UIWindowBase> window(w);
    engine::Object* maskObject = Engine().world().CreateObject("Mask", &manager->m_RootOther->transform());
    auto* mask = maskObject->AddComponent<engine::Image>();
    Step();
    engine::Transform& t = w->transform();
    const engine::Vector3 start = t.position();
    const engine::Vector3 target = start + engine::Vector3{200, -400, 0};
    // The expected values below are built on a fixed step of 0.02; with another value they would
    // all be off.
    ASSERT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

    // The coroutine's first part runs within StartCoroutine, so the mask is already transparent
    // before any Step.
    w->StartCoroutine(w->MoveScaleTo(target, mask));
    EXPECT_EQ(mask->color.a, 0.0f) << "the mask goes transparent first";
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(t.position(), start);
    // The remaining time falls by the fixed step (0.02) once a frame, whatever the frame's length.
    for (int frame = 1; frame < 24; ++frame) {
        Step();
        // For example, at frame 10 the remaining time is 0.5 - 0.2 = 0.3, so the scale is 0.6 and
        // the window has covered 0.4 of the way: 80 to the right and 160 down.
        const float remaining = 0.5f - 0.02f * static_cast<float>(frame);
        ASSERT_TRUE(window) << "frame " << frame;
        EXPECT_NEAR(t.localScale().x, 2.0f * remaining, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(t.localScale().y, 2.0f * remaining, 1e-4f) << "frame " << frame;
        const engine::Vector3 expected = engine::Vector3::Lerp(start, target, 1.0f - 2.0f * remaining);
        EXPECT_NEAR(t.position().x, expected.x, 0.05f) << "frame " << frame;
        EXPECT_NEAR(t.position().y, expected.y, 0.05f) << "frame " << frame;
    }
    EXPECT_EQ(OpenNames().size(), 1u);
    Step();  // the 25th step of 0.02 brings the remaining time to 0
    EXPECT_TRUE(OpenNames().empty()) << "closed when the remaining time reaches 0";
    EXPECT_FALSE(window);
}

// A tap on a window's button: pressed `pressFrame` frames after the window opened, released
// `holdFrames` later. Frames are 1/60 s of unscaled time.
struct GuardCase {
    const char* what;
    const char* pop;  // the Pop child's Animation, or "" for none
    // False writes the Pop child as inactive, so its clip has no chance to play.
    bool popActive;
    int pressFrame;
    int holdFrames;
    // Set after the window opens; 0 stops the game clock while unscaled time runs on.
    float timeScale;
    bool clicked;
};

// gtest finds this by argument lookup and prints the case's description in failures instead of its
// raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

class WindowInputGuard : public UIWindowBaseTest, public ::testing::WithParamInterface<GuardCase> {};

// The opening clip is 0.35 s (21 frames).
TEST_P(WindowInputGuard, ButtonsTakeTapsOnceTheOpeningClipIsOver) {
    const GuardCase& c = GetParam();
    assets.Write("Anim/TestPop.anim.json",
                 R"({"length": 0.35, "curves": [{"property": "localScale.x", "keys": [[0, 0.6], [0.35, 1]]}]})");
    assets.Write("Anim/TestSpin.anim.json",
                 R"({"length": 0.35, "wrapMode": "Loop", "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.35, 1]]}]})");
    std::string pop;
    // Tests the first character, so "" adds no child. The text starts with a comma because it
    // follows Btn_Ok in the children array.
    if (*c.pop) {
        pop = std::string(R"(, {"name": "Pop", "active": )") + (c.popActive ? "true" : "false") +
              R"(, "components": [{"type": "RectTransform"}, )" + c.pop + "]}";
    }
    assets.Write("UI/NewAward.prefab.json",
                 std::string(R"({"name": "Window", "components": [)"
                             R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
                             R"({"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "UIWindowBase"}],)"
                             R"( "children": [{"name": "Btn_Ok", "components": [)"
                             R"({"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]})") +
                     pop + "]}");
    Step();
    UIWindowBase* w = manager->OpenWindow(EUIName::NewAward);
    ASSERT_TRUE(w);
    engine::Time::SetTimeScale(c.timeScale);
    auto* button = w->transform().Find("Btn_Ok")->gameObject().GetComponent<engine::Button>();
    ASSERT_TRUE(button);
    int clicks = 0;
    button->onClick.Connect([&] { ++clicks; });
    const auto at = Engine().events().ScreenPointOf(button->gameObject());
    ASSERT_TRUE(at);

    // Input pushed now is handled by the next Step, so the press falls in frame pressFrame: for 4,
    // three frames pass and the fourth sees it.
    Step(c.pressFrame - 1);
    Engine().input().Push({engine::PointerInput::Kind::Down, 0, *at});
    Step();
    Engine().input().Push({engine::PointerInput::Kind::Up, 0, *at});
    Step(c.holdFrames);
    Step();
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.what;
    // Tops the run up to at least 24 frames, past the 21 of the clip. Press 4 and hold 3 have used
    // 8, so 16 follow; press 22 and hold 3 have used 26, so none do.
    Step(std::max(0, 24 - c.pressFrame - c.holdFrames - 1));
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(w->inputGuarded()) << c.what << ": over by now";
    // The guard is a child object of the window and is removed when it ends, not just switched
    // off.
    EXPECT_EQ(w->transform().Find(UIWindowInputGuard::kObjectName), nullptr) << c.what << ": and gone";
}

constexpr const char* kPop = R"({"type": "Animation", "clip": "Anim/TestPop"})";

// The press frames bracket the clip's end at frame 21: 20 is still refused, 22 is accepted. Tests
// are named by index because the descriptions contain spaces, which gtest names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowInputGuard,
    ::testing::Values(
        GuardCase{"a tap during the opening clip", kPop, true, 4, 3, 1.0f, false},
        GuardCase{"a tap near the clip's end", kPop, true, 20, 3, 1.0f, false},
        GuardCase{"a tap once the clip is over", kPop, true, 22, 3, 1.0f, true},
        GuardCase{"pressed during the clip, released after it", kPop, true, 18, 10, 1.0f, false},
        GuardCase{"no opening clip", "", true, 1, 3, 1.0f, true},
        GuardCase{"a looping clip is no opening", R"({"type": "Animation", "clip": "Anim/TestSpin"})", true, 4, 3,
                  1.0f, true},
        GuardCase{"a clip that does not play by itself",
                  R"({"type": "Animation", "clip": "Anim/TestPop", "playAutomatically": false})", true, 4, 3, 1.0f,
                  true},
        GuardCase{"the clip of a part not shown", kPop, false, 4, 3, 1.0f, true},
        GuardCase{"a stopped game clock holds no guard up", kPop, true, 22, 3, 0.0f, true},
        GuardCase{"a stopped game clock guards as long", kPop, true, 4, 3, 0.0f, false}),
    [](const ::testing::TestParamInfo<GuardCase>& p) { return "Case" + std::to_string(p.index); });

// The guard stands over the window's own area only when it has buttons to guard: an opening picture
// without buttons leaves the window beneath it usable.
TEST_F(UIWindowBaseTest, AWindowWithoutButtonsGuardsNothing) {
    assets.Write("Anim/TestPop.anim.json",
                 R"({"length": 0.35, "curves": [{"property": "localScale.x", "keys": [[0, 0.6], [0.35, 1]]}]})");
    // Replaces the plain Setting from SetUp. Image and Button sit on the full-screen window object
    // itself, so a tap anywhere on it counts.
    WriteWindow("Setting", "", "UIWindowBase", R"({"type": "Image"}, {"type": "Button"})");
    WriteWindow("FloatingTips", "", "UIWindowBase", R"({"type": "Animation", "clip": "Anim/TestPop"})");
    UIWindowBase* below = manager->OpenWindow(EUIName::Setting);
    ASSERT_TRUE(below);
    // Half a second for the lower window to settle before the tips open over it.
    Step(30);
    UIWindowBase* tips = manager->OpenWindow(EUIName::FloatingTips);
    ASSERT_TRUE(tips);
    // The clip is recognised as an opening one, so the missing guard is down to the missing
    // buttons.
    EXPECT_FLOAT_EQ(tips->OpeningClipSeconds(), 0.35f);
    EXPECT_FALSE(tips->inputGuarded());
    int clicks = 0;
    below->GetComponent<engine::Button>()->onClick.Connect([&] { ++clicks; });
    // The middle of the 720 x 1280 screen, where both full-screen windows overlap.
    Engine().input().Push({engine::PointerInput::Kind::Down, 0, {360, 640}});
    Step();
    Engine().input().Push({engine::PointerInput::Kind::Up, 0, {360, 640}});
    Step(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace rv
