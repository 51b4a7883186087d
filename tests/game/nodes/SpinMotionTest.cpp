// SpinMotion: the value moved, absolute and additive targets, the curve, ping-pong runs and the
// animator triggers fired on the way.
#include "level/SpinMotion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NodesFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineHarness.h"

namespace nodes_testing {
namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    // The tolerance is absolute and the same for positions, degrees and scales.
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

// A SpinMotion on "Box" with `parameters`, then a gate: a mode "Gate" whose end runs the spin again.
std::string SpinGraph(const std::string& parameters) {
    // The parameters must be a complete JSON object. Spin and gate form a loop: the gate holds the
    // tree once the spin has finished, so the result can be checked, and ending the gate starts
    // the same task again with whatever it remembers.
    return R"({"name": "Spin", "start": "spin", "nodes": [
        {"id": "spin", "type": "ActionNode", "outputs": ["gate"],
         "parameters": {"tasks": [{"type": "SpinMotion", "agent": "Box", "parameters": )" +
           parameters + R"(}]}},
        {"id": "gate", "type": "ModePlayNode", "outputs": ["spin"],
         "parameters": {"targetMode": "Gate", "branchChoices": [""]}}]})";
}

// Keeps the tree and the box of the latest run at hand. Each RunSpin writes the graph and loads
// the scene again, so the box begins at the given values and both pointers are replaced.
class SpinMotionTest : public NodesFixture {
protected:
    // Runs the spin graph on a "Box" with these local position, Euler angles and scale.
    void RunSpin(const std::string& parameters, Vector3 position = {}, Vector3 euler = {},
                 Vector3 scale = {1, 1, 1}) {
        WriteGraph("Spin", SpinGraph(parameters));
        const auto v = [](Vector3 p) {
            return '[' + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
        };
        tree =
            RunTree("Spin", R"({"id": 2, "name": "Box", "position": )" + v(position) + R"(, "rotation": )" +
                                v(euler) + R"(, "scale": )" + v(scale) + "}, " + ModeObject(3, "Gate"));
        // On failure this leaves only the helper, with the box pointer not updated.
        ASSERT_NE(tree, nullptr);
        box = &Find("Box")->transform();
    }
    // The gate is the spin's only output, so this turns true when the spin is over and false again
    // while a new run is still moving.
    bool AtGate() const { return tree->IsRunning() && tree->currentNode()->id() == "gate"; }
    // Ends the gate: the tree runs the spin again.
    void Again() { Get<TestMode>("Gate")->End(""); }

    // Tests that call RunTree themselves have to set this before using AtGate; the box stays null
    // for them.
    dialogue::DialogueTreeController* tree = nullptr;
    engine::Transform* box = nullptr;
};

// One movement to check. The transform mode doubles as an index: 0 is position, 1 is Euler angles
// and 2 is scale, in the order of the arrays in the test.
struct MoveCase {
    const char* what;
    int transformMode;
    std::string parameters;          // besides the transform mode
    Vector3 position, euler, scale;  // the box at the start
    Vector3 half, end;               // the moved value half-way and at the end
};

class SpinMoves : public SpinMotionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SpinMoves, TheChosenLocalValueMovesOverTheTime) {
    const MoveCase& c = GetParam();
    RunSpin(R"({"transformMode": )" + std::to_string(c.transformMode) + ", " + c.parameters + "}", c.position,
            c.euler, c.scale);
    // The moved value, and the other two with what they must keep.
    const auto check = [&](Vector3 moved, const std::string& when) {
        // Both arrays follow the numbering of the transform mode, so one loop can compare the
        // moved value with its expectation and the other two with their start. Moving a wrong
        // property, or a second one, fails here.
        const Vector3 values[] = {box->localPosition(), box->localEulerAngles(), box->localScale()};
        const Vector3 kept[] = {c.position, c.euler, c.scale};
        for (int i = 0; i < 3; ++i) ExpectNear(values[i], i == c.transformMode ? moved : kept[i], when);
    };
    // A second has 60 frames. No time is given in the parameters, so the default applies, and the
    // run is expected to last 30 frames; 15 are half of it.
    Step(15);
    check(c.half, "half-way (the ease-in-out curve is symmetric)");
    EXPECT_FALSE(AtGate());
    Step(15);
    check(c.end, "at the end");
    EXPECT_TRUE(AtGate()) << "ends once the time is over";
}

// Absolute targets are the end itself: position x goes from 1 to 3 and is 2 half-way. Additive
// ones are added to the start: (1, 1, 0) plus (3, 1, 0) ends at (4, 2, 0), with (2.5, 1.5, 0)
// half-way. In the same way a rotation from 10 by 90 passes 55 and ends at 100, while one from 10
// to 90 passes 50.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpinMoves,
    ::testing::Values(
        MoveCase{"PositionAbsolute",
                 0,
                 R"("targetPosition": [3, 1, 0])",
                 {1, 1, 0},
                 {},
                 {1, 1, 1},
                 {2, 1, 0},
                 {3, 1, 0}},
        MoveCase{"PositionAdditive",
                 0,
                 R"("mode": 1, "targetPosition": [3, 1, 0])",
                 {1, 1, 0},
                 {},
                 {1, 1, 1},
                 {2.5f, 1.5f, 0},
                 {4, 2, 0}},
        MoveCase{"RotationAbsolute",
                 1,
                 R"("targetPosition": [0, 0, 90])",
                 {},
                 {0, 0, 10},
                 {1, 1, 1},
                 {0, 0, 50},
                 {0, 0, 90}},
        MoveCase{"RotationAdditive",
                 1,
                 R"("mode": 1, "targetPosition": [0, 0, 90])",
                 {},
                 {0, 0, 10},
                 {1, 1, 1},
                 {0, 0, 55},
                 {0, 0, 100}},
        MoveCase{
            "ScaleAbsolute", 2, R"("targetPosition": [2, 3, 1])", {}, {}, {1, 1, 1}, {1.5f, 2, 1}, {2, 3, 1}},
        MoveCase{"ScaleAdditive",
                 2,
                 R"("mode": 1, "targetPosition": [1, 1, 0])",
                 {},
                 {},
                 {1, 2, 1},
                 {1.5f, 2.5f, 1},
                 {2, 3, 1}}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(SpinMotionTest, TheCurveShapesTheWay) {
    // After 15 frames, 0.25 s of the 1 s have passed, and a quarter of 4 is 1.
    RunSpin(R"({"targetPosition": [4, 0, 0], "time": 1, "curve": {"keys": [[0, 0], [1, 1]]}})");
    Step(15);
    EXPECT_NEAR(box->localPosition().x, 1.0f, 1e-3) << "a linear curve: a quarter of the way at 0.25 s";

    // The scene is loaded anew, so the box is back at 0 and both curves are measured from the same
    // start.
    RunSpin(R"({"targetPosition": [4, 0, 0], "time": 1})");
    Step(15);
    EXPECT_NEAR(box->localPosition().x, 4 * engine::AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f),
                1e-3);
    // The limit lies clearly below the 1.0 of the linear curve, so the two curves cannot be
    // confused.
    EXPECT_LT(box->localPosition().x, 0.9f) << "the default eases in";
}

TEST_F(SpinMotionTest, ABadCurveKeepsTheGraphFromLoading) {
    // Both keys have time 0, so the one at index 1 does not increase and is the one named in the
    // report.
    WriteGraph("Spin", SpinGraph(R"({"curve": {"keys": [[0, 0], [0, 1]]}})"));
    auto* t = RunTree("Spin", ModeObject(3, "Gate"));
    // Either result is accepted, no controller or one that is not running. The scene needs no Box,
    // since the task never gets to run.
    EXPECT_TRUE(t == nullptr || !t->IsRunning()) << "no dialogue without its graph";
    ASSERT_FALSE(Errors().empty());
    // Only the first error is examined; it has to name both the node and the faulty key.
    EXPECT_NE(Errors().front().find("node 'spin'"), std::string::npos) << Errors().front();
    EXPECT_NE(Errors().front().find("key 1: key times must increase"), std::string::npos) << Errors().front();
}

TEST_F(SpinMotionTest, PingPongRunsGoBackToWhereTheRunBeforeStarted) {
    // The first run goes from 0 to 2, the second from 2 back to 0 and the third to 2 again. The
    // target in the parameters stays the same, so the way back depends on the start remembered
    // from the run before.
    RunSpin(R"({"playMode": 1, "targetPosition": [2, 0, 0]})");
    for (const char* way : {"A to B", "B to A", "A to B"}) {
        SCOPED_TRACE(way);
        const bool forth = std::string(way) == "A to B";
        // Five of 30 frames are well within the first half, so the box must have left its start
        // but not yet passed 1. This tells a real movement from a jump, and its direction too.
        Step(5);
        const float x = box->localPosition().x;
        EXPECT_TRUE(forth ? (x > 0 && x < 1) : (x > 1 && x < 2)) << x;
        // Together with the five frames above this makes 30, the whole run.
        Step(25);
        ASSERT_TRUE(AtGate());
        EXPECT_NEAR(box->localPosition().x, forth ? 2.0f : 0.0f, 1e-4);
        // The next run starts inside this call, so the frame counts are the same in each pass. The
        // last call starts a fourth run that is not checked.
        Again();
    }
}

TEST_F(SpinMotionTest, ANormalRunAgainFromItsTargetEndsInTheFrameItStarts) {
    RunSpin(R"({"targetPosition": [2, 0, 0]})");
    Step(30);
    ASSERT_TRUE(AtGate());
    harness->ClearTrace();
    Again();
    // No frame is stepped after the gate's end, so the complete loop back to the gate has to
    // happen within that one call. The box is already at its absolute target, which leaves nothing
    // to move.
    EXPECT_EQ(Flow(), (Strings{"end Gate ", "continue gate 0", "node spin", "continue spin 0", "node gate",
                               "begin Gate"}));
}

// A target close to the start at (1, 0, 0), given as the full parameter object.
struct CloseCase {
    const char* what;
    std::string parameters;
};

class SpinAlreadyThere : public SpinMotionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SpinAlreadyThere, EndsInTheFrameItStartsWithoutMoving) {
    // The additive case ends at (1, 0.09, 0), 0.09 away from the start; the absolute target is
    // about 0.07 away.
    RunSpin(GetParam().parameters, {1, 0, 0});
    EXPECT_TRUE(AtGate());
    // The tolerance of 0.001 is far smaller than these distances, so a box set onto its target
    // would be noticed: it has to stay exactly where it was.
    ExpectNear(box->localPosition(), {1, 0, 0}, "not moved");
}

INSTANTIATE_TEST_SUITE_P(Targets, SpinAlreadyThere,
                         ::testing::Values(CloseCase{"Absolute", R"({"targetPosition": [1.05, 0.05, 0]})"},
                                           CloseCase{"Additive",
                                                     R"({"mode": 1, "targetPosition": [0, 0.09, 0]})"}),
                         [](const auto& param) { return std::string(param.param.what); });

// Writes the hook "anim.<state>" when its animator enters the state.
class EnterMark : public engine::AnimatorStateBehaviour {
public:
    // The callback below ignores which state it is told about, so each state needs its own
    // instance carrying its name.
    explicit EnterMark(std::string state) : state_(std::move(state)) {}
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override {
        testing_support::EngineHarness::Mark("anim", state_);
    }

private:
    std::string state_;
};

// One set of delays with the frames in which triggers are expected. The frames may be fewer than
// the delays when the run ends first.
struct TriggerCase {
    const char* what;
    float time;
    std::vector<float> delays;
    std::vector<int> frames;  // frames after the start in which the triggers fire
};

class SpinTriggers : public SpinMotionTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(SpinTriggers, FireInOrderAfterTheirAccumulatedDelays) {
    const TriggerCase& c = GetParam();
    // Trigger "t<i>" takes the animator from anywhere to state "S<i>".
    std::string parameters, transitions, states = R"({"name": "Idle"})", triggers;
    // The pass for index 1 adds the parameter t1, the state S1, a transition from any state to S1
    // on t1, and an entry that sends t1 to the animator after its delay.
    for (std::size_t i = 0; i < c.delays.size(); ++i) {
        const std::string n = std::to_string(i);
        parameters += R"(, {"name": "t)" + n + R"(", "type": "trigger"})";
        states += R"(, {"name": "S)" + n + R"("})";
        transitions += std::string(i ? ", " : "") + R"({"from": "*", "to": "S)" + n +
                       R"(", "conditions": [{"parameter": "t)" + n + R"(", "mode": "if"}]})";
        triggers += std::string(i ? ", " : "") + R"({"target": "Anim", "key": "t)" + n + R"(", "delay": )" +
                    std::to_string(c.delays[i]) + "}";
    }
    // Each parameter was added with a leading comma and space, and substr(2) cuts off the first
    // pair. At least one delay is therefore required: on an empty string substr(2) throws. The
    // states need no cut, as Idle comes first.
    assets.Write("Anim/Triggers.controller.json",
                 R"({"parameters": [)" + parameters.substr(2) + R"(], "states": [)" + states +
                     R"(], "defaultState": "Idle", "transitions": [)" + transitions + "]}");
    WriteGraph("Spin", SpinGraph(R"({"targetPosition": [5, 0, 0], "time": )" + std::to_string(c.time) +
                                 R"(, "actionTriggers": [)" + triggers + "]}"));
    // The animator updates after the tree, so a trigger shows in the frame it was set.
    tree = RunTree("Spin",
                   R"({"id": 2, "name": "Box"}, )" + ModeObject(3, "Gate") +
                       R"(, {"id": 4, "name": "Anim",
                  "components": [{"type": "Animator", "controller": "Anim/Triggers"}]})",
                   false);
    ASSERT_NE(tree, nullptr);
    // The dialogue was not started by RunTree, so the marks can be attached before any trigger is
    // able to fire.
    auto* animator = Get<engine::Animator>("Anim");
    for (std::size_t i = 0; i < c.delays.size(); ++i)
        animator->AddBehaviour('S' + std::to_string(i), std::make_unique<EnterMark>('S' + std::to_string(i)));
    Step(1);
    // Frames are counted from here, so 0.2 s at 60 frames a second is expected as 12.
    const int start = frame();
    tree->StartDialogue();
    harness->ClearTrace();
    // Steps half a second beyond the end of the run, so a trigger firing too late would still be
    // recorded. For a time of 0.5 s this is 30 + 30 = 60 frames.
    Step(static_cast<int>(c.time * 60) + 30);

    std::vector<int> fired;
    Strings entered;
    for (const auto& j : harness->TraceEvents("hook")) {
        fired.push_back(j["frame"].get<int>() - start);
        entered.push_back(j["hook"].get<std::string>());
    }
    EXPECT_EQ(fired, c.frames);
    Strings expected;
    // The expected states follow the number of expected frames, not of delays: with two delays and
    // one frame only S0 may be entered.
    for (std::size_t i = 0; i < c.frames.size(); ++i) expected.push_back('S' + std::to_string(i));
    EXPECT_EQ(entered, expected) << "in order";
    EXPECT_TRUE(AtGate());
    EXPECT_TRUE(Errors().empty());
}

// In the second case all triggers are due by 0.1 s, but one fires per frame, giving 6, 7 and 8. In
// the third the second trigger would be due at 0.5 + 0.5 = 1 s, after the run of 0.5 s, so it must
// not fire.
INSTANTIATE_TEST_SUITE_P(Delays, SpinTriggers,
                         ::testing::Values(
                             // 0.2 s; then 0.3 + 0.3 = 0.6 s; then 0.3 + 0.5 + 0.5 = 1.3 s.
                             TriggerCase{"Accumulated", 2.0f, {0.2f, 0.3f, 0.5f}, {12, 36, 78}},
                             TriggerCase{"OneAFrameAtMost", 1.0f, {0.1f, 0.0f, 0.0f}, {6, 7, 8}},
                             TriggerCase{"NoneAfterTheEnd", 0.5f, {0.2f, 0.5f}, {12}}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace nodes_testing
