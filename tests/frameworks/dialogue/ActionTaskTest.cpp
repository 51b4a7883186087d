// Action nodes and their tasks on the frame loop: timing, sequence and parallel runs, failure, stopping
// and agents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "TestTypes.h"
#include "dialogue/ActionNode.h"

namespace dialogue_test {
namespace {

using Strings = std::vector<std::string>;

// Builds small action graphs as JSON text, starts them through the fixture and reads the outcome
// back from the engine's trace. RunAction wraps a task list in a graph whose following nodes wait,
// so the current node stays where the action led. Probe writes one task of that list, and
// TimedHooks turns the traced hooks into strings with frame offsets. A start frame has to be taken
// before the dialogue begins, because the offsets are counted from it. At 60 frames a second, a
// duration in seconds times 60 gives the expected frame.
class Actions : public DialogueFixture {
protected:
    // An action node "act" running `tasks` (a JSON list), leading to a waiting node "next" and, through
    // output 1 when `withFailureOutput`, to a waiting node "failed".
    bool RunAction(const std::string& tasks, bool parallel = false, bool withFailureOutput = false) {
        // The "failed" node is in the graph even when no output leads to it, so the two variants
        // differ only in the outputs of "act". The result is that of StartDialogue, and tasks that
        // end at once have already run by the time it returns.
        return Run(R"({"start": "act", "nodes": [
            {"id": "act", "type": "ActionNode", "outputs": )" +
                   std::string(withFailureOutput ? R"(["next", "failed"])" : R"(["next"])") +
                   R"(, "parameters": {"parallel": )" + (parallel ? "true" : "false") + R"(, "tasks": )" +
                   tasks +
                   R"(}},
            {"id": "next", "type": "TestPick", "parameters": {"wait": true}},
            {"id": "failed", "type": "TestPick", "parameters": {"wait": true}}]})");
    }
    // Hooks with the frame they happened in, counted from `start`: "+<frames> who.hook".
    Strings TimedHooks(int start) const {
        Strings out;
        for (const auto& j : h.TraceEvents("hook")) {
            out.push_back('+' + std::to_string(j["frame"].get<int>() - start) + " " +
                          j["who"].get<std::string>() + "." + j["hook"].get<std::string>());
        }
        return out;
    }
    // With zero seconds the task ends as soon as it executes, and with -1 it runs until something
    // stops it. With `succeed` false it ends as a failure once its time is up.
    std::string Probe(const std::string& label, double seconds, bool succeed = true) const {
        return R"({"type": "ProbeTask", "parameters": {"label": ")" + label + R"(", "seconds": )" +
               std::to_string(seconds) + R"(, "succeed": )" + (succeed ? "true" : "false") + "}}";
    }
};

// 0.5 s is 30 frames: after 29 steps the action is still current, and the 30th moves on. The two
// steps beforehand put the start at a later frame and time, so the checks have to be relative to
// `start` and `t0`.
TEST_F(Actions, ATaskEndingAfterHalfASecondOfGameTimeContinuesTheGraph) {
    h.Step(2);
    const int start = frame();
    const double t0 = h.engine().time().frameTime;
    ASSERT_TRUE(RunAction(R"([{"type": "WaitTask", "parameters": {"seconds": 0.5}}])"));
    h.Step(29);
    EXPECT_EQ(tree->currentNode()->id(), "act");
    h.Step(1);
    EXPECT_EQ(tree->currentNode()->id(), "next");
    EXPECT_EQ(FrameOf("dialogue_continue", "act"), start + 30);
    EXPECT_EQ(FrameOf("dialogue_node", "next"), start + 30);
    const auto continues = h.TraceEvents("dialogue_continue");
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_NEAR(continues[0]["t"].get<double>(), t0 + 0.5, 1e-6);
    EXPECT_EQ(continues[0]["output"], 0);
}

TEST_F(Actions, ATaskIsUpdatedFromTheFrameAfterItStartedWithItsElapsedTime) {
    const int start = frame();
    ASSERT_TRUE(RunAction('[' + Probe("p", 0.05) + "]"));
    h.Step(4);
    // The task's 0.05 s are 3 frames, and the elapsed times are 1/60, 2/60 and 3/60 s. The last
    // update, the stop and the next node's execute share frame 3, but that node gets its own first
    // update only in frame 4.
    EXPECT_EQ(TimedHooks(start),
              (Strings{"+0 p.execute Host", "+1 p.update 0.0167", "+2 p.update 0.0333", "+3 p.update 0.0500",
                       "+3 p.stop", "+3 next.execute", "+4 next.update"}));
}

struct EarlyStart {
    const char* graph;
    Strings hooks;  // of the dialogue, by frame from the start
};

// Each case gives one graph and the hooks it should leave, so a plain node and a task inside an
// action node are held to the same rule.
class StartedEarlierInAFrame : public Actions, public ::testing::WithParamInterface<EarlyStart> {};

TEST_P(StartedEarlierInAFrame, NodesAndTasksAreFirstUpdatedInTheNextFrame) {
    // A component whose Update comes before the controller's starts the dialogue.
    engine::Object* starter = world.CreateObject("Starter");
    // Created after "Starter" so that its controller updates later in the same frame. That update
    // would show up as a "+0" entry if a fresh node or task were not held back until the next
    // frame.
    engine::Object* second = world.CreateObject("Second");
    dialogue::DialogueTreeController* late = nullptr;
    int start = -1;
    starter->AddComponent<testing_support::Probe>("starter",
                                                  testing_support::Probe::Hooks{.update = [&](auto&) {
                                                      // The hook runs every frame, so `start` doubles as a
                                                      // flag that lets the dialogue start only once.
                                                      // `late` is captured by reference and is set before
                                                      // the first step.
                                                      if (start < 0) {
                                                          start = frame();
                                                          late->StartDialogue();
                                                      }
                                                  }});
    late = second->AddComponent<dialogue::DialogueTreeController>();
    late->SetGraph(Graph(GetParam().graph));
    h.Step(5);
    Strings hooks;
    for (const std::string& hook : TimedHooks(start)) {
        // The starter is a probe too and its hooks land in the same trace, so they are filtered
        // out before comparing.
        if (hook.find("starter.") == std::string::npos) hooks.push_back(hook);
    }
    EXPECT_EQ(hooks, GetParam().hooks);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, StartedEarlierInAFrame,
    ::testing::Values(
        EarlyStart{
            R"({"start": "x", "nodes": [{"id": "x", "type": "TestPick", "parameters": {"wait": true}}]})",
            {"+0 x.execute", "+1 x.update", "+2 x.update", "+3 x.update", "+4 x.update"}},
        EarlyStart{R"({"start": "act", "nodes": [{"id": "act", "type": "ActionNode", "parameters": {"tasks": [
                      {"type": "ProbeTask", "parameters": {"label": "p", "seconds": 0.05}}]}}]})",
                   {"+0 p.execute Second", "+1 p.update 0.0167", "+2 p.update 0.0333", "+3 p.update 0.0500",
                    "+3 p.stop"}}));

// Here the dialogue starts outside a step, so frame +2 is the second step. Task a is ended there
// before its controller updates, which is why the expected list has "+2 a.stop" without a "+2
// a.update". Task b executes in that same frame, and its first update at +3 reads 0.0167, counted
// from its own start and not from the node's.
TEST_F(Actions, ATaskStartedEarlierInAFrameIsFirstUpdatedInTheNextFrame) {
    // Task a is ended from a component whose Update comes before the controller's; b starts then.
    engine::Object* starter = world.CreateObject("Starter");
    engine::Object* second = world.CreateObject("Second");
    dialogue::DialogueTreeController* late = nullptr;
    const int start = frame();
    starter->AddComponent<testing_support::Probe>(
        "starter", testing_support::Probe::Hooks{.update = [&](auto&) {
            if (frame() == start + 2) {
                dynamic_cast<dialogue::ActionNode*>(late->FindNode("act"))->tasks()[0].EndAction(true);
            }
        }});
    late = second->AddComponent<dialogue::DialogueTreeController>();
    late->SetGraph(
        Graph(R"({"start": "act", "nodes": [{"id": "act", "type": "ActionNode", "parameters": {"tasks": [
        {"type": "ProbeTask", "parameters": {"label": "a"}},
        {"type": "ProbeTask", "parameters": {"label": "b"}}]}}]})"));
    ASSERT_TRUE(late->StartDialogue());
    h.Step(3);
    Strings hooks;
    for (const std::string& hook : TimedHooks(start)) {
        if (hook.find("starter.") == std::string::npos) hooks.push_back(hook);
    }
    EXPECT_EQ(hooks, (Strings{"+0 a.execute Second", "+1 a.update 0.0167", "+2 a.stop", "+2 b.execute Second",
                              "+3 b.update 0.0167"}));
}

// No step is taken, so the whole list has to run inside the start call. The next node executes
// there as well but has no update yet.
TEST_F(Actions, TasksThatEndAtOnceContinueTheGraphInTheSameFrame) {
    const int start = frame();
    ASSERT_TRUE(RunAction('[' + Probe("a", 0) + ", " + Probe("b", 0) + "]"));
    EXPECT_EQ(TimedHooks(start), (Strings{"+0 a.execute Host", "+0 a.stop", "+0 b.execute Host", "+0 b.stop",
                                          "+0 next.execute"}));
}

// There is no task whose end could move the graph on, so the node has to continue by itself or the
// dialogue would hang.
TEST_F(Actions, AnEmptyTaskListContinuesAtOnce) {
    ASSERT_TRUE(RunAction("[]"));
    EXPECT_EQ(tree->currentNode()->id(), "next");
}

struct Timing {
    bool parallel;
    int framesToEnd;     // 0.2 s then 0.3 s, or both together
    int secondStartsAt;  // frame of "b.execute"
};

class RunModes : public Actions, public ::testing::WithParamInterface<Timing> {};

// 40 steps outlast the slower mode, which needs 30 frames. `bStart` stays at -1 if b does not
// execute, which matches neither case.
TEST_P(RunModes, SequenceRunsOneAfterAnotherParallelAllTogether) {
    const Timing& c = GetParam();
    const int start = frame();
    ASSERT_TRUE(RunAction('[' + Probe("a", 0.2) + ", " + Probe("b", 0.3) + "]", c.parallel));
    h.Step(40);
    EXPECT_EQ(FrameOf("dialogue_continue", "act"), start + c.framesToEnd);
    int bStart = -1;
    for (const auto& j : h.TraceEvents("hook")) {
        if (j["who"] == "b" && j["hook"] == "execute Host") bStart = j["frame"].get<int>() - start;
    }
    EXPECT_EQ(bStart, c.secondStartsAt);
    EXPECT_EQ(tree->currentNode()->id(), "next");
}

// In sequence a ends at 0.2 * 60 = 12, where b starts, and b adds 0.3 * 60 = 18, giving 30. In
// parallel both start at 0 and the longer one decides, giving 18.
INSTANTIATE_TEST_SUITE_P(Modes, RunModes, ::testing::Values(Timing{false, 30, 12}, Timing{true, 18, 0}));

struct FailureCase {
    bool parallel;
    bool withFailureOutput;
    Strings events;
    Strings hooks;
};

class Failure : public Actions, public ::testing::WithParamInterface<FailureCase> {};

// Task a fails after 3 frames, within the 5 steps. Task b would run on without end, so the node
// can only leave because of the failure.
TEST_P(Failure, AFailedTaskEndsTheRunAndContinuesThroughOutputOne) {
    const FailureCase& c = GetParam();
    ASSERT_TRUE(RunAction('[' + Probe("a", 0.05, false) + ", " + Probe("b", -1) + "]", c.parallel,
                          c.withFailureOutput));
    h.Step(5);
    EXPECT_EQ(Events(), c.events);
    Strings hooks;
    for (const std::string& hook : h.Hooks()) {
        // Updates are dropped so that the expected lists hold only what was started and stopped,
        // and in which order.
        if (hook.find("update") == std::string::npos) hooks.push_back(hook);
    }
    EXPECT_EQ(hooks, c.hooks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failure,
    ::testing::Values(
        // In sequence the task after the failed one never starts.
        FailureCase{false,
                    true,
                    {"start", "node act ActionNode", "continue act 1", "node failed TestPick"},
                    {"a.execute Host", "a.stop", "failed.execute"}},
        // In parallel the others are stopped.
        FailureCase{true,
                    true,
                    {"start", "node act ActionNode", "continue act 1", "node failed TestPick"},
                    {"a.execute Host", "b.execute Host", "a.stop", "b.stop interrupted", "failed.execute"}},
        // Without an output 1 the dialogue ends, reported.
        FailureCase{false,
                    false,
                    {"start", "node act ActionNode", "continue act 1", "no_output act 1", "end false"},
                    {"a.execute Host", "a.stop"}}));

class Stopping : public Actions, public ::testing::WithParamInterface<bool> {};

// Both tasks have no end of their own, so only StopDialogue can end them. In sequence b has not
// started by then and must leave no hook, not even a stop; in parallel both are stopped as
// interrupted, in list order.
TEST_P(Stopping, StopsTheRunningTasksAndUpdatesThemNoMore) {
    const bool parallel = GetParam();
    ASSERT_TRUE(RunAction('[' + Probe("a", -1) + ", " + Probe("b", -1) + "]", parallel));
    h.Step(2);
    tree->StopDialogue();
    // This copy is taken after the stop, so it includes the stop hooks, and any later hook would
    // make the second reading differ.
    const Strings atStop = h.Hooks();
    h.Step(5);
    EXPECT_EQ(h.Hooks(), atStop) << "nothing is updated after the stop";
    if (parallel) {
        EXPECT_EQ(atStop, (Strings{"a.execute Host", "b.execute Host", "a.update 0.0167", "b.update 0.0167",
                                   "a.update 0.0333", "b.update 0.0333", "a.stop interrupted",
                                   "b.stop interrupted"}));
    } else {
        EXPECT_EQ(atStop,
                  (Strings{"a.execute Host", "a.update 0.0167", "a.update 0.0333", "a.stop interrupted"}));
    }
    // An empty optional would mean the callback was not called, so this checks that it ran and
    // reported false.
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_EQ(Events().back(), "end false");
    EXPECT_EQ(tree->FindNode("act")->status(), Status::Resting);
}

INSTANTIATE_TEST_SUITE_P(Modes, Stopping, ::testing::Bool());

// The four tasks take their agent from the node's actor, a name, a blackboard variable and a path
// with nothing at its end. The last is reported as an error, with the task counted from 0, yet it
// still executes with no agent and the run goes on. Zero seconds lets them all finish without a
// step.
TEST_F(Actions, ATaskActsOnTheNodesActorUnlessItNamesItsAgent) {
    engine::Object* stage = world.CreateObject("Stage");
    engine::Object* kitty = world.CreateObject("Kitty", &stage->transform());
    world.CreateObject("Dog", &stage->transform());
    engine::Object* bird = world.CreateObject("Bird", &stage->transform());
    tree->SetActor("Cat", kitty);
    ASSERT_TRUE(Run(R"({"blackboard": [{"name": "who", "type": "object", "value": "Stage/Bird"}],
        "start": "act", "nodes": [
        {"id": "act", "type": "ActionNode", "actor": "Cat", "parameters": {"tasks": [
          {"type": "ProbeTask", "parameters": {"label": "own", "seconds": 0}},
          {"type": "ProbeTask", "agent": "Dog", "parameters": {"label": "named", "seconds": 0}},
          {"type": "ProbeTask", "agent": {"blackboard": "who"},
           "parameters": {"label": "bound", "seconds": 0}},
          {"type": "ProbeTask", "agent": "Stage/Ghost",
           "parameters": {"label": "ghost", "seconds": 0}}]}}]})"));
    EXPECT_EQ(h.Hooks(), (Strings{"own.execute Kitty", "own.stop", "named.execute Dog", "named.stop",
                                  "bound.execute Bird", "bound.stop", "ghost.execute none", "ghost.stop"}));
    EXPECT_EQ(Errors(), (Strings{"dialogue 'G': node 'act' task 3: no scene object 'Stage/Ghost'"}));
    auto* node = dynamic_cast<dialogue::ActionNode*>(tree->FindNode("act"));
    ASSERT_NE(node, nullptr);
    // The bound agent can be asked for as the object itself or as a component on it. Bird has no
    // Probe component, so the last request gives null.
    EXPECT_EQ(node->tasks()[2].agentAs<engine::Object>(), bird);
    EXPECT_EQ(node->tasks()[2].agentAs<engine::Transform>(), &bird->transform());
    EXPECT_EQ(node->tasks()[2].agentAs<testing_support::Probe>(), nullptr);
}

}  // namespace
}  // namespace dialogue_test
