// Scenes: building from JSON, replacing the scene at the end of the frame, objects kept across loads,
// and files that are broken or name unknown things.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/trace/Trace.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/Probe.h"

namespace {

using engine::LogType;
using engine::Object;
using testing_support::EngineHarness;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::TempDir;
using Log = std::vector<std::string>;

constexpr float kTol = 1e-4f;

// Hooks as "who.hook", other trace events as "#ev scene".
Log Sequence(EngineHarness& h) {
    Log out;
    for (const auto& line : h.engine().trace().lines()) {
        engine::Json j = engine::Json::parse(line);
        if (j["ev"] == "hook") {
            out.push_back(j["who"].get<std::string>() + "." + j["hook"].get<std::string>());
        } else {
            // Not every event has a scene, so a missing one becomes empty text instead of an
            // error.
            out.push_back('#' + j["ev"].get<std::string>() + " " + j.value("scene", ""));
        }
    }
    // Clearing means each call returns only what happened since the last one. Some tests call
    // Sequence and ignore the result just to drop earlier events.
    h.ClearTrace();
    return out;
}

// Writes a mark into the trace when either signal fires, so Sequence shows it as
// "Signal.sceneLoaded Second" and its order against hooks and scene events can be checked.
void MarkSignals(engine::SceneManager& scenes) {
    scenes.sceneUnloaded.Connect(
        [](const std::string& s) { EngineHarness::Mark("Signal", "sceneUnloaded " + s); });
    scenes.sceneLoaded.Connect(
        [](const std::string& s) { EngineHarness::Mark("Signal", "sceneLoaded " + s); });
}

class SceneLoad : public ::testing::Test {
protected:
    // Declared first because e and world refer into it. A frame takes 0.02 seconds here, as the
    // trace test shows with frame 3 at 0.06.
    EngineHarness h{RV_TEST_FIXTURES, 50};
    engine::Engine& e = h.engine();
    engine::World& world = e.world();
};

TEST_F(SceneLoad, BuildsTheTreeWithItsMembersAndWakesWhatIsActive) {
    ASSERT_TRUE(e.scenes().LoadSceneNow("Basic"));
    EXPECT_EQ(e.scenes().activeSceneName(), "Basic");
    // Parents wake before children, and each component gets Awake and OnEnable together. TableOff
    // is disabled, so it has no OnEnable, and nothing under the inactive Closet appears. The
    // loaded event comes after all of them.
    EXPECT_EQ(Sequence(h), Log({"Room.Awake", "Room.OnEnable", "Table.Awake", "Table.OnEnable",
                                "TableOff.Awake", "Lamp.Awake", "Lamp.OnEnable", "#scene_loaded Basic"}));

    Object* room = world.Find("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->tag(), "Furniture");
    EXPECT_EQ(room->layer(), 5);
    Object* table = world.Find("Room/Table");
    ASSERT_NE(table, nullptr);
    engine::Vector3 p = table->transform().position();
    EXPECT_NEAR(p.x, 1, kTol);
    EXPECT_NEAR(p.y, 4, kTol);
    EXPECT_NEAR(p.z, 0, kTol);
    EXPECT_NEAR(table->transform().lossyScale().x, 2, kTol);
    EXPECT_NEAR(world.Find("Lamp")->transform().eulerAngles().z, 45, kTol);
    EXPECT_EQ(table->GetComponents<Probe>().size(), 2u);
    EXPECT_FALSE(table->GetComponents<Probe>()[1]->enabled());
    // The world's Find passes over inactive objects, while the transform's Find below reaches into
    // the same Closet by path.
    EXPECT_EQ(world.Find("Closet"), nullptr);
    engine::Transform* coat = room->transform().Find("Closet/Coat");
    ASSERT_NE(coat, nullptr);
    EXPECT_FALSE(coat->gameObject().activeInHierarchy());
    EXPECT_EQ(world.FindWithTag("MainCamera"), world.Find("Main Camera"));

    h.Step();
    // Every Start runs before the first FixedUpdate, and each phase passes through all components
    // before the next begins. TableOff is missing from all of them.
    EXPECT_EQ(Sequence(h), Log({"Room.Start", "Table.Start", "Lamp.Start", "Room.FixedUpdate",
                                "Table.FixedUpdate", "Lamp.FixedUpdate", "Room.Update", "Table.Update",
                                "Lamp.Update", "Room.LateUpdate", "Table.LateUpdate", "Lamp.LateUpdate"}));
}

TEST_F(SceneLoad, RequestedLoadReplacesTheSceneAtTheEndOfTheFrame) {
    MarkSignals(e.scenes());
    ASSERT_TRUE(e.scenes().LoadSceneNow("Basic"));
    h.Step();
    // Asks for the load in the middle of a frame. The old scene must still finish its LateUpdate,
    // since LoadScene only notes the request.
    world.Find("Lamp")->GetComponent<Probe>()->hooks.update = [this](Probe&) {
        e.scenes().LoadScene("Second");
    };
    Sequence(h);
    h.Step();
    // TableOff woke but was never enabled, so it gets OnDestroy without OnDisable. Garden has no
    // Start yet, as the step ends with the load.
    EXPECT_EQ(
        Sequence(h),
        Log({"Room.FixedUpdate", "Table.FixedUpdate", "Lamp.FixedUpdate", "Room.Update", "Table.Update",
             "Lamp.Update", "Room.LateUpdate", "Table.LateUpdate", "Lamp.LateUpdate",
             // the old scene goes: OnDisable through each tree, then OnDestroy for what woke
             "Room.OnDisable", "Table.OnDisable", "Room.OnDestroy", "Table.OnDestroy", "TableOff.OnDestroy",
             "Lamp.OnDisable", "Lamp.OnDestroy", "#scene_unloaded Basic", "Signal.sceneUnloaded Basic",
             // the new one wakes; Start waits for its first frame
             "Garden.Awake", "Garden.OnEnable", "#scene_loaded Second", "Signal.sceneLoaded Second"}));
    EXPECT_EQ(e.scenes().activeSceneName(), "Second");
    EXPECT_EQ(world.Find("Room"), nullptr);
    // Only Garden is left, so nothing of the old scene stays behind, not even its inactive
    // objects.
    EXPECT_EQ(world.objectCount(), 1u);
    h.Step();
    EXPECT_EQ(Sequence(h), Log({"Garden.Start", "Garden.FixedUpdate", "Garden.Update", "Garden.LateUpdate"}));
}

TEST_F(SceneLoad, TraceLinesOfALoadAreExact) {
    ASSERT_TRUE(e.scenes().LoadSceneNow("Basic"));
    // Frames 1 and 2 run in Basic, so the load requested next takes place at the end of frame 3,
    // at 3 x 0.02 = 0.06.
    h.Step(2);
    e.scenes().LoadScene("Second");
    h.Step();
    // Compared as text, so the order of the keys and the form of the numbers count as well as the
    // values.
    EXPECT_EQ(h.TraceEvents("scene_loaded").front().dump(),
              R"({"t":0.0,"frame":0,"ev":"scene_loaded","scene":"Basic"})");
    std::vector<std::string> lines;
    for (const auto& line : e.trace().lines()) {
        // Matches the start of the event name, which takes in both scene_loaded and
        // scene_unloaded. The raw lines are kept so that the text is checked just as it was
        // written.
        if (line.find("\"ev\":\"scene_") != std::string::npos) lines.push_back(line);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{R"({"t":0.0,"frame":0,"ev":"scene_loaded","scene":"Basic"})",
                                        R"({"t":0.06,"frame":3,"ev":"scene_unloaded","scene":"Basic"})",
                                        R"({"t":0.06,"frame":3,"ev":"scene_loaded","scene":"Second"})"}));
}

// Never finishes by itself, so if IsRunning turns false, something stopped it. The wait in each
// round hands control back until the next frame.
engine::Routine Ticker() {
    for (;;) {
        EngineHarness::Mark("R", "tick");
        co_await engine::NextFrame();
    }
}

TEST_F(SceneLoad, ObjectsKeptWithDontDestroyOnLoadSurviveAndKeepRunning) {
    ASSERT_TRUE(e.scenes().LoadSceneNow("Keeper"));
    Object* music = world.Find("Music");
    ASSERT_NE(music, nullptr);
    // Takes effect at once, as the scene handle shows. Track, a child of Music, is kept along with
    // it.
    world.DontDestroyOnLoad(music);
    EXPECT_EQ(music->sceneHandle(), engine::World::kDontDestroyOnLoadScene);
    engine::RoutineHandle tick = music->GetComponent<Probe>()->StartCoroutine(Ticker());
    h.Step();
    e.scenes().LoadScene("Second");
    Sequence(h);
    h.Step();
    // The routine resumes after every Update and before LateUpdate. Only Hall is disabled and
    // destroyed when Keeper goes; Music and Track get no hook from the change of scene.
    EXPECT_EQ(Sequence(h),
              Log({"Music.FixedUpdate", "Track.FixedUpdate", "Hall.FixedUpdate", "Music.Update",
                   "Track.Update", "Hall.Update", "R.tick", "Music.LateUpdate", "Track.LateUpdate",
                   "Hall.LateUpdate", "Hall.OnDisable", "Hall.OnDestroy", "#scene_unloaded Keeper",
                   "Garden.Awake", "Garden.OnEnable", "#scene_loaded Second"}));
    h.Step();
    // Only Garden starts, since the kept objects did so earlier and must not start twice. They run
    // ahead of Garden in every phase.
    EXPECT_EQ(Sequence(h), Log({"Garden.Start", "Music.FixedUpdate", "Track.FixedUpdate",
                                "Garden.FixedUpdate", "Music.Update", "Track.Update", "Garden.Update",
                                "R.tick", "Music.LateUpdate", "Track.LateUpdate", "Garden.LateUpdate"}));
    EXPECT_TRUE(tick.IsRunning());
    EXPECT_EQ(world.Find("Music"), music);
    EXPECT_NE(world.Find("Music/Track"), nullptr);
    EXPECT_EQ(world.Find("Hall"), nullptr);

    // A second load keeps them too.
    e.scenes().LoadScene("Keeper");
    h.Step();
    // Keeper brings its own Music and Track again. They stand beside the kept ones, as a load does
    // not match objects by name.
    EXPECT_EQ(world.FindGameObjectsWithTag("Untagged").size(),
              5u);  // kept Music, Track; new Music, Track, Hall
    EXPECT_TRUE(tick.IsRunning());
}

// One broken file for each case: text is the whole scene file, and error must match all that
// follows the path and a colon.
struct BrokenScene {
    const char* name;
    const char* text;
    const char* error;  // part of the message after the file name
};

void PrintTo(const BrokenScene& c, std::ostream* os) {
    *os << c.name;
}

class BrokenScenes : public ::testing::TestWithParam<BrokenScene> {};

// Loads a good scene first and then asks for the broken one, so that any harm to the running scene
// would show in its objects, hooks or trace.
TEST_P(BrokenScenes, AreReportedWithFileAndPlaceAndLeaveTheCurrentSceneAlone) {
    const BrokenScene& c = GetParam();
    TempDir dir;
    dir.Write("Scenes/Good.scene.json",
              R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
    const auto bad = dir.Write("Scenes/Bad.scene.json", c.text);
    EngineHarness h(dir.path(), 50);
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Good"));
    h.Step();
    h.ClearTrace();

    LogCapture log;
    h.engine().scenes().LoadScene("Bad");
    // The request is carried out at the end of this step, so the error is logged here and not by
    // LoadScene.
    h.Step();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Good");
    EXPECT_NE(h.engine().world().Find("Keep"), nullptr);
    // A count of 1 shows that no half-built objects of the broken file were left in the world.
    EXPECT_EQ(h.engine().world().objectCount(), 1u);
    // No OnDisable or OnDestroy for Keep, so the file was found broken before the current scene
    // was touched.
    EXPECT_EQ(h.Hooks(), Log({"Keep.FixedUpdate", "Keep.Update", "Keep.LateUpdate"}));
    EXPECT_TRUE(h.TraceEvents("scene_unloaded").empty());
    EXPECT_TRUE(h.TraceEvents("scene_loaded").empty());
    EXPECT_EQ(log.Count(LogType::Error, bad.string() + ": " + c.error), 1)
        << ::testing::PrintToString(log.Messages(LogType::Error));
    h.Step();  // and the run goes on
    // Three steps have run: one after Good, one with the failed load and this one.
    EXPECT_EQ(h.engine().time().frameCount, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScenes,
    ::testing::Values(
        BrokenScene{"BadJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                    "line 2, column 16: syntax error"},
        BrokenScene{"NotAnObject", "[1, 2]", "a scene is an object with an \"objects\" list"},
        BrokenScene{"ObjectsNotAList", R"({"objects": {"name": "A"}})",
                    "a scene is an object with an \"objects\" list"},
        BrokenScene{"ChildNotAnObject", R"({"objects": [{"name": "A", "children": [{"name": "B"}, 3]}]})",
                    "object 'A': child 2 must be an object"},
        BrokenScene{"RootNotAnObject", R"({"objects": [{"name": "A"}, "B"]})",
                    "object 2 of \"objects\" must be an object"},
        BrokenScene{"BadPosition",
                    R"({"objects": [{"name": "A", "children": [{"name": "Leg", "position": "left"}]}]})",
                    "object 'Leg': \"position\" must be [x, y, z]"},
        BrokenScene{"PositionBeyondTheFloatRange", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
                    "object 'A': \"position\" must be [x, y, z]"},
        BrokenScene{"LayerBeyondTheIntRange", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                    "object 'A': \"layer\" must be a whole number"},
        BrokenScene{"BadActive", R"({"objects": [{"name": "A", "active": "yes"}]})",
                    "object 'A': \"active\" must be true or false"},
        BrokenScene{"BadId", R"({"objects": [{"name": "A", "id": "one"}]})",
                    "object 'A': \"id\" must be a whole number"},
        BrokenScene{"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"label": "x"}]}]})",
                    "object 'A': every component needs a \"type\" name"},
        BrokenScene{"SecondRootBroken",
                    R"({"objects": [{"name": "Fine", "components": [{"type": "Probe"}]},)"
                    R"( {"name": "B", "scale": [1]}]})",
                    "object 'B': \"scale\" must be [x, y, z]"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SceneNames, MissingOrUnsafeScenesAreRefusedAndTheRunGoesOn) {
    EngineHarness h(RV_TEST_FIXTURES, 50);
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Second"));
    // The names cover a scene that does not exist, paths that climb out of the folder, an absolute
    // path and no name at all. "../Scenes/Second" would lead to a real scene if it were followed,
    // so it must be the name itself that is refused.
    for (const char* name : {"Nowhere", "../Scenes/Second", "/etc/passwd", "Scenes/../../x", ""}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so the count of 1 belongs to this pass alone.
        LogCapture log;
        h.engine().scenes().LoadScene(name);
        h.Step();
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "Second");
        EXPECT_NE(h.engine().world().Find("Garden"), nullptr);
        EXPECT_EQ(log.Count(LogType::Error, "scene '" + std::string(name) + "' not found"), 1);
    }
}

TEST(SceneContent, UnknownTypesAndFieldsAreReportedNamingFileAndObjectAndTheRestLoads) {
    TempDir dir;
    // "postion" and "labl" are misspelt on purpose and must stay so, as the expected messages
    // quote them.
    const auto file = dir.Write("Scenes/Odd.scene.json", R"({"objects": [{"name": "Root", "children": [
        {"name": "Child", "postion": [1, 2], "components": [{"type": "NoSuchThing", "x": 1}, {"type": "Probe", "labl": "typo"},
                                         {"type": "Probe", "label": "Fine"}]}]}]})");
    EngineHarness h(dir.path(), 50);
    LogCapture log;
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Odd"));
    // The whole list is compared, so no further error may appear and the order is fixed: the
    // object's own member first, then its components as they stand in the file.
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{
                  file.string() + ": object 'Child': unknown member \"postion\"",
                  file.string() + ": object 'Root/Child': unknown component type 'NoSuchThing'",
                  file.string() + ": object 'Root/Child' component 'Probe': unknown field 'labl' of Probe"}));
    Object* child = h.engine().world().Find("Root/Child");
    ASSERT_NE(child, nullptr);
    // The unknown type adds nothing, but the Probe with the misspelt field is kept, so both Probes
    // are there.
    EXPECT_EQ(child->GetComponents<Probe>().size(), 2u);
    // The first Probe never got its label, so its hooks carry the object's name, Child, while the
    // second logs as Fine.
    EXPECT_EQ(h.Hooks(), Log({"Child.Awake", "Child.OnEnable", "Fine.Awake", "Fine.OnEnable"}));
}

}  // namespace
