// The level's small action tasks: sounds, the camera's zoom, an object's default pose and a body's
// place in the physics simulation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodesFixture.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/view/Camera.h"
#include "platform/Common.h"

namespace nodes_testing {
namespace {

// An action node "act" running `tasks` (a JSON list), then a node "next" that waits for good.
std::string ActionGraph(const std::string& tasks) {
    // `tasks` is pasted in as it stands, so it must be a valid JSON list. The 1000 s wait in
    // "next" keeps the tree from moving on again during a test, so a continue event can only come
    // from "act".
    return R"({"name": "Act", "start": "act", "nodes": [
        {"id": "act", "type": "ActionNode", "outputs": ["next"], "parameters": {"tasks": )" +
           tasks + R"(}},
        {"id": "next", "type": "ActionNode",
         "parameters": {"tasks": [{"type": "WaitTask", "parameters": {"seconds": 1000}}]}}]})";
}

// RunTasks must come first in a test: it sets the startTime that SecondsTo subtracts, and the
// events that SecondsTo and Continued look for come from the tree it starts.
class ActionTasks : public NodesFixture {
protected:
    // Loads a scene of the tree and `more` objects and starts `tasks` after `framesBefore` frames.
    dialogue::DialogueTreeController* RunTasks(const std::string& tasks, const std::string& more = "",
                                               int framesBefore = 2) {
        // The graph has to be written before RunTree asks for it by name.
        WriteGraph("Act", ActionGraph(tasks));
        auto* tree = RunTree("Act", more, false);
        if (!tree) return nullptr;
        Step(framesBefore);
        // Taken before StartDialogue because tasks without a wait already run inside that call;
        // their events then come out at 0 seconds.
        startTime = harness->engine().time().frameTime;
        tree->StartDialogue();
        return tree;
    }
    // Game seconds from the start of the tasks to the first trace event `ev`; -1 when there is none.
    double SecondsTo(const std::string& ev) const {
        const auto events = harness->TraceEvents(ev);
        // Real events come at 0 or later, so -1 cannot be mistaken for a time.
        return events.empty() ? -1.0 : events.front()["t"].get<double>() - startTime;
    }
    bool Continued() const { return !harness->TraceEvents("dialogue_continue").empty(); }

    double startTime = 0.0;
};

struct SoundCase {
    float delay;
    double playsAt;  // seconds after the start
};

class PlayAudioDelay : public ActionTasks, public ::testing::WithParamInterface<SoundCase> {};

// Looks at the moments just before and just after the sound is due. For a delay of 1.5 the first
// step stops one sixtieth of a second short, and the second goes two sixtieths on, past the due
// time.
TEST_P(PlayAudioDelay, PlaysTheCommonSoundOnceTheDelayIsOverAndEndsThen) {
    const SoundCase& c = GetParam();
    ASSERT_NE(RunTasks(R"([{"type": "PlayAudio", "parameters": {"audioKey": "button", "delay": )" +
                       std::to_string(c.delay) + "}}]"),
              nullptr);
    harness->StepSeconds(c.playsAt - 1.0 / 60);
    // Skipped for delays of 0 and -1, where the sound is due at the start and there is no earlier
    // moment to look at.
    if (c.playsAt > 0) {
        EXPECT_EQ(SecondsTo("sound"), -1.0) << "nothing before the delay";
        EXPECT_FALSE(Continued());
    }
    harness->StepSeconds(2.0 / 60);
    // The tolerance is far smaller than a sixtieth of a second, so a sound that came one such
    // frame late would fail.
    EXPECT_NEAR(SecondsTo("sound"), c.playsAt, 1e-6);
    EXPECT_NEAR(SecondsTo("dialogue_continue"), c.playsAt, 1e-6);
    // Fixes the order as well: the sound comes before the node continues, and "next" is entered
    // last.
    EXPECT_EQ(Flow(), (Strings{"dialogue Act start", "node act", "sound Common:button", "continue act 0",
                               "node next"}));
}

// The negative delay must behave like 0, not hold the sound back or drop it.
INSTANTIATE_TEST_SUITE_P(Delays, PlayAudioDelay,
                         ::testing::Values(SoundCase{1.5f, 1.5}, SoundCase{0.0f, 0.0},
                                           SoundCase{-1.0f, 0.0}));

// The tasks run one after another, and only the WaitTask takes time. The sound must therefore
// still play at 0.25 s and be stopped at 0.5 s, when the node also continues.
TEST_F(ActionTasks, StopAudioStopsTheCommonSoundOfItsKey) {
    ASSERT_NE(RunTasks(R"([{"type": "PlayAudio", "parameters": {"audioKey": "water"}},
                           {"type": "WaitTask", "parameters": {"seconds": 0.5}},
                           {"type": "StopAudio", "parameters": {"audioKey": "water"}}])"),
              nullptr);
    harness->StepSeconds(0.25);
    EXPECT_TRUE(rv::Common::IsPlaySoundEffect("Common:water"));
    harness->StepSeconds(0.25);
    EXPECT_FALSE(rv::Common::IsPlaySoundEffect("Common:water"));
    EXPECT_NEAR(SecondsTo("dialogue_continue"), 0.5, 1e-6);
}

struct ZoomCase {
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    bool orthographic;
    float time;
};

class CameraZoom : public ActionTasks, public ::testing::WithParamInterface<ZoomCase> {};

// The camera gets both a size of 5 and a field of view of 60, so the test can tell that the value
// belonging to its projection moves and the other one stays.
TEST_P(CameraZoom, MovesTheSizeOrFieldOfViewLinearlyToFOV) {
    const ZoomCase& c = GetParam();
    ASSERT_NE(RunTasks(R"([{"type": "CameraFOV", "parameters": {"target": "Cam", "FOV": 9, "time": )" +
                           std::to_string(c.time) + "}}]",
                       R"({"id": 2, "name": "Cam", "components": [{"type": "Camera", "orthographic": )" +
                           std::string(c.orthographic ? "true" : "false") +
                           R"(, "orthographicSize": 5, "fieldOfView": 60}]})"),
              nullptr);
    auto* camera = Get<engine::Camera>("Cam");
    const float start = c.orthographic ? 5.0f : 60.0f;
    auto value = [&] { return c.orthographic ? camera->orthographicSize : camera->fieldOfView; };
    auto untouched = [&] { return c.orthographic ? camera->fieldOfView : camera->orthographicSize; };
    // No frame is stepped here: with time 0 the change and the end of the node must both have
    // happened inside StartDialogue.
    if (c.time <= 0) {
        EXPECT_FLOAT_EQ(value(), 9.0f) << "at once";
        EXPECT_TRUE(Continued());
    } else {
        harness->StepSeconds(c.time / 2);
        // Halfway to 9 is 7 for the size, from 5, and 34.5 for the field of view, from 60.
        EXPECT_NEAR(value(), start + (9.0f - start) * 0.5f, 1e-3);
        EXPECT_FALSE(Continued());
        harness->StepSeconds(c.time / 2);
        EXPECT_FLOAT_EQ(value(), 9.0f);
        EXPECT_NEAR(SecondsTo("dialogue_continue"), c.time, 1e-6);
    }
    EXPECT_FLOAT_EQ(untouched(), c.orthographic ? 60.0f : 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraZoom,
                         ::testing::Values(ZoomCase{"OrthographicAtOnce", true, 0.0f},
                                           ZoomCase{"PerspectiveAtOnce", false, 0.0f},
                                           ZoomCase{"OrthographicOverASecond", true, 1.0f},
                                           ZoomCase{"PerspectiveOverASecond", false, 1.0f},
                                           ZoomCase{"OrthographicOverTwoSeconds", true, 2.0f}),
                         [](const auto& param) { return std::string(param.param.what); });

// The task names no target and the scene adds no camera. It must end without an error, unlike
// PhysicsBodySimulated without a body, which reports one.
TEST_F(ActionTasks, CameraFOVWithoutACameraEndsAtOnce) {
    ASSERT_NE(RunTasks(R"([{"type": "CameraFOV", "parameters": {"FOV": 3}}])"), nullptr);
    EXPECT_TRUE(Continued());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ActionTasks, ObjectDefaultStateSetsTheWorldPoseUnderAMovedParent) {
    const std::string task = R"([{"type": "ObjectDefaultState",
        "parameters": {"Target": "Box", "position": [3, 4, 5], "rotation": [0, 0, 30]}}])";
    // The parent is moved, turned and scaled so that local and world values differ. If [3, 4] were
    // set as a local position, the box would land at (-7, 8) in the world.
    const std::string objects = R"({"id": 2, "name": "Parent", "position": [1, 2, 0], "rotation": [0, 0, 90],
        "scale": [2, 2, 1],
        "children": [{"id": 3, "name": "Box", "position": [1, 0, 0], "rotation": [0, 0, 10]}]})";
    ASSERT_NE(RunTasks(task, objects), nullptr);
    const engine::Transform& box = Find("Box")->transform();
    EXPECT_NEAR(box.position().x, 3.0f, 1e-4);
    EXPECT_NEAR(box.position().y, 4.0f, 1e-4);
    EXPECT_NEAR(box.position().z, 5.0f, 1e-4);
    EXPECT_NEAR(box.eulerAngles().z, 30.0f, 1e-3);
    // 30 - 90 is -60, which reads as 300 because angles are given from 0 to 360.
    EXPECT_NEAR(box.localEulerAngles().z, 300.0f, 1e-3) << "30 degrees in the world, under 90";
    EXPECT_TRUE(Continued());
}

TEST_F(ActionTasks, PhysicsBodySimulatedTakesTheBodyOutOfTheSimulationAndBack) {
    engine::PhysicsModule::Of(harness->engine());
    const std::string body = R"({"id": 2, "name": "Body", "position": [0, 5, 0],
        "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})";
    ASSERT_NE(
        RunTasks(R"([{"type": "PhysicsBodySimulated", "agent": "Body", "parameters": {"isSimulated": false}},
                           {"type": "WaitTask", "parameters": {"seconds": 0.5}},
                           {"type": "PhysicsBodySimulated", "agent": "Body"}])",
                 body),
        nullptr);
    auto* rb = Get<engine::Rigidbody2D>("Body");
    // The first task has already run inside StartDialogue, while the two frames before it gave the
    // body time to fall a little.
    EXPECT_FALSE(rb->simulated());
    const float y = Find("Body")->transform().position().y;
    // Stops the test if the body never fell, since standing still afterwards would then prove
    // nothing.
    ASSERT_LT(y, 5.0f) << "it fell before the task ran";
    harness->StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Find("Body")->transform().position().y, y) << "out of the simulation it does not fall";
    // This passes the end of the wait at 0.5 s and reaches 0.9 s, which leaves the body about 0.4
    // s to fall again.
    harness->StepSeconds(0.5);
    EXPECT_TRUE(rb->simulated()) << "isSimulated defaults to true";
    EXPECT_LT(Find("Body")->transform().position().y, y - 0.1f);
}

// The message names the tree, the node and the task's index from 0. The node still continues, so a
// wrong agent does not hold up the dialogue.
TEST_F(ActionTasks, PhysicsBodySimulatedOnAnAgentWithoutABodyIsReportedAndEnds) {
    ASSERT_NE(
        RunTasks(R"([{"type": "PhysicsBodySimulated", "agent": "Plain"}])", R"({"id": 2, "name": "Plain"})"),
        nullptr);
    EXPECT_TRUE(Continued());
    EXPECT_EQ(Errors(), Strings{"dialogue 'Act': node 'act' task 0: the agent has no Rigidbody2D"});
}

}  // namespace
}  // namespace nodes_testing
