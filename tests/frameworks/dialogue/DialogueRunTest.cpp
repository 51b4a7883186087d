// Running a dialogue: entering nodes, continuing through numbered outputs, the ends and their reports,
// actors, restarts and the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "TestTypes.h"
#include "dialogue/DialogueNode.h"

namespace dialogue_test {
namespace {

using Strings = std::vector<std::string>;
using Running = DialogueFixture;

// "ask" picks an output of three, each leading to a node without outputs.
std::string PickGraph(const std::string& askParameters, const std::string& outputs = R"(["a", "b", "c"])") {
    // Both arguments are pasted in as raw JSON, so they must be complete values such as {"output":
    // 1} or ["a", null]. Nodes a, b and c declare no outputs at all, which makes continuing from
    // them a successful end and not a missing output.
    return R"({"name": "Pick", "start": "ask", "nodes": [
        {"id": "ask", "type": "TestPick", "outputs": )" +
           outputs + R"(, "parameters": )" + askParameters + R"(},
        {"id": "a", "type": "TestPick"}, {"id": "b", "type": "TestPick"}, {"id": "c", "type": "TestPick"}]})";
}

// The parameter is the output number, and it also indexes the list of target names in the test, so
// it has to stay within 0 to 2.
class ContinueThrough : public DialogueFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ContinueThrough, TheNumberedOutputLeadsToItsNode) {
    const int n = GetParam();
    const std::string target = Strings{"a", "b", "c"}[n];
    ASSERT_TRUE(Run(PickGraph(R"({"output": )" + std::to_string(n) + "}")));
    // No frame is stepped: the complete dialogue runs inside StartDialogue, since neither node
    // waits. For n = 1 the trace reads start, node ask, continue ask 1, node b, continue b 0, end
    // true. The last node's continue through output 0 finds no outputs and ends the dialogue with
    // success.
    EXPECT_EQ(Events(), (Strings{"start", "node ask TestPick", "continue ask " + std::to_string(n),
                                 "node " + target + " TestPick", "continue " + target + " 0", "end true"}));
    EXPECT_EQ(finished, std::optional<bool>(true));
    EXPECT_FALSE(tree->IsRunning());
    // Nodes outlive the run, so their status can still be read after the dialogue has ended.
    EXPECT_EQ(tree->FindNode("ask")->status(), Status::Success);
    EXPECT_TRUE(Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, ContinueThrough, ::testing::Values(0, 1, 2));

// "wait" keeps the node running after it executes, which leaves the dialogue open between frames.
// Other tests here use the same setting whenever they need a dialogue that is still in progress.
TEST_F(Running, AWaitingNodeIsUpdatedUntilContinuedFromOutside) {
    ASSERT_TRUE(Run(PickGraph(R"({"wait": true})")));
    // Starting has already executed the node, so three frames give three updates and no second
    // execute.
    h.Step(3);
    EXPECT_TRUE(tree->IsRunning());
    EXPECT_EQ(tree->currentNode(), tree->FindNode("ask"));
    EXPECT_EQ(tree->currentNode()->status(), Status::Running);

    // Output 2 leads to c, which finishes at once, so the dialogue is over by the time this call
    // returns.
    EXPECT_TRUE(tree->Continue(2));
    // The node was still running: it is stopped, then the tree moves on.
    EXPECT_EQ(h.Hooks(),
              (Strings{"ask.execute", "ask.update", "ask.update", "ask.update", "ask.stop", "c.execute"}));
    // Being stopped by an outside Continue still counts as success for the node; it is not left
    // running or marked as failed.
    EXPECT_EQ(tree->FindNode("ask")->status(), Status::Success);
    EXPECT_EQ(finished, std::optional<bool>(true));
    // Continue reports whether there was a running dialogue to act on, so after the end it returns
    // false and changes nothing.
    EXPECT_FALSE(tree->Continue(0)) << "nothing runs any more";
}

TEST_F(Running, ANodeContinuesLaterThroughItsOwnOutput) {
    ASSERT_TRUE(Run(PickGraph(R"({"wait": true})")));
    h.Step(1);
    // The call is made on the node, not on the tree.
    EXPECT_TRUE(tree->FindNode("ask")->Continue(1));
    // There is no "ask.stop" here, unlike when the tree is told to continue while the node runs. A
    // node that continues by itself has finished, so clean-up placed in its stop hook would not
    // run on this path.
    EXPECT_EQ(h.Hooks(), (Strings{"ask.execute", "ask.update", "b.execute"}));
    EXPECT_EQ(Events(), (Strings{"start", "node ask TestPick", "continue ask 1", "node b TestPick",
                                 "continue b 0", "end true"}));
}

TEST_F(Running, ContinueAlwaysMovesTheCurrentNode) {
    // A node that calls Continue after the tree has left it continues whatever node is current.
    ASSERT_TRUE(Run(R"({"start": "x", "nodes": [
        {"id": "x", "type": "TestPick", "outputs": ["y"], "parameters": {"wait": true}},
        {"id": "y", "type": "TestPick", "outputs": ["p", "q"], "parameters": {"wait": true}},
        {"id": "p", "type": "TestPick"}, {"id": "q", "type": "TestPick"}]})"));
    // Kept past the moment the tree leaves x, which works because nodes stay alive between visits.
    dialogue::DialogueNode* x = tree->FindNode("x");
    x->Continue(0);
    EXPECT_EQ(tree->currentNode()->id(), "y");
    // Node x has a single output, so number 1 would be missing if it were looked up there. It is
    // looked up on the current node y, whose output 1 is q.
    x->Continue(1);
    // Node x ended itself and gets no stop, whereas y was still running when the tree moved on and
    // does get one.
    EXPECT_EQ(h.Hooks(), (Strings{"x.execute", "y.execute", "y.stop", "q.execute"}));
    EXPECT_EQ(finished, std::optional<bool>(true));
}

// "outputs" is JSON text pasted into the graph, and "output" is the number the node then continues
// through.
struct MissingOutput {
    const char* outputs;
    int output;
};

class NoSuchOutput : public DialogueFixture, public ::testing::WithParamInterface<MissingOutput> {};

TEST_P(NoSuchOutput, EndsTheDialogueWithAReport) {
    const MissingOutput& c = GetParam();
    const std::string k = std::to_string(c.output);
    // Run returns true because the dialogue did start, even though it has already failed by then.
    // The outcome has to be read from the callback's value.
    ASSERT_TRUE(Run(PickGraph(R"({"output": )" + k + "}", c.outputs)));
    // The continue is traced before the output is looked up, so a missing output shows both lines,
    // followed by a failed end.
    EXPECT_EQ(Events(), (Strings{"start", "node ask TestPick", "continue ask " + k, "no_output ask " + k,
                                 "end false"}));
    EXPECT_EQ(Warnings(),
              (Strings{"dialogue 'Pick': node 'ask' has no output " + k + "; the dialogue ends"}));
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_FALSE(tree->IsRunning());
}

// The last case marks the limit of the leaf rule: a node without outputs may end the dialogue
// through output 0, but a higher number such as 2 is a missing output and a failure.
INSTANTIATE_TEST_SUITE_P(Outputs, NoSuchOutput,
                         ::testing::Values(MissingOutput{R"(["a"])", 1},        // past the last output
                                           MissingOutput{R"([null])", 0},       // unconnected
                                           MissingOutput{R"(["a", null])", 1},  // unconnected, not the first
                                           MissingOutput{R"([])", 2}));         // no outputs, not output 0

TEST_F(Running, ANegativeOutputIsMissingToo) {
    ASSERT_TRUE(Run(PickGraph(R"({"wait": true})")));
    // Continue returns true since a dialogue was running, although the effect is to end it with
    // failure. The number must be checked at the lower end too, before it is used as an index.
    EXPECT_TRUE(tree->Continue(-1));
    EXPECT_EQ(Warnings(), (Strings{"dialogue 'Pick': node 'ask' has no output -1; the dialogue ends"}));
    EXPECT_EQ(finished, std::optional<bool>(false));
}

TEST_F(Running, AFailingNodeEndsTheDialogueWithAReport) {
    ASSERT_TRUE(Run(PickGraph(R"({"fail": true})")));
    // A failed node produces no continue line: its outputs are not consulted and the dialogue ends
    // directly.
    EXPECT_EQ(Events(), (Strings{"start", "node ask TestPick", "end false"}));
    EXPECT_EQ(Warnings(), (Strings{"dialogue 'Pick': node 'ask' failed; the dialogue ends"}));
    EXPECT_EQ(tree->FindNode("ask")->status(), Status::Failure);
    EXPECT_EQ(finished, std::optional<bool>(false));
}

// The parameter is the value of the node's "success" field, which is expected back as the
// dialogue's result.
class Finish : public DialogueFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Finish, EndsTheDialogueWithItsResultWithoutContinuing) {
    // Serves both as JSON in the graph and as the word in the expected trace line.
    const std::string success = GetParam() ? "true" : "false";
    ASSERT_TRUE(Run(R"({"start": "f", "nodes": [
        {"id": "f", "type": "FinishNode", "outputs": ["a"], "parameters": {"success": )" +
                    success + R"(}}, {"id": "a", "type": "TestPick"}]})"));
    // The finish node is connected to "a" on purpose: if it continued, "node a" would appear here.
    EXPECT_EQ(Events(), (Strings{"start", "node f FinishNode", "end " + success}));
    EXPECT_EQ(finished, std::optional<bool>(GetParam()));
    // Finishing with false is a chosen result, so it logs no warning, in contrast to a node that
    // fails.
    EXPECT_TRUE(Warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Results, Finish, ::testing::Bool());

TEST_F(Running, TraceLinesAreExact) {
    // Three frames at 60 a second make the time 3 / 60 = 0.05 and the frame number 3, the values
    // in the expected prefix. Clearing the trace afterwards drops whatever those frames recorded.
    h.Step(3);
    h.ClearTrace();
    ASSERT_TRUE(Run(R"({"name": "Exact", "start": "ask", "nodes": [
        {"id": "ask", "type": "TestPick", "outputs": [null, "b"], "parameters": {"output": 1}},
        {"id": "b", "type": "TestPick", "outputs": [null], "parameters": {"output": 0}}]})"));
    // The two graphs differ in how their last node ends. Node b lists one unconnected output, so
    // output 0 is missing and the dialogue fails; the leaf lists none, so the same output 0 ends
    // it with success.
    ASSERT_TRUE(Run(R"({"name": "Leaf", "start": "a", "nodes": [{"id": "a", "type": "TestPick"}]})"));
    Strings lines;
    for (const std::string& line : h.engine().trace().lines()) {
        // Hook lines come from the test nodes and are left out. The match is on raw text, so it
        // relies on the trace being written without spaces around the colon.
        if (line.find(R"("ev":"hook")") == std::string::npos) lines.push_back(line);
    }
    const std::string at = R"({"t":0.05,"frame":3,)";
    EXPECT_EQ(lines, (Strings{
                         at + R"("ev":"dialogue_start","graph":"Exact"})",
                         at + R"("ev":"dialogue_node","graph":"Exact","node":"ask","type":"TestPick"})",
                         at + R"("ev":"dialogue_continue","graph":"Exact","node":"ask","output":1})",
                         at + R"("ev":"dialogue_node","graph":"Exact","node":"b","type":"TestPick"})",
                         at + R"("ev":"dialogue_continue","graph":"Exact","node":"b","output":0})",
                         at + R"("ev":"dialogue_no_output","graph":"Exact","node":"b","output":0})",
                         at + R"("ev":"dialogue_end","graph":"Exact","success":false})",
                         at + R"("ev":"dialogue_start","graph":"Leaf"})",
                         at + R"("ev":"dialogue_node","graph":"Leaf","node":"a","type":"TestPick"})",
                         at + R"("ev":"dialogue_continue","graph":"Leaf","node":"a","output":0})",
                         at + R"("ev":"dialogue_end","graph":"Leaf","success":true})",
                     }));
}

// Node a asks for the actor "Cat" by name and b names none, so one run covers both ways of
// choosing an actor.
const char* kActorGraph = R"({"name": "Actors", "start": "a", "nodes": [
    {"id": "a", "type": "TestActorNode", "actor": "Cat", "outputs": ["b"]},
    {"id": "b", "type": "TestActorNode"}]})";

TEST_F(Running, ANodeGetsItsNamedActorOrTheControllersObject) {
    engine::Object* kitty = world.CreateObject("Kitty");
    // Set before Run assigns the graph, so the controller's actors have to survive a change of
    // graph.
    tree->SetActor("Cat", kitty);
    ASSERT_TRUE(Run(kActorGraph));
    EXPECT_EQ(h.Hooks(), (Strings{"a.actor Kitty", "b.actor Host"}));
    EXPECT_EQ(tree->FindNode("a")->actor(), kitty);
    EXPECT_EQ(finished, std::optional<bool>(true));
}

// The hook list is empty while the trace does contain the node: entering is recorded first, then
// the actor is resolved, and the node's own code is not reached when that fails.
TEST_F(Running, AMissingActorEndsTheDialogueBeforeTheNodeRuns) {
    ASSERT_TRUE(Run(kActorGraph));
    EXPECT_TRUE(h.Hooks().empty());
    EXPECT_EQ(Events(), (Strings{"start", "node a TestActorNode", "end false"}));
    EXPECT_EQ(
        Errors(),
        (Strings{"dialogue 'Actors': node 'a' needs the actor 'Cat', which the controller does not have"}));
    EXPECT_EQ(finished, std::optional<bool>(false));
}

TEST_F(Running, StartingAgainStopsTheRunningDialogueFirst) {
    ASSERT_TRUE(Run(PickGraph(R"({"wait": true})")));
    // The callback writes to this local by reference, so the dialogue has to end before the test
    // returns; StopDialogue at the end sees to that.
    std::optional<bool> second;
    EXPECT_TRUE(tree->StartDialogue([&](bool ok) { second = ok; }));
    // The first run's callback gets false before the second run begins, which is also why "end
    // false" stands before the second "start" in the trace.
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_EQ(second, std::nullopt);
    EXPECT_EQ(h.Hooks(), (Strings{"ask.execute", "ask.stop", "ask.execute"}));
    EXPECT_EQ(Events(), (Strings{"start", "node ask TestPick", "end false", "start", "node ask TestPick"}));
    // The value passed to StopDialogue is handed to the callback as the result, so a stop from
    // outside can count as success.
    tree->StopDialogue(true);
    EXPECT_EQ(second, std::optional<bool>(true));
}

// Restarting without a new graph uses the same node objects, so the run counter goes from 1 to 2.
// A node that needs a fresh state for each run must reset it when it executes.
TEST_F(Running, NodesKeepTheirStateFromRunToRun) {
    ASSERT_TRUE(Run(PickGraph(R"({"output": 0})")));
    auto* ask = dynamic_cast<TestPick*>(tree->FindNode("ask"));
    ASSERT_TRUE(tree->StartDialogue());
    EXPECT_EQ(tree->FindNode("ask"), ask);
    EXPECT_EQ(ask->runs, 2);
}

// Neither node waits, so without a limit the loop would stay inside StartDialogue for good.
TEST_F(Running, ACycleThatNeverWaitsEndsTheDialogue) {
    ASSERT_TRUE(Run(R"({"name": "Loop", "start": "a", "nodes": [
        {"id": "a", "type": "TestPick", "outputs": ["b"], "parameters": {"output": 0}},
        {"id": "b", "type": "TestPick", "outputs": ["a"], "parameters": {"output": 0}}]})"));
    EXPECT_EQ(Errors(),
              (Strings{"dialogue 'Loop': more than 10000 nodes ran without waiting; the dialogue ends"}));
    EXPECT_EQ(finished, std::optional<bool>(false));
    auto* a = dynamic_cast<TestPick*>(tree->FindNode("a"));
    auto* b = dynamic_cast<TestPick*>(tree->FindNode("b"));
    // The nodes take turns, so it is the sum of their runs that equals the limit. The message
    // above spells the limit out as a number and has to be changed along with the constant.
    EXPECT_EQ(a->runs + b->runs, dialogue::DialogueTreeController::kMaxStepsWithoutWait);
}

// The failure is told twice, by the return value and by the callback with false, so a caller that
// handles both must expect to hear of it two times. No start or end is traced.
TEST_F(Running, WithoutAGraphNothingStarts) {
    EXPECT_FALSE(tree->StartDialogue([this](bool ok) { finished = ok; }));
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_EQ(Errors(), (Strings{"DialogueTreeController on 'Host': no graph to start"}));
    EXPECT_TRUE(Events().empty());
}

TEST_F(Running, ANewGraphStopsTheRunningDialogue) {
    ASSERT_TRUE(Run(PickGraph(R"({"wait": true})")));
    // SetGraph alone ends the old dialogue and reports false; the new graph is not started, yet
    // its nodes can already be found.
    tree->SetGraph(Graph(R"({"start": "z", "nodes": [{"id": "z", "type": "TestPick"}]})"));
    EXPECT_EQ(finished, std::optional<bool>(false));
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(tree->FindNode("ask"), nullptr);
    EXPECT_NE(tree->FindNode("z"), nullptr);
}

// The callback normally runs at each end; destroying the controller is the exception. A caller
// waiting for the result will not hear from it, though the trace still records the end.
TEST_F(Running, DestroyingTheControllerStopsItsDialogueWithoutCallingBack) {
    ASSERT_TRUE(Run(R"({"start": "act", "nodes": [
        {"id": "act", "type": "ActionNode",
         "parameters": {"tasks": [{"type": "ProbeTask", "parameters": {"label": "p"}}]}}]})"));
    h.Step(1);
    world.Destroy(host);
    h.Step(1);
    // The second update, at 2 / 60 = 0.0333 seconds, comes after the call to Destroy: the object
    // still takes part in that frame's update before the task is stopped as interrupted.
    EXPECT_EQ(h.Hooks(),
              (Strings{"p.execute Host", "p.update 0.0167", "p.update 0.0333", "p.stop interrupted"}));
    EXPECT_EQ(Events().back(), "end false");
    EXPECT_EQ(finished, std::nullopt);
}

}  // namespace
}  // namespace dialogue_test
