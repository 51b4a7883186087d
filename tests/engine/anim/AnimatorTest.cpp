/*
 * Runs state machines on objects in a stepped engine and checks the current state, the resulting
 * pose and the order in which behaviours are called; the last tests load or build controllers
 * without an engine. A controller holds parameters, states and transitions, and an Animator runs
 * it. Parameter setters do not change the state themselves: transitions are decided when the
 * engine steps, so a test sets values, steps and then looks. Play and CrossFade name their target
 * state directly and need no transition. Sixty frames make one second.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameter;
using engine::AnimatorParameterType;
using engine::AnimatorStateInfo;
using engine::AnimatorTransition;
using engine::LogType;
using engine::Object;
using testing_support::LogCapture;

const std::filesystem::path kAssets = std::filesystem::path(RV_TEST_FIXTURES) / "anim";

// Writes "enter Name", "exit Name" (and "update Name" when asked) to a shared list.
class Recorder : public engine::AnimatorStateBehaviour {
public:
    // Keeps a reference, so the list has to outlive the calls. Recorders of several states can
    // share one list, which then shows the order between the states.
    Recorder(std::vector<std::string>& log, bool updates = false) : log_(log), updates_(updates) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override {
        log_.push_back("enter " + info.name);
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info) override {
        // Updates come once a frame and would bury the enter and exit lines, so they are written
        // only on request.
        if (updates_) log_.push_back("update " + info.name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override {
        log_.push_back("exit " + info.name);
    }

private:
    std::vector<std::string>& log_;
    bool updates_;
};

// A clip holding x at one value.
std::shared_ptr<AnimationClip> HoldX(const std::string& name, float x, float length = 1.0f,
                                     engine::WrapMode mode = engine::WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The value does not change, but the curve still spans 0 to length, which gives the clip the
    // duration that normalized and exit times are measured against.
    clip->SetCurve("", "", "localPosition.x", AnimationCurve::Constant(0, length, x));
    clip->SetWrapMode(mode);
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The controller is assigned after the component is added, so the animator has to cope with
    // being created without one. Null is a valid argument and gives an animator that has no
    // states.
    Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller, const std::string& name = "Door") {
        Object* obj = h.engine().world().CreateObject(name);
        auto* a = obj->AddComponent<Animator>();
        a->controller = std::move(controller);
        return a;
    }
    std::shared_ptr<AnimatorController> Door() {
        auto c = AnimatorController::Load(h.engine().assets(), "Anim/Door");
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(c);
        return c;
    }

    testing_support::EngineHarness h{kAssets};
};

// The new state's enter comes before the old state's exit. The transition out of Closed is over
// within the step that starts it, so both calls are in the list after one step and IsInTransition
// is already false.
TEST_F(AnimatorTest, ATriggerChangesStateAndTellsTheBehavioursInOrder) {
    Animator* door = MakeAnimator(Door());
    std::vector<std::string> log;
    for (const char* state : {"Closed", "Opening", "Open"})
        door->AddBehaviour(state, std::make_unique<Recorder>(log));

    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Closed")
        << "the default state before the first update";
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed"}));
    h.Step(5);
    EXPECT_EQ(log.size(), 1u) << "no trigger, no transition";

    door->SetTrigger("Open");
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed", "enter Opening", "exit Closed"}));
    EXPECT_TRUE(door->GetCurrentAnimatorStateInfo().IsName("Opening"));
    EXPECT_FALSE(door->IsInTransition());

    // Opening lasts 0.5 s and leaves by exit time for Open.
    h.Step(29);
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Opening");
    // The step that took the trigger put Opening at time 0, so 29 more frames are 29/30 of its 0.5
    // s and of its rise to 2.
    EXPECT_NEAR(door->gameObject().transform().localPosition().y, 2.0f * 29 / 30, 1e-3f);
    // Frame 30 brings Opening to its end, which is its exit time, and the state changes within
    // that same step.
    h.Step();
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Open");
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed", "enter Opening", "exit Closed", "enter Open",
                                             "exit Opening"}));
    EXPECT_FLOAT_EQ(door->gameObject().transform().localPosition().y, 2.0f);

    // The transition used the trigger: it does not fire again on its own.
    ASSERT_TRUE(door->Play("Closed"));
    // Were the trigger still set, Closed would leave for Opening during these steps.
    h.Step(5);
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Closed");
    EXPECT_FLOAT_EQ(door->gameObject().transform().localPosition().y, 0.0f);
}

// A trigger is used up by the transition it fires and not by the passing of frames: it waits ten
// frames while Locked blocks the way, and the first step after unlocking takes it. ResetTrigger
// withdraws it, so the second animator stays in Closed even when unlocked.
TEST_F(AnimatorTest, ATriggerWaitsUntilTheRestOfItsConditionsHoldOrItIsReset) {
    Animator* door = MakeAnimator(Door());
    door->SetBool("Locked", true);
    door->SetTrigger("Open");
    h.Step(10);
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Closed");
    door->SetBool("Locked", false);
    h.Step();
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Opening");

    Animator* other = MakeAnimator(Door(), "Other");
    other->SetBool("Locked", true);
    other->SetTrigger("Open");
    h.Step(3);
    other->ResetTrigger("Open");
    other->SetBool("Locked", false);
    h.Step(3);
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo().name, "Closed");
}

// Slam leads to Closed from any other state. Ten frames leave the door in Opening, whose clip
// takes thirty, so Closed can be entered again from there. Only Closed has a recorder, hence no
// lines for Opening. If the transition could also lead from Closed to itself, the second Slam
// would add another exit and enter.
TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButTheirTarget) {
    Animator* door = MakeAnimator(Door());
    std::vector<std::string> log;
    door->AddBehaviour("Closed", std::make_unique<Recorder>(log));
    door->SetTrigger("Open");
    h.Step(10);
    ASSERT_EQ(door->GetCurrentAnimatorStateInfo().name, "Opening");
    door->SetTrigger("Slam");
    h.Step();
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Closed");
    door->SetTrigger("Slam");  // already there: stays set, the state is not entered again
    h.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Closed"}));
}

// Each row builds a controller with one parameter and one transition from A to B under one
// condition, and a single step decides it. Greater and Less are strict: 0.5 against 0.5 satisfies
// neither. The clips of A and B hold x at 0 and 1, so the pose has to agree with the reported
// name.
TEST_F(AnimatorTest, ConditionsCompareParametersWithThresholds) {
    struct Case {
        std::string name;
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        float value;  // set through the setter of the type
        bool taken;
    };
    using T = AnimatorParameterType;
    using M = AnimatorConditionMode;
    const std::vector<Case> cases = {
        {"BoolIfTrue", T::Bool, M::If, 0, 1, true},
        {"BoolIfFalse", T::Bool, M::If, 0, 0, false},
        {"BoolIfNotFalse", T::Bool, M::IfNot, 0, 0, true},
        {"BoolIfNotTrue", T::Bool, M::IfNot, 0, 1, false},
        {"TriggerSet", T::Trigger, M::If, 0, 1, true},
        {"TriggerUnset", T::Trigger, M::If, 0, 0, false},
        {"FloatGreater", T::Float, M::Greater, 0.5f, 0.6f, true},
        {"FloatNotGreaterAtThreshold", T::Float, M::Greater, 0.5f, 0.5f, false},
        {"FloatLess", T::Float, M::Less, 0.5f, 0.4f, true},
        {"FloatNotLess", T::Float, M::Less, 0.5f, 0.5f, false},
        {"IntGreater", T::Int, M::Greater, 2, 3, true},
        {"IntNotGreater", T::Int, M::Greater, 2, 2, false},
        {"IntLess", T::Int, M::Less, 2, 1, true},
        {"IntEquals", T::Int, M::Equals, 3, 3, true},
        {"IntNotEquals", T::Int, M::Equals, 3, 2, false},
        {"IntNotEqual", T::Int, M::NotEqual, 3, 2, true},
        {"IntNotEqualSame", T::Int, M::NotEqual, 3, 3, false},
    };
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>("Test");
        ASSERT_TRUE(controller->AddParameter({"P", c.type}));
        ASSERT_TRUE(controller->AddState({"A", HoldX("A", 0)}));
        ASSERT_TRUE(controller->AddState({"B", HoldX("B", 1)}));
        // No exit time and no duration are given, so the condition alone decides, and B's pose
        // applies in full in the step that takes the transition.
        AnimatorTransition t{"A", "B", {{c.mode, "P", c.threshold}}};
        ASSERT_TRUE(controller->AddTransition(t)) << c.name;
        Animator* a = MakeAnimator(controller, c.name);
        // A setter that does not fit the parameter's type is refused with a warning, so each type
        // goes through its own. SetTrigger takes no value, so the unset row simply does not call
        // it.
        switch (c.type) {
            case T::Bool:
                a->SetBool("P", c.value != 0);
                break;
            case T::Trigger:
                if (c.value != 0) a->SetTrigger("P");
                break;
            case T::Float:
                a->SetFloat("P", c.value);
                break;
            case T::Int:
                a->SetInteger("P", static_cast<int>(c.value));
                break;
        }
        h.Step();
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, c.taken ? "B" : "A") << c.name;
        EXPECT_FLOAT_EQ(a->gameObject().transform().localPosition().x, c.taken ? 1.0f : 0.0f) << c.name;
    }
}

// An exit time is a moment the state passes once per loop, not a threshold that stays met. Idle
// passes 0.5 at frame 30 while Go is unset. Go is set at 0.7, so the transition has to wait for
// 1.5, at frame 90.
TEST_F(AnimatorTest, ExitTimesOfLoopingStatesComeRoundOncePerLoop) {
    auto controller = std::make_shared<AnimatorController>("Loop");
    controller->AddParameter({"Go", AnimatorParameterType::Bool});
    controller->AddState({"Idle", HoldX("Idle", 0, 1.0f, engine::WrapMode::Loop)});
    controller->AddState({"Walk", HoldX("Walk", 1)});
    // With both a condition and an exit time, both must hold. The exit time is a fraction of the
    // state's length and not a number of seconds.
    AnimatorTransition t{"Idle", "Walk", {{AnimatorConditionMode::If, "Go"}}, true, 0.5f};
    ASSERT_TRUE(controller->AddTransition(t));
    Animator* a = MakeAnimator(controller);
    h.Step(42);  // 0.7 of the first loop: past the exit time, but Go is not set
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().loop);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.7f, 1e-4f);
    a->SetBool("Go", true);
    h.Step(47);  // 1.4833
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle");
    // normalizedTime keeps counting across loops: 42 + 47 frames read 89 / 60 = 1.4833, not
    // 0.4833.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 89.0f / 60, 1e-4f);
    h.Step(1);  // 1.5
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Walk");
}

// During a fade the new state is already the current one although the pose is still a mix. Enter
// is called when the fade starts and exit when it ends, 30 frames later. Halfway through, x is 0 *
// 0.5 + 10 * 0.5 = 5.
TEST_F(AnimatorTest, ACrossfadeBlendsThePosesAndTheOldStateLeavesWhenItEnds) {
    auto controller = std::make_shared<AnimatorController>("Fade");
    controller->AddParameter({"Go", AnimatorParameterType::Trigger});
    controller->AddState({"Left", HoldX("Left", 0)});
    controller->AddState({"Right", HoldX("Right", 10)});
    AnimatorTransition t{"Left", "Right", {{AnimatorConditionMode::If, "Go"}}};
    // In seconds, so the fade takes 30 frames.
    t.duration = 0.5f;
    ASSERT_TRUE(controller->AddTransition(t));
    Animator* a = MakeAnimator(controller);
    std::vector<std::string> log;
    a->AddBehaviour("Left", std::make_unique<Recorder>(log));
    a->AddBehaviour("Right", std::make_unique<Recorder>(log));
    // Left is entered by a step of its own. With the trigger already set, this first step could
    // enter Left and start the fade together.
    h.Step();
    a->SetTrigger("Go");
    h.Step();
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Right");
    EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "enter Right"}));
    const float x0 = a->gameObject().transform().localPosition().x;
    EXPECT_FLOAT_EQ(x0, 0.0f) << "the fade starts from the old pose";
    h.Step(15);  // 0.25 s of 0.5
    EXPECT_NEAR(a->gameObject().transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(log.size(), 2u);
    h.Step(15);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "enter Right", "exit Left"}));
    EXPECT_FLOAT_EQ(a->gameObject().transform().localPosition().x, 10.0f);
}

// The state's speed of 2 and the animator's 0.5 multiply to 1, so Slide runs in real time, and the
// reported speed is that product.
TEST_F(AnimatorTest, PlayCrossFadeAndStateInfo) {
    auto controller = std::make_shared<AnimatorController>("Moves");
    auto slide = std::make_shared<AnimationClip>("Slide");
    slide->SetCurve("", "", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
    controller->AddState({"Rest", HoldX("Rest", -1)});
    controller->AddState({"Slide", slide, 2.0f});
    Animator* a = MakeAnimator(controller);
    a->speed = 0.5f;
    std::vector<std::string> log;
    a->AddBehaviour("Slide", std::make_unique<Recorder>(log, true));

    // The second argument is a normalized start time: 0.25 of the 2 s clip is 0.5 s, where the
    // curve stands at 1.
    ASSERT_TRUE(a->Play("Slide", 0.25f));
    EXPECT_FLOAT_EQ(a->gameObject().transform().localPosition().x, 1.0f) << "the pose is applied at once";
    h.Step(30);  // 0.5 s at 2 x 0.5
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.name, "Slide");
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_FLOAT_EQ(info.speed, 1.0f);
    // 30 frames at speed 1 add 0.5 s of 2 s, which is 0.25 on top of the starting 0.25. Halfway
    // along the curve x is 2.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(a->gameObject().transform().localPosition().x, 2.0f, 1e-3f);
    EXPECT_EQ(log.front(), "enter Slide");
    // One enter and 30 updates.
    EXPECT_EQ(log.size(), 31u) << "one update a frame";

    // The animator's speed scales the fade as well: one second of fade takes two.
    ASSERT_TRUE(a->CrossFade("Rest", 1.0f));
    // At animator speed 0.5 the 1 s fade takes 120 frames, so it is still running after 119. The
    // speed of 2 set on Slide plays no part in this.
    h.Step(119);
    EXPECT_TRUE(a->IsInTransition());
    h.Step();
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(log.back(), "exit Slide");
    EXPECT_FLOAT_EQ(a->gameObject().transform().localPosition().x, -1.0f);
}

// A misuse is logged the first time and otherwise ignored. The repeated Opn gives one line, and
// GetBool on Open adds nothing to the line from SetBool, because the complaint is the same. The
// list is compared in the order of the calls.
TEST_F(AnimatorTest, MisusedNamesAreLoggedOnceAndChangeNothing) {
    Animator* door = MakeAnimator(Door());
    LogCapture log;
    door->SetTrigger("Opn");
    door->SetTrigger("Opn");
    door->SetFloat("Locked", 1.0f);
    door->SetBool("Open", true);
    EXPECT_FALSE(door->GetBool("Open"));
    EXPECT_FALSE(door->Play("Ajar"));
    h.Step(3);
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Closed");
    EXPECT_EQ(log.Messages(LogType::Warning),
              (std::vector<std::string>{"Animator on 'Door': no parameter 'Opn'",
                                        "Animator on 'Door': parameter 'Locked' is a bool, not a float",
                                        "Animator on 'Door': parameter 'Open' is a trigger, not a bool",
                                        "Animator on 'Door': no state 'Ajar'"}));

    // Without a controller a setter warns, the engine can still step, and the state info comes
    // back with an empty name.
    Animator* bare = MakeAnimator(nullptr, "Bare");
    bare->SetTrigger("Open");
    h.Step();
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo().name, "");
    EXPECT_EQ(log.Messages(LogType::Warning).back(), "Animator on 'Bare': no controller");
}

TEST_F(AnimatorTest, AStoredAnimatorRunsItsController) {
    auto prefab = engine::Prefab::Load(h.engine().assets(), "Prefabs/Door");
    ASSERT_TRUE(prefab);
    Object* obj = engine::Prefab::Instantiate(*prefab);
    ASSERT_TRUE(obj);
    auto* door = obj->GetComponent<Animator>();
    ASSERT_TRUE(door && door->controller);
    // Compares pointers and not contents: loading the name again has to return the object the
    // prefab already uses.
    EXPECT_EQ(door->controller, Door()) << "one controller asset, shared";
    EXPECT_FLOAT_EQ(door->speed, 2.0f);
    door->SetTrigger("Open");
    // The trigger is set before the animator has run at all, so this one step enters Closed and
    // moves on to Opening.
    h.Step();
    ASSERT_EQ(door->GetCurrentAnimatorStateInfo().name, "Opening");
    h.Step(15);  // 0.25 s at speed 2: the 0.5 s clip is over
    EXPECT_EQ(door->GetCurrentAnimatorStateInfo().name, "Open");
}

// Works with an asset database alone, so loading a controller must not depend on a running engine
// or a world.
TEST(AnimatorControllerTest, LoadsTheStoredForm) {
    engine::AssetDatabase db(kAssets);
    auto c = AnimatorController::Load(db, "Anim/Door");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->parameters().size(), 3u);
    EXPECT_EQ(c->parameters()[1].name, "Locked");
    EXPECT_EQ(c->parameters()[1].type, AnimatorParameterType::Bool);
    ASSERT_EQ(c->states().size(), 3u);
    // defaultState is an index into states, not a name.
    EXPECT_EQ(c->states()[c->defaultState()].name, "Closed");
    ASSERT_TRUE(c->states()[1].clip);
    EXPECT_EQ(c->states()[1].clip->assetName(), "Anim/DoorOpening");
    ASSERT_EQ(c->transitions().size(), 3u);
    const AnimatorTransition& open = c->transitions()[0];
    EXPECT_EQ(open.from, "Closed");
    EXPECT_EQ(open.to, "Opening");
    ASSERT_EQ(open.conditions.size(), 2u);
    EXPECT_EQ(open.conditions[1].mode, AnimatorConditionMode::IfNot);
    EXPECT_FALSE(open.hasExitTime);
    EXPECT_TRUE(c->transitions()[1].hasExitTime);
    EXPECT_FLOAT_EQ(c->transitions()[1].exitTime, 1.0f);
    // Routes stand in the same order as transitions but give the states as indices; -1 takes the
    // place of a source index when the transition may leave any state.
    EXPECT_EQ(c->routes()[2].from, -1) << "from any state";
    EXPECT_EQ(c->routes()[2].to, 0);
}

// A faulty part is reported with its place in the JSON, and loading goes on and still returns a
// controller. The two counts in a row say how many states and transitions must be left afterwards.
TEST(AnimatorControllerTest, BadPartsAreReportedAndTheRestKept) {
    struct Case {
        std::string name;
        std::string json;
        std::vector<std::string> errors;
        std::size_t states, transitions;
    };
    // Holds members without the enclosing braces, which the lambda below adds. Go is a trigger and
    // N an int, so a row can pair a condition mode with a type it does not fit.
    const std::string states =
        R"("parameters": [{"name": "Go", "type": "trigger"}, {"name": "N", "type": "int"}],
                                  "states": [{"name": "A"}, {"name": "B"}])";
    // Puts the row's transition first, so messages call it transitions[0], and a valid one from A
    // to B after it. A refused first transition therefore leaves 1, which shows that loading went
    // on, and the Valid row keeps 2.
    auto with = [&](const std::string& transition) {
        return "{" + states + R"(, "transitions": [)" + transition +
               R"(, {"from": "A", "to": "B", "exitTime": 1}]})";
    };
    // What is lost depends on the fault. A missing clip costs only the clip: the state stays, and
    // both the database and the loader report it. An unknown member costs the whole state, which
    // is why the last row ends with none. The name * cannot be used for a state because a
    // transition's from uses it for any state.
    const std::vector<Case> cases = {
        {"Valid",
         with(R"({"from": "*", "to": "A", "conditions": [{"parameter": "Go", "mode": "if"}]})"),
         {},
         2,
         2},
        {"UnknownState",
         with(R"({"from": "C", "to": "A", "exitTime": 1})"),
         {"c.json: transitions[0]: no state 'C'"},
         2,
         1},
        {"NoConditionOrExitTime",
         with(R"({"from": "A", "to": "B"})"),
         {"c.json: transitions[0]: the transition from 'A' to 'B' needs a condition or an exit time"},
         2,
         1},
        {"UnknownParameter",
         with(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Stop", "mode": "if"}]})"),
         {"c.json: transitions[0]: no parameter 'Stop'"},
         2,
         1},
        {"ModeDoesNotFitType",
         with(R"({"from": "A", "to": "B",
                  "conditions": [{"parameter": "Go", "mode": "greater", "threshold": 1}]})"),
         {"c.json: transitions[0]: condition 'greater' does not apply to trigger 'Go'"},
         2,
         1},
        {"UnknownMode",
         with(R"({"from": "A", "to": "B", "conditions": [{"parameter": "N", "mode": "atLeast"}]})"),
         {"c.json: transitions[0]: unknown condition mode 'atLeast' (if, ifNot, greater, less, equals, "
          "notEqual)"},
         2,
         1},
        {"NegativeDuration",
         with(R"({"from": "A", "to": "B", "exitTime": 1, "duration": -1})"),
         {"c.json: transitions[0]: \"duration\" must be seconds, 0 or more"},
         2,
         1},
        {"SecondState",
         R"({"states": [{"name": "A"}, {"name": "A"}, {"name": "*"}]})",
         {"c.json: states[1]: state name 'A' is reserved or taken",
          "c.json: states[2]: state name '*' is reserved or taken"},
         1,
         0},
        {"ParameterType",
         R"({"parameters": [{"name": "X", "type": "double"}], "states": [{"name": "A"}]})",
         {"c.json: parameters[0]: unknown parameter type 'double' (float, int, bool or trigger)"},
         1,
         0},
        {"ParameterDefault",
         R"({"parameters": [{"name": "X", "type": "int", "default": 1.5}]})",
         {"c.json: parameters[0]: the default of int 'X' must be a whole number"},
         0,
         0},
        {"UnknownDefaultState",
         R"({"states": [{"name": "A"}], "defaultState": "Z"})",
         {"c.json: \"defaultState\" must name one of the states"},
         1,
         0},
        {"MissingClip",
         R"({"states": [{"name": "A", "clip": "Anim/Nope"}]})",
         {"missing asset 'Anim/Nope' (AnimationClip) under " + kAssets.string(),
          "c.json: states[0]: state 'A': missing clip 'Anim/Nope'"},
         1,
         0},
        {"UnknownMember",
         R"({"states": [{"name": "A", "loop": true}], "layers": []})",
         {"c.json: unknown member 'layers' of an animator controller",
          "c.json: states[0]: unknown member 'loop' of a state"},
         0,
         0},
    };
    for (const Case& c : cases) {
        engine::AssetDatabase db(kAssets);
        // A new capture for each row keeps the errors of earlier rows out of the comparison.
        LogCapture log;
        // The name given here is what the loader's messages begin with.
        engine::LoadContext ctx("c.json", &db);
        auto controller = AnimatorController::FromJson(engine::Json::parse(c.json), "Test", &db, ctx);
        ASSERT_TRUE(controller) << c.name;
        // The whole list is compared, so an unexpected extra error fails a row just as a missing
        // one does; Valid expects none.
        EXPECT_EQ(log.Messages(LogType::Error), c.errors) << c.name;
        EXPECT_EQ(controller->states().size(), c.states) << c.name;
        EXPECT_EQ(controller->transitions().size(), c.transitions) << c.name;
    }
}

// When a controller is built in code, each part is checked as it is added: a refused call returns
// false, logs an error under the controller's name and leaves the controller as it was.
TEST(AnimatorControllerTest, BuildingInCodeRefusesFaults) {
    AnimatorController c("Built");
    LogCapture log;
    EXPECT_TRUE(c.AddState({"A"}));
    EXPECT_FALSE(c.AddState({"A"}));
    EXPECT_FALSE(c.AddParameter({""}));
    // The exit time is switched on so that the missing state Z is the only fault; with neither a
    // condition nor an exit time the transition would be faulty for that reason too.
    EXPECT_FALSE(c.AddTransition({"A", "Z", {}, true}));
    EXPECT_FALSE(c.SetDefaultState("Z"));
    // These errors are not reduced to one per message as the animator's warnings are: the
    // transition and the default state both name Z and give two equal lines.
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{
                  "animator controller 'Built': state name 'A' is empty, reserved or taken",
                  "animator controller 'Built': parameter name '' is empty or taken",
                  "animator controller 'Built': no state 'Z'", "animator controller 'Built': no state 'Z'"}));
    EXPECT_EQ(c.states().size(), 1u);
    EXPECT_TRUE(c.transitions().empty());
}

}  // namespace
