// Scripted pointer input: the script format, when steps happen, and a script played through the event
// system on a scene.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Json;
using engine::ScriptedInput;
using testing_support::EngineHarness;
using testing_support::LogCapture;
using testing_support::TempDir;
using Step = ScriptedInput::Step;
using Point = ScriptedInput::Point;
using Log = std::vector<std::string>;

bool Parse(const char* text, std::optional<std::string>& scene, std::vector<Step>& steps,
           std::string& error) {
    Json doc;
    std::string why;
    // Broken JSON is a mistake in the test itself and is reported here; the return value speaks
    // only of the script format.
    EXPECT_TRUE(engine::JsonUtil::Parse(text, doc, why)) << why;
    return ScriptedInput::Parse(doc, scene, steps, error);
}

TEST(ScriptFormat, ReadsEveryKindOfStepAndPoint) {
    std::optional<std::string> scene;
    std::vector<Step> steps;
    std::string error;
    // The steps are out of order on purpose, the drag at 2 s coming first, and two share the time
    // 1 s. The points are given in all their forms: screen pair, bare object name, and objects
    // with "object" or "world".
    ASSERT_TRUE(Parse(R"({"scene": "Lobby", "steps": [
        {"t": 2, "drag": "Board/Slider", "to": {"world": [1, 2, 3]}, "seconds": 0.25},
        {"t": 0.5, "down": [10, 20], "finger": 2},
        {"t": 1, "tap": {"object": "Play"}},
        {"t": 1, "move": [11, 21], "finger": 2},
        {"t": 3, "path": [[0, 0], "A", {"world": [0, 1]}]},
        {"t": 4, "hold": [5, 5]},
        {"t": 5, "up": [12, 22], "finger": 2}]})",
                      scene, steps, error))
        << error;
    EXPECT_EQ(scene, "Lobby");
    ASSERT_EQ(steps.size(), 7u);
    // Sorted by time; equal times keep their order.
    std::vector<Step::Kind> kinds;
    for (const auto& s : steps) kinds.push_back(s.kind);
    EXPECT_EQ(kinds,
              (std::vector<Step::Kind>{Step::Kind::Down, Step::Kind::Tap, Step::Kind::Move, Step::Kind::Drag,
                                       Step::Kind::Path, Step::Kind::Hold, Step::Kind::Up}));
    // The indices from here on follow the sorted order, not the text: 0 is the down at 0.5 s, 1
    // the tap, 3 the drag.
    EXPECT_EQ(steps[0].finger, 2);
    EXPECT_EQ(steps[0].points[0].screen, engine::Vector2(10, 20));
    EXPECT_EQ(steps[1].points[0].kind, Point::Kind::Object);
    EXPECT_EQ(steps[1].points[0].object, "Play");
    EXPECT_FLOAT_EQ(steps[1].seconds, 0.05f);  // a tap's default
    // A drag is stored as two points, its start and its "to", so it has the same shape as a path.
    EXPECT_EQ(steps[3].points.size(), 2u);
    EXPECT_EQ(steps[3].points[1].kind, Point::Kind::World);
    EXPECT_EQ(steps[3].points[1].world, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(steps[3].seconds, 0.25f);
    EXPECT_EQ(steps[4].points.size(), 3u);
    EXPECT_EQ(steps[4].points[1].object, "A");
    // A world point of two numbers gets z = 0.
    EXPECT_EQ(steps[4].points[2].world, engine::Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(steps[5].seconds, 1.0f);  // a hold's default

    // The bare list is the short form without a scene. The variables still hold the first script's
    // results, so this also shows that Parse starts afresh: "Lobby" must be gone, and the count is
    // 1, not 8.
    ASSERT_TRUE(Parse(R"([{"t": 0, "tap": [1, 2]}])", scene, steps, error)) << error;
    EXPECT_FALSE(scene.has_value());
    EXPECT_EQ(steps.size(), 1u);
}

TEST(ScriptFormat, ProblemsAreOneLineNamingTheStep) {
    // Some values test the order of conversion and check. 4294967297 is 2^32 + 1 and would pass as
    // finger 1 if it were cut to 32 bits before the range check; 1e39 and -1e300 are valid as
    // double but too large for float, so they must be refused before they become infinite.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"steps": [], "speed": 2})", "unknown member \"speed\""},
        {R"({"scene": "A"})", "missing \"steps\""},
        {R"({"scene": 3, "steps": []})", "\"scene\" must be a scene name"},
        {R"({"steps": {}})", "the steps must be a list"},
        {R"(7)", "the steps must be a list"},
        {R"([3])", "step 1: a step is an object"},
        {R"([{"t": 0, "tap": [1, 2]}, {"t": 1}])", "step 2: no action ("},
        {R"([{"tap": [1, 2]}])", "step 1: \"t\" must be a time in seconds >= 0"},
        {R"([{"t": -1, "tap": [1, 2]}])", "step 1: \"t\" must be a time in seconds >= 0"},
        {R"([{"t": 0, "tap": [1, 2], "down": [1, 2]}])",
         "step 1: one action a step (found \"tap\" and \"down\")"},
        {R"([{"t": 0, "press": [1, 2]}])", "step 1: unknown member \"press\""},
        {R"([{"t": 0, "tap": [1, 2], "finger": 10}])", "step 1: \"finger\" must be 0 to 9"},
        {R"([{"t": 0, "tap": [1, 2], "finger": 4294967297}])", "step 1: \"finger\" must be 0 to 9"},
        {R"([{"t": 0, "tap": [1e39, 2]}])", "step 1: a screen point is [x, y]"},
        {R"([{"t": 0, "tap": {"world": [0, 0, -1e300]}}])", "step 1: a world point is [x, y, z]"},
        {R"([{"t": 0, "tap": [1, 2], "seconds": -1}])", "step 1: \"seconds\" must be >= 0"},
        {R"([{"t": 0, "drag": [1, 2]}])", "step 1: \"drag\" needs \"to\""},
        {R"([{"t": 0, "tap": [1, 2], "to": [3, 4]}])", "step 1: \"to\" belongs to \"drag\""},
        {R"([{"t": 0, "path": [[1, 2]]}])", "step 1: \"path\" needs a list of two or more points"},
        {R"([{"t": 0, "tap": [1]}])", "step 1: a screen point is [x, y]"},
        {R"([{"t": 0, "tap": {"world": [1, "a"]}}])", "step 1: a world point is [x, y, z]"},
        {R"([{"t": 0, "tap": ""}])",
         "step 1: a point is [x, y], an object name, {\"object\": NAME} or {\"world\": [x, y, z]}"},
    };
    for (auto [text, expected] : cases) {
        std::optional<std::string> scene;
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(Parse(text, scene, steps, error)) << text;
        // Compared as a beginning, since some messages go on: "no action (" is followed by more
        // text in parentheses.
        EXPECT_TRUE(error.starts_with(expected)) << text << "\n" << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ScriptFormat, MembersTheCallerNamesAreAcceptedAndNotRead) {
    TempDir dir;
    const auto file = dir.Write("s.json", R"({"scene": "A", "level": 4, "steps": [{"t": 1, "tap": [1, 2]}]})");
    std::string error;
    // Without the extra argument "level" is as unknown as a misspelt member, and FromFile reports
    // failure with a null pointer and a message.
    EXPECT_EQ(ScriptedInput::FromFile(file, error), nullptr) << "unknown to the format itself";
    EXPECT_NE(error.find("unknown member \"level\""), std::string::npos) << error;
    // Emptied so that a failure of the next check does not print the message of the call before.
    error.clear();
    EXPECT_NE(ScriptedInput::FromFile(file, error, {"level"}), nullptr) << error;
    const auto other = dir.Write("t.json", R"({"level": 4, "speed": 2, "steps": []})");
    // Naming "level" lets in that one member and no others: "speed" in the same file is still
    // refused.
    EXPECT_EQ(ScriptedInput::FromFile(other, error, {"level"}), nullptr);
    EXPECT_NE(error.find("unknown member \"speed\""), std::string::npos) << error;
}

TEST(ScriptFormat, FileErrorsNameTheFile) {
    TempDir dir;
    std::string error;
    // The text breaks off after the inner list. Its second line has 14 characters, a space
    // included at the start, so the parser meets the end at column 15.
    auto bad = dir.Write("bad.json", "[{\"t\": 0,\n \"tap\": [1, 2]");
    EXPECT_EQ(ScriptedInput::FromFile(bad, error), nullptr);
    EXPECT_TRUE(error.starts_with("bad input script " + bad.string() + ": line 2, column 15: ")) << error;
    // Good JSON but a bad step: the error carries the same prefix with the file's path, followed
    // by the step instead of a line and column.
    auto wrong = dir.Write("wrong.json", R"([{"t": 0}])");
    EXPECT_EQ(ScriptedInput::FromFile(wrong, error), nullptr);
    EXPECT_TRUE(error.starts_with("bad input script " + wrong.string() + ": step 1: no action (")) << error;
    EXPECT_EQ(ScriptedInput::FromFile(dir.path() / "none.json", error), nullptr);
    EXPECT_EQ(error, "bad input script " + (dir.path() / "none.json").string() + ": cannot be read");
}

// "k<frames since the scene loaded> who.event" for every hook line after the load.
Log FramesSince(const EngineHarness& h, std::uint64_t loadFrame) {
    Log out;
    for (const auto& j : h.TraceEvents("hook")) {
        const auto frame = j["frame"].get<std::uint64_t>();
        // Leaves out the load frame itself as well, so the first frame that can appear is k1. It
        // also keeps the subtraction below from wrapping around, as both numbers are unsigned.
        if (frame <= loadFrame) continue;
        out.push_back('k' + std::to_string(frame - loadFrame) + " " + j["who"].get<std::string>() + "." +
                      j["hook"].get<std::string>());
    }
    return out;
}

TEST(ScriptedPlay, TapsAndDragsReachTheEventSystemTimedFromTheScenesLoad) {
    // 50 frames a second, so a frame is 0.02 s and a step at 0.1 s lands in the fifth.
    EngineHarness h(RV_TEST_FIXTURES, 50);
    engine::Engine& e = h.engine();
    std::string error;
    auto script = ScriptedInput::FromFile(std::string(RV_TEST_FIXTURES) + "/Input/PlayButtons.json", error);
    ASSERT_NE(script, nullptr) << error;
    // Kept for the check at the end; script gives up its object when the engine takes it over. For
    // the same reason Attach is called before the move.
    ScriptedInput* player = script.get();
    script->Attach(e);
    e.AddInputSource(std::move(script));
    // Another scene runs for ten frames first. A script that counted from the start of the run
    // would play its steps too early, and the frame numbers below would not match.
    ASSERT_TRUE(e.scenes().LoadSceneNow("Second"));
    h.Step(10);
    // Unlike LoadSceneNow, this one takes effect in the next Step, so the frame count read after
    // that Step is the frame of the load.
    e.scenes().LoadScene("InputPlay");
    h.Step();
    const std::uint64_t loaded = e.time().frameCount;
    ASSERT_EQ(e.scenes().activeSceneName(), "InputPlay");

    LogCapture log;
    // Sixty frames, well past the last expected event at k47, so stray events after the end would
    // show up too.
    h.Step(60);
    // A click needs the release to be on the object that was pressed: ButtonA gets one at k8, but
    // at k47 the pointer has moved on to ButtonA, and ButtonB gets its up without a click. The
    // slider is pressed at k25 and the drag begins with the first movement at k26; it keeps
    // getting drag events after the pointer has left it, and ends with up and endDrag but no
    // click.
    EXPECT_EQ(FramesSince(h, loaded),
              Log({"k5 ButtonA.enter",  "k5 ButtonA.down",      "k8 ButtonA.up",    "k8 ButtonA.click",
                   "k15 ButtonA.exit",  "k15 ButtonB.enter",    "k15 ButtonB.down", "k16 ButtonB.up",
                   "k16 ButtonB.click", "k25 ButtonB.exit",     "k25 Slider.enter", "k25 Slider.down",
                   "k26 Slider.exit",   "k26 Slider.beginDrag", "k26 Slider.drag",  "k27 Slider.drag",
                   "k28 Slider.drag",   "k29 Slider.drag",      "k30 Slider.drag",  "k31 Slider.up",
                   "k31 Slider.endDrag",
                   "k45 ButtonB.enter", "k45 ButtonB.down",     "k47 ButtonB.up",   "k47 ButtonB.exit",
                   "k47 ButtonA.enter"}));
    // A step whose object can't be found is logged once and skipped; the rest of the script still
    // plays, as finished shows.
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (std::vector<std::string>{"input script: no active object 'Board/Locked'"}));
    EXPECT_TRUE(player->finished());
    // The pointer stays where the last step left it, here the point that the next test taps to hit
    // ButtonA.
    EXPECT_EQ(e.input().mousePosition(), engine::Vector2(160, 940));
}

TEST(ScriptedPlay, WithoutASceneStepsCountFromTheStartOfTheRun) {
    TempDir dir;
    // A tap of 0 seconds is let go one frame after its down, so that both can be seen: down at k5,
    // up at k6. The hold starts at 0.2 s, frame 10, and lasts 0.1 s, five frames, until k15.
    auto file = dir.Write("taps.json", R"([{"t": 0.1, "tap": [160, 940], "seconds": 0},)"
                                       R"( {"t": 0.2, "hold": "Board/ButtonB", "seconds": 0.1}])");
    EngineHarness h(RV_TEST_FIXTURES, 50);
    engine::Engine& e = h.engine();
    std::string error;
    auto script = ScriptedInput::FromFile(file, error);
    ASSERT_NE(script, nullptr) << error;
    script->Attach(e);
    e.AddInputSource(std::move(script));
    ASSERT_TRUE(e.scenes().LoadSceneNow("InputPlay"));
    h.Step(20);
    // Counted from frame 0, as the scene is loaded before the first Step. ButtonA's exit comes
    // only at k10: after the tap the pointer rests on it until the hold moves it to ButtonB.
    EXPECT_EQ(FramesSince(h, 0), Log({"k5 ButtonA.enter", "k5 ButtonA.down", "k6 ButtonA.up",
                                      "k6 ButtonA.click", "k10 ButtonA.exit", "k10 ButtonB.enter",
                                      "k10 ButtonB.down", "k15 ButtonB.up", "k15 ButtonB.click"}));
}

}  // namespace
