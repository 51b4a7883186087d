// The player-info bar as the window manager makes it from its shipped asset: the coin counter's count,
// its stream of flying coins, following coin changes only while active, the flying coin itself, the
// click bounce of buttons and the bar's look in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlayerInfoFixture.h"
#include "core/GameData.h"
#include "core/GameRandom.h"
#include "core/SystemLanguage.h"
#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "localization/SettingAsset.h"
#include "ui/ButtonClickAnimation.h"
#include "ui/CoinAnimation.h"
#include "ui/PlayerInfoCurrency.h"
#include "ui/PlayerInfoItem.h"
#include "ui/UIManager.h"

namespace rv {
namespace {

using engine::Vector3;
using playerinfo_testing::ExpectNear;
using playerinfo_testing::PlayerInfoTest;

// Samples the number after each step and compares chosen frames with a straight blend that lasts
// one second, whatever the step length. It then checks the whole run for direction and for a
// steady end.
TEST_F(PlayerInfoTest, TheCountBlendsOnTheFixedStepAndEndsExactlyOnTheTotal) {
    struct Case {
        const char* name;
        int from;
        int to;
        float fixedStep;
        std::map<int, std::string> shownAt;  // frames after the change
        int lastFrame;                       // the total shows from this frame on
    };
    // The blend drops its fraction. 100 to 301 at 0.02 s takes 50 frames: frame 25 gives 200.5,
    // shown as 200, and frame 49 gives 296.98, shown as 296. 300 to 41 at 0.05 s takes 20 frames:
    // frame 10 gives 170.5, shown as 170, and frame 19 gives 53.95, shown as 53. The gain of 7
    // gives 3.5 and 6.86, shown as 3 and 6.
    const std::vector<Case> cases = {
        {"a gain on the default step", 100, 301, 0.02f, {{0, "100"}, {25, "200"}, {49, "296"}}, 50},
        {"a loss on a longer step", 300, 41, 0.05f, {{0, "300"}, {10, "170"}, {19, "53"}}, 20},
        {"a small gain", 0, 7, 0.02f, {{0, "0"}, {25, "3"}, {49, "6"}}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetFixedDeltaTime(c.fixedStep);
        // The starting amount is set before the bar is made, so it is shown as it is and the later
        // change is the only one counted.
        GameData::SetCoin(c.from, std::nullopt, false);
        PlayerInfoItem& bar = MakeBar();
        EXPECT_EQ(Shown(bar), std::to_string(c.from)) << "a new bar shows the coins";

        GameData::SetCoin(c.to, std::nullopt, false);
        // Entry 0 is read before any step, so an index into shown is the number of frames since
        // the change.
        std::vector<int> shown{Counter(bar).ShownNum()};
        // Ten frames past the end prove that the total stays put once it is reached.
        for (int frame = 1; frame <= c.lastFrame + 10; ++frame) {
            Step();
            shown.push_back(Counter(bar).ShownNum());
            EXPECT_EQ(Shown(bar), std::to_string(shown.back())) << "frame " << frame;
        }
        for (const auto& [frame, text] : c.shownAt)
            EXPECT_EQ(std::to_string(shown[frame]), text) << "frame " << frame;
        // Catches a count that finishes early, for example by rounding 6.86 up to 7.
        EXPECT_NE(shown[c.lastFrame - 1], c.to) << "still counting one frame before the end";
        for (int frame = c.lastFrame; frame < static_cast<int>(shown.size()); ++frame)
            EXPECT_EQ(shown[frame], c.to) << "frame " << frame;
        // A loss is checked by reading the list backwards, where falling numbers must appear
        // sorted.
        EXPECT_TRUE(c.from < c.to ? std::is_sorted(shown.begin(), shown.end())
                                  : std::is_sorted(shown.rbegin(), shown.rend()))
            << "the count moves one way";
        EXPECT_FALSE(Counter(bar).IsCounting());
        EXPECT_TRUE(Coins(bar).empty());
        // The bar is removed before the next case, so it does not react to that case's coin
        // changes.
        Engine().world().Destroy(&bar.gameObject());
        Step();
    }
}

// Records the frame at which each coin appears, stops one frame short of the count's end to check
// that all coins have landed, then takes the last step to see the total.
TEST_F(PlayerInfoTest, OnlyAGainFromAPlaceSendsCoinsEveryTenthOfASecondThatLandBeforeTheCountEnds) {
    struct Case {
        const char* name;
        int from;
        int to;
        bool fromPlace;
        std::vector<int> spawnFrames;
    };
    // The count lasts 50 frames and a flight 25. The coin of frame 20 starts with 0.6 s left and
    // lands by frame 45; at frame 25 just 0.5 s is left, so the stream has ended.
    const std::vector<Case> cases = {
        // 0.1 s is five fixed steps; a coin takes 0.5 s, so none starts once 0.5 s or less is left.
        {"a gain from a place", 0, 500, true, {0, 5, 10, 15, 20}},
        {"a loss from a place", 500, 200, true, {}},
        {"a gain from nowhere", 0, 500, false, {}},
        {"no change from a place", 80, 80, true, {}},
    };
    const Vector3 place = PlaceOnCanvas({0, -300});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Landing sounds are counted from the trace, so those of the previous case must be cleared
        // first.
        harness->ClearTrace();
        GameData::SetCoin(c.from, std::nullopt, false);
        PlayerInfoItem& bar = MakeBar();
        GameData::SetCoin(c.to, c.fromPlace ? std::optional<Vector3>(place) : std::nullopt, false);
        CoinWatch watch;
        // Looks before any step, so a coin made by the SetCoin call itself is noted as frame 0.
        Watch(bar, watch, 0);
        // Ends after 49 steps, one short of the full second.
        for (int frame = 1; frame < 50; ++frame) {
            Step();
            Watch(bar, watch, frame);
        }
        EXPECT_EQ(watch.spawnFrames, c.spawnFrames);
        EXPECT_TRUE(Coins(bar).empty()) << "every coin has landed before the count ends";
        // One landing sound per coin: five for the gain from a place, none for the other cases.
        EXPECT_EQ(Traced(CoinAnimation::kLandSound), static_cast<int>(c.spawnFrames.size()));
        // With 80 to 80 the total is on show from the start, so the check would fail there.
        if (c.from != c.to) {
            EXPECT_NE(Shown(bar), std::to_string(c.to)) << "the count is not over yet";
        }
        // The fiftieth step completes the count.
        Step();
        EXPECT_EQ(Shown(bar), std::to_string(c.to));
        Engine().world().Destroy(&bar.gameObject());
        Step();
    }
}

// Changes the coins a second time while the first count is running, then checks the value at the
// switch, halfway through the new count and at its end. The extremes and the coin frames show that
// nothing of the first count or its stream carries on.
TEST_F(PlayerInfoTest, ASecondChangeMidCountRestartsFromTheNumberThenShown) {
    struct Case {
        const char* name;
        int first;
        int second;
        bool fromPlace;
        int switchFrame;
        std::string shownAtSwitch;
        std::string shownHalfwayAfter;  // 25 frames after the second change
        std::vector<int> spawnFrames;
    };
    // First case: 1001 × 10/50 is 200.2, shown as 200; halfway from there to 501 is 350.5, shown
    // as 350. The total falls, yet the shown number keeps rising, as 200 is still below 501.
    // Second case: 1001 × 12/50 gives 240, and halfway to 2001 is 1120.5, shown as 1120. The first
    // stream would have sent a coin at frame 15; its absence from the list shows that the stream
    // was replaced, and the new one runs at 12, 17, 22, 27 and 32.
    const std::vector<Case> cases = {
        {"a loss during a gain", 1001, 501, false, 10, "200", "350", {}},
        // The second gain starts its own stream at once.
        {"a gain during a gain", 1001, 2001, true, 12, "240", "1120", {0, 5, 10, 12, 17, 22, 27, 32}},
    };
    const Vector3 place = PlaceOnCanvas({100, -400});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::SetCoin(0, std::nullopt, false);
        PlayerInfoItem& bar = MakeBar();
        const auto from = c.fromPlace ? std::optional<Vector3>(place) : std::nullopt;
        GameData::SetCoin(c.first, from, false);
        CoinWatch watch;
        Watch(bar, watch, 0);
        for (int frame = 1; frame <= c.switchFrame; ++frame) {
            Step();
            Watch(bar, watch, frame);
        }
        EXPECT_EQ(Shown(bar), c.shownAtSwitch);
        GameData::SetCoin(c.second, from, false);
        EXPECT_EQ(Shown(bar), c.shownAtSwitch) << "the new count starts from the number shown";
        // Looks at the switch frame a second time, now for the coin the second change made. Coins
        // already seen are kept by id, so they are not noted twice.
        Watch(bar, watch, c.switchFrame);
        // Tracking starts from the number at the switch. If the first count still wrote its
        // values, a number on its way to 1001 would push the highest above 501 in the first case.
        int highest = Counter(bar).ShownNum();
        int lowest = highest;
        for (int frame = 1; frame <= 60; ++frame) {
            Step();
            Watch(bar, watch, c.switchFrame + frame);
            highest = std::max(highest, Counter(bar).ShownNum());
            lowest = std::min(lowest, Counter(bar).ShownNum());
            if (frame == 25) {
                EXPECT_EQ(Shown(bar), c.shownHalfwayAfter);
            }
        }
        EXPECT_EQ(Shown(bar), std::to_string(c.second));
        EXPECT_EQ(highest, std::max(std::stoi(c.shownAtSwitch), c.second)) << "the first count is over";
        EXPECT_EQ(lowest, std::min(std::stoi(c.shownAtSwitch), c.second));
        EXPECT_EQ(watch.spawnFrames, c.spawnFrames);
        Engine().world().Destroy(&bar.gameObject());
        Step();
    }
}

// Takes one bar through being hidden at rest, hidden while counting, and active with a hidden
// counter. Each time the number must be written outright, with no count and no coins left running.
TEST_F(PlayerInfoTest, AnInactiveBarIgnoresCoinChangesAndCatchesUpWhenActivated) {
    GameData::SetCoin(10, std::nullopt, false);
    PlayerInfoItem& bar = MakeBar();
    const Vector3 place = PlaceOnCanvas({0, 0});
    EXPECT_TRUE(bar.IsListening());

    bar.gameObject().SetActive(false);
    EXPECT_FALSE(bar.IsListening());
    // A place is given too, so this would send coins if the bar were listening.
    GameData::SetCoin(99, place, false);
    Step(60);
    EXPECT_EQ(Shown(bar), "10");
    EXPECT_TRUE(Coins(bar).empty());

    bar.gameObject().SetActive(true);
    EXPECT_EQ(Shown(bar), "99") << "written at once on activation, not counted";
    EXPECT_FALSE(Counter(bar).IsCounting());
    EXPECT_TRUE(bar.IsListening());
    // Shows that the bar follows changes again after activation, and leaves a count running for
    // the next part.
    GameData::SetCoin(120, std::nullopt, false);
    EXPECT_TRUE(Counter(bar).IsCounting());

    // Hidden mid-count: the count stops and the bar shows the total when it is back.
    Step(5);
    bar.gameObject().SetActive(false);
    // Changed while the bar is hidden, so 150 can only come from the refresh on activation; a
    // resumed count would head for 120.
    GameData::SetCoin(150, std::nullopt, false);
    bar.gameObject().SetActive(true);
    EXPECT_EQ(Shown(bar), "150");
    // Longer than a full count, so a leftover of the stopped one would have had time to overwrite
    // the number.
    Step(60);
    EXPECT_EQ(Shown(bar), "150");

    // A counter whose own object is hidden in an active bar writes every change at once.
    Counter(bar).gameObject().SetActive(false);
    // The bar itself is still active and hears the change; only the counter cannot animate it. The
    // place is ignored as well, so no coin appears.
    GameData::SetCoin(400, place, false);
    EXPECT_EQ(Shown(bar), "400");
    EXPECT_FALSE(Counter(bar).IsCounting());
    EXPECT_TRUE(Coins(bar).empty());
}

TEST_F(PlayerInfoTest, TheBarListensToCoinChangesOnlyWhileItIsActiveAndAlive) {
    // The checks for an empty listener list below mean nothing if another listener is already
    // there, so the test stops.
    ASSERT_TRUE(GameData::OnCoinUpdate().empty()) << "a listener left over from another test";
    PlayerInfoItem& bar = MakeBar();
    EXPECT_FALSE(GameData::OnCoinUpdate().empty());
    bar.gameObject().SetActive(false);
    EXPECT_TRUE(GameData::OnCoinUpdate().empty());
    bar.gameObject().SetActive(true);
    // Activating an active bar again must not register it twice. A second registration could stay
    // behind after the bar is destroyed and would show in the last check for an empty list.
    bar.gameObject().SetActive(true);
    EXPECT_FALSE(GameData::OnCoinUpdate().empty());
    Engine().world().Destroy(&bar.gameObject());
    // The list is checked after a step, once the destruction has been carried out.
    Step();
    EXPECT_TRUE(GameData::OnCoinUpdate().empty());
    GameData::SetCoin(5, PlaceOnCanvas({0, 0}), false);  // nothing left to reach
    Step();
}

// Follows one coin sent by a real gain and compares its path with a straight line between the
// place and the icon, both converted from world space into the coin area's local space.
TEST_F(PlayerInfoTest, ACoinFliesFromTheGainsPlaceOntoTheIconInTheCoinAreasSpace) {
    GameData::SetCoin(0, std::nullopt, false);
    PlayerInfoItem& bar = MakeBar();
    // Draws of 0: no scatter, so the coin starts on the place itself.
    GameRandom::ScopedSource noScatter([](std::int64_t lo, std::int64_t) { return lo; });
    const Vector3 place = PlaceOnCanvas({-150, -500});
    GameData::SetCoin(300, place, false);
    // Read straight after the change, before any step, so the list holds just the first coin of
    // the stream.
    const std::vector<engine::Object*> coins = Coins(bar);
    ASSERT_EQ(coins.size(), 1u);
    engine::Transform& area = *Counter(bar).Root_CoinAnime;
    const Vector3 start = area.InverseTransformPoint(place);
    const Vector3 end = area.InverseTransformPoint(Counter(bar).Im_Icon->transform().position());
    // With start and end close together, a coin that did not move would pass the position checks.
    ASSERT_GT(Vector3::Distance(start, end), 100.0f) << "the place is away from the icon";
    // The reference turns false once the coin is destroyed, so it can be tested after landing,
    // when the plain pointer in coins must no longer be used.
    const engine::Ref<engine::Object> coin(coins[0]);
    // The path lies at depth 0, whatever depth the converted place has.
    ExpectNear(coin->transform().localPosition(), {start.x, start.y, 0}, "at the start");
    // A flight of 0.5 s is 25 steps of 0.02 s, so 12 steps cover 12/25, or 0.48, of the way.
    Step(12);
    ExpectNear(coin->transform().localPosition(),
               Vector3::Lerp({start.x, start.y, 0}, {end.x, end.y, 0}, 0.48f), "12 of 25 steps on");
    Step(12);
    ASSERT_TRUE(coin) << "still flying after 24 steps";
    EXPECT_EQ(Traced(CoinAnimation::kLandSound), 0);
    Step();
    EXPECT_FALSE(coin) << "landed and destroyed after 25 steps";
    EXPECT_EQ(Traced(CoinAnimation::kLandSound), 1);
}

// Plays the coin directly, without a counter's stream, and feeds it fixed draws so that the
// scattered start can be worked out. It follows each coin through placement, the step before the
// end, the callback and destruction.
TEST_F(PlayerInfoTest, AFlyingCoinScattersAroundItsStartLandsOnItsEndCallsBackAndGoes) {
    struct Case {
        const char* name;
        std::int64_t draw;  // every draw, as a share of the unit steps
        Vector3 scatter;    // CircleRange 100 times the drawn point of the unit circle
    };
    const std::int64_t steps = GameRandom::kUnitSteps;
    // The distance goes with the square root of the draw and the angle with the draw itself. A
    // quarter gives 0.5 × 100 = 50 at a quarter turn, which is straight up; a draw of 1 gives 100
    // after a full turn, back to the right.
    const std::vector<Case> cases = {
        {"draws of 0: the centre", 0, {0, 0, 0}},
        {"draws of a quarter: half the radius, straight up", steps / 4, {0, 50, 0}},
        {"draws of 1: the full radius, to the right", steps, {100, 0, 0}},
    };
    PlayerInfoItem& bar = MakeBar();
    const auto prefab = engine::Prefab::Load(Engine().assets(), "UI/Unit/CoinFly");
    ASSERT_TRUE(prefab);
    // Both ends have a depth other than 0, to show that the flight drops it.
    const Vector3 startLocal{10, 20, 7};
    const Vector3 endLocal{-50, 80, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness->ClearTrace();
        // Lives for one pass of the loop, so each case flies with its own draw.
        GameRandom::ScopedSource source([&c](std::int64_t, std::int64_t) { return c.draw; });
        engine::Object* obj = engine::Prefab::Instantiate(*prefab, Counter(bar).Root_CoinAnime.get());
        ASSERT_NE(obj, nullptr);
        auto* flight = obj->GetComponent<CoinAnimation>();
        ASSERT_NE(flight, nullptr);
        const engine::Ref<engine::Object> coin(obj);
        int ends = 0;
        std::optional<Vector3> landedAt;
        // The callback reads the position through the reference, so the coin must still exist when
        // it is called; destruction has to come after it.
        flight->Play(startLocal, endLocal, [&] {
            ++ends;
            landedAt = coin->transform().localPosition();
        });
        const Vector3 start{startLocal.x + c.scatter.x, startLocal.y + c.scatter.y, 0};
        ExpectNear(coin->transform().localPosition(), start, "placed at once, at depth 0");
        // 24 of 25 steps, or 0.96 of the way.
        Step(24);
        EXPECT_EQ(ends, 0);
        ASSERT_TRUE(coin);
        ExpectNear(coin->transform().localPosition(),
                   Vector3::Lerp(start, {endLocal.x, endLocal.y, 0}, 0.96f), "one step before the end");
        Step();
        EXPECT_EQ(ends, 1);
        ASSERT_TRUE(landedAt.has_value());
        ExpectNear(*landedAt, {endLocal.x, endLocal.y, 0}, "on the end when it calls back");
        EXPECT_FALSE(coin) << "destroyed";
        EXPECT_EQ(Traced(CoinAnimation::kLandSound), 1);
        // Further steps show that the callback runs once and not again after landing.
        Step(5);
        EXPECT_EQ(ends, 1);
    }
}

// Sends a real press and release at the button's place on the screen and watches its scale for
// longer than the clip lasts. A button or its group can each block the bounce.
TEST_F(PlayerInfoTest, AClickBouncesAButtonOnlyWhileItIsInteractable) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        bool bounces;
    };
    const std::vector<Case> cases = {
        {"an interactable button", true, true, true},
        {"a button that is not interactable", false, true, false},
        {"a button in a group that is not interactable", true, false, false},
    };
    const auto prefab = engine::Prefab::Load(Engine().assets(), "UI/BounceButton");
    ASSERT_TRUE(prefab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* obj = engine::Prefab::Instantiate(*prefab, &root->m_RootOther->transform());
        ASSERT_NE(obj, nullptr);
        obj->GetComponent<engine::Button>()->interactable = c.interactable;
        // The group sits on the button's own object, so it governs that button alone.
        obj->AddComponent<engine::CanvasGroup>()->interactable = c.groupInteractable;
        auto* animation = obj->GetComponent<engine::Animation>();
        ASSERT_NE(animation, nullptr);
        Step();

        const auto point = engine::UIModule::Of(Engine()).ScreenPointOf(*obj);
        ASSERT_TRUE(point.has_value());
        // Press and release are sent apart, with steps between them, to show that the bounce waits
        // for the release.
        Engine().input().Push({engine::PointerInput::Kind::Down, 0, *point});
        Step(2);
        EXPECT_FALSE(animation->isPlaying()) << "a press alone does not bounce";
        Engine().input().Push({engine::PointerInput::Kind::Up, 0, *point});
        // Both extremes start at the resting scale, so they stay at exactly 1 if nothing ever
        // touches the button.
        float lowest = 1.0f;
        float highest = 1.0f;
        bool played = false;
        // 30 frames are 0.6 s, well past the quarter of a second the bounce takes.
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            // Remembered over the frames, because the clip is already over when the loop ends.
            played = played || animation->IsPlaying(ButtonClickAnimation::kDefaultClip);
            lowest = std::min(lowest, obj->transform().localScale().x);
            highest = std::max(highest, obj->transform().localScale().x);
        }
        EXPECT_EQ(played, c.bounces);
        if (c.bounces) {
            EXPECT_LT(lowest, 0.93f) << "squeezed";
            EXPECT_GT(highest, 1.03f) << "overshoots";
        } else {
            // Compared exactly on purpose: a blocked click must not change the scale even
            // slightly.
            EXPECT_EQ(lowest, 1.0f);
            EXPECT_EQ(highest, 1.0f);
        }
        EXPECT_FALSE(animation->isPlaying()) << "a quarter of a second is over";
        // The bounce has to return to the resting size, or repeated clicks would leave the button
        // larger or smaller.
        EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(obj->transform().localScale().y, 1.0f);
        Engine().world().Destroy(obj);
        Step();
    }
}

// Calls the click handler on an object that has no Animation and expects a single error naming
// both the object and the clip.
TEST_F(PlayerInfoTest, AButtonWithoutAnAnimationReportsTheMissingClipPlayer) {
    engine::Object* obj = Engine().world().CreateObject("Bare", &root->m_RootOther->transform());
    obj->AddComponent<engine::RectTransform>();
    auto* bounce = obj->AddComponent<ButtonClickAnimation>();
    EXPECT_EQ(bounce->ClipName, "UIBtn_Click_ScaleBounce");
    // True although nothing can play: the result tells that the method was found by name, not that
    // the bounce ran.
    EXPECT_TRUE(bounce->CallMethod("PlayClick"));
    EXPECT_EQ(log.Count(engine::LogType::Error, "'Bare' has no Animation to play 'UIBtn_Click_ScaleBounce'"),
              1);
}

// Calls Init by name with text arguments. Refused text must leave the shown number alone and log
// an error.
TEST_F(PlayerInfoTest, TheCounterCanBeSetByNameAndRefusesTextThatIsNotANumber) {
    PlayerInfoItem& bar = MakeBar();
    struct Case {
        const char* arg;
        std::string shown;
        int errors;
    };
    // The order matters, as a refused text is expected to leave the -5 of the case before it.
    // Digits followed by a letter are refused as a whole, not read as 12.
    const std::vector<Case> cases = {{"1234", "1234", 0}, {"-5", "-5", 0}, {"12a", "-5", 1}, {"", "-5", 1}};
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // The call succeeds even for refused text, since the method exists; the refusal shows only
        // in the log and the unchanged number.
        EXPECT_TRUE(Counter(bar).CallMethod("Init", c.arg));
        EXPECT_EQ(Shown(bar), c.shown);
        errors += c.errors;
        // The log is not cleared between cases, so it is compared with the running total.
        EXPECT_EQ(log.Count(engine::LogType::Error, "is not a whole number"), errors);
    }
}

}  // namespace
}  // namespace rv
