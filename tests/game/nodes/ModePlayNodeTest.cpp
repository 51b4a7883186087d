// The nodes that start modes and route the tree by how they ended, and the node that ends a stage.
#include "level/ModePlayNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodesFixture.h"
#include "dialogue/Status.h"
#include "level/GameManager.h"
#include "support/EngineHarness.h"

namespace nodes_testing {
namespace {

using testing_support::EngineHarness;

// A list of JSON strings.
std::string JsonList(const Strings& items) {
    // The comma depends on whether anything was written yet. This also works after an empty first
    // item, because its two quotes already fill the string: an empty string and fail give ["",
    // "fail"]. Nothing is escaped, so items must hold no quotes or backslashes. An empty list
    // gives [].
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "\"" : ", \"") + s + "\"";
    return "[" + out + "]";
}

// A node "play" of `type` with `parameters` whose outputs lead to FinishNodes "out0".."out<n-1>".
std::string BranchGraph(const std::string& type, const std::string& parameters, int outputs) {
    // Target i is the id of the FinishNode built in the same pass, so the node reached tells which
    // output was taken. Two outputs give ["out0", "out1"] and two FinishNodes; zero outputs give
    // an empty list and no FinishNode.
    Strings targets;
    std::string finishes;
    for (int i = 0; i < outputs; ++i) {
        targets.push_back("out" + std::to_string(i));
        finishes += R"(, {"id": "out)" + std::to_string(i) + R"(", "type": "FinishNode"})";
    }
    // The graph calls itself "Play" whatever file it is written to, so trace lines and error
    // messages say Play even for a file named Multi or None.
    return R"({"name": "Play", "start": "play", "nodes": [{"id": "play", "type": ")" + type +
           R"(", "outputs": )" + JsonList(targets) + R"(, "parameters": )" + parameters + "}" + finishes +
           "]}";
}

// A level controller with an active hint drawing, whose events write hooks.
const char* kLevel =
    R"({"id": 20, "name": "Level", "components": [{"type": "GameManager", "HintRoot": {"ref": 21}}],
    "children": [{"id": 21, "name": "Hint"}]})";

class ModeNodes : public NodesFixture {
protected:
    // Hooks "level.modeOver" and "level.over <win>" for the scene's controller.
    void ListenToLevel() {
        // The lookup needs a loaded scene with a GameManager, so this comes after RunTree, and
        // events raised earlier leave no hook in the trace. A failed assertion returns from this
        // helper only; the calling test goes on.
        rv::GameManager* manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->OnLevelModeOver.Connect([] { EngineHarness::Mark("level", "modeOver"); });
        manager->OnGameOver.Connect(
            [](bool win) { EngineHarness::Mark("level", std::string("over ") + (win ? "true" : "false")); });
    }
};

// One row of the key table. The first field becomes the test's name, so it must be unique and
// usable as an identifier. The output is the expected index into the choices.
struct KeyCase {
    const char* what;
    Strings choices;
    std::string key;
    int output;  // -1: the tree is not continued
};

class ModePlayNodeBranches : public ModeNodes, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ModePlayNodeBranches, TheKeyPicksTheOutput) {
    const KeyCase& c = GetParam();
    // One output is made per choice, so the index of a choice is also the number in the id of the
    // FinishNode it leads to.
    WriteGraph("Play", BranchGraph("ModePlayNode",
                                   R"({"targetMode": "M", "branchChoices": )" + JsonList(c.choices) + "}",
                                   static_cast<int>(c.choices.size())));
    auto* tree = RunTree("Play", ModeObject(2, "M"));
    ASSERT_NE(tree, nullptr);
    auto* mode = Get<TestMode>("M");
    EXPECT_TRUE(mode->enabled()) << "begun by the node";
    // Two frames without a call to End show that passing time alone does not move the tree off the
    // node.
    Step(2);
    EXPECT_EQ(tree->currentNode()->id(), "play") << "waits for the mode";

    // End calls back into the node before it returns, so the status, the trace and the running
    // flag can be checked without another Step.
    mode->End(c.key);
    dialogue::DialogueNode* play = tree->FindNode("play");
    // This holds for the unmatched key as well: the node succeeds once its mode ended, even when
    // no output is followed.
    EXPECT_EQ(play->status(), dialogue::Status::Success);
    Strings expected{"dialogue Play start", "node play", "begin M", "end M " + c.key};
    // With output 1 the flow goes on with "continue play 1", "node out1" and the dialogue's
    // successful end. With -1 it must stop right after the mode's end line.
    if (c.output >= 0) {
        const std::string out = std::to_string(c.output);
        for (const char* s : {"continue play ", "node out"}) expected.push_back(s + out);
        expected.push_back("dialogue Play end true");
    }
    EXPECT_EQ(Flow(), expected);
    EXPECT_EQ(tree->IsRunning(), c.output < 0) << "a key matching nothing leaves the tree where it is";
    EXPECT_TRUE(Errors().empty());
}

// An equal entry wins over an empty one: fail in ["", "fail"] gives 1. Without an equal entry the
// first empty one is taken, so z in ["a", "", "b", ""] gives 1, not 3. An empty key skips the
// search: with ["fail", "", "x"] it gives 0, although the empty entry is at 1. With neither an
// equal nor an empty entry, as for c in ["a", "b"], nothing follows.
INSTANTIATE_TEST_SUITE_P(
    Keys, ModePlayNodeBranches,
    ::testing::Values(KeyCase{"FailKey", {"", "fail"}, "fail", 1}, KeyCase{"EmptyKey", {"", "fail"}, "", 0},
                      KeyCase{"UnknownKeyTakesTheFirstEmptyEntry", {"", "fail"}, "other", 0},
                      KeyCase{"FirstEmptyEntryNotTheLast", {"a", "", "b", ""}, "z", 1},
                      KeyCase{"FirstEqualEntry", {"a", "b", "b"}, "b", 1},
                      KeyCase{"EmptyKeyIsOutputZeroWhateverItHolds", {"fail", "", "x"}, "", 0},
                      KeyCase{"NoMatchAndNoEmptyEntry", {"a", "b"}, "c", -1}),
    [](const auto& param) { return std::string(param.param.what); });

// The order is the point here: the event comes after the next node was entered and, in this graph,
// after the dialogue ended. A listener on the level therefore finds the tree already moved on.
TEST_F(ModeNodes, LevelModeOverHidesTheHintAndTellsTheLevelAfterTheTreeMovedOn) {
    WriteGraph("Play",
               BranchGraph("ModePlayNode",
                           R"({"targetMode": "M", "branchChoices": [""], "levelModeOver": true})", 1));
    ASSERT_NE(RunTree("Play", ModeObject(2, "M") + ", " + kLevel), nullptr);
    ListenToLevel();
    // The hint must be active beforehand, or finding it inactive at the end would prove nothing.
    ASSERT_TRUE(Find("Hint")->activeSelf());
    // Drops the lines of the dialogue's start, so the comparison below begins with the mode's end.
    harness->ClearTrace();

    Get<TestMode>("M")->End("");
    EXPECT_EQ(Flow(), (Strings{"end M ", "continue play 0", "node out0", "dialogue Play end true",
                               "level.modeOver"}));
    EXPECT_FALSE(Find("Hint")->activeSelf());
}

// The counterpart without the flag: the same scene with the same listener, but neither the hint
// nor the level may notice the mode's end. The trace is not cleared, as the loop only looks for a
// line that must be absent.
TEST_F(ModeNodes, WithoutLevelModeOverTheHintStays) {
    WriteGraph("Play", BranchGraph("ModePlayNode", R"({"targetMode": "M", "branchChoices": [""]})", 1));
    ASSERT_NE(RunTree("Play", ModeObject(2, "M") + ", " + kLevel), nullptr);
    ListenToLevel();
    Get<TestMode>("M")->End("");
    EXPECT_TRUE(Find("Hint")->activeSelf());
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
    for (const std::string& step : Flow()) EXPECT_NE(step, "level.modeOver");
}

// The GameManager here has no HintRoot set. That must be accepted quietly: the event is still
// raised, as the last step, and no error is logged.
TEST_F(ModeNodes, LevelModeOverWithoutAHintDrawingOnlyRaisesTheEvent) {
    WriteGraph("Play",
               BranchGraph("ModePlayNode",
                           R"({"targetMode": "M", "branchChoices": [""], "levelModeOver": true})", 1));
    ASSERT_NE(RunTree("Play", ModeObject(2, "M") +
                                  R"(, {"id": 3, "name": "Level", "components": [{"type": "GameManager"}]})"),
              nullptr);
    ListenToLevel();
    harness->ClearTrace();
    Get<TestMode>("M")->End("");
    EXPECT_EQ(Flow().back(), "level.modeOver");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ModeNodes, AModeFinishingInsideBeginMovesTheTreeOnAtOnce) {
    // The mode's key b equals the second choice, so output 1 is expected; the empty first entry
    // must not catch it.
    WriteGraph("Play", BranchGraph("ModePlayNode", R"({"targetMode": "M", "branchChoices": ["", "b"]})", 2));
    auto* tree = RunTree("Play", ModeObject(2, "M", R"("finishInBegin": true, "key": "b")"));
    ASSERT_NE(tree, nullptr);
    // No frame is stepped. The mode ends while the node is still inside its call to Begin, itself
    // inside StartDialogue, so the whole dialogue is over when RunTree returns. A node that relied
    // on work done after Begin would fail here.
    EXPECT_EQ(Flow(), (Strings{"dialogue Play start", "node play", "begin M", "end M b", "continue play 1",
                               "node out1", "dialogue Play end true"}));
}

TEST_F(ModeNodes, ATreeLoopingBackToTheNodeBeginsTheModeAgainAndHearsItsNextEnd) {
    // Output 0 leads back to the node itself and output 1 to the finish, so an empty key repeats
    // the mode and the key done leaves the loop.
    WriteGraph("Loop", R"({"name": "Loop", "start": "play", "nodes": [
        {"id": "play", "type": "ModePlayNode", "outputs": ["play", "done"],
         "parameters": {"targetMode": "M", "branchChoices": ["", "done"]}},
        {"id": "done", "type": "FinishNode"}]})");
    auto* tree = RunTree("Loop", ModeObject(2, "M"));
    ASSERT_NE(tree, nullptr);
    auto* mode = Get<TestMode>("M");
    // The second Begin happens inside this End call: the callback continues the tree, which enters
    // the same node again. The mode must therefore still be enabled when End returns, and the new
    // callback must outlive the old one's clean-up.
    mode->End("");
    EXPECT_TRUE(mode->enabled()) << "begun again by the same node";
    mode->End("");
    mode->End("done");
    // Three begins and three ends alternate strictly. A callback left over from an earlier round
    // would add extra continue lines.
    EXPECT_EQ(Flow(), (Strings{"dialogue Loop start", "node play", "begin M", "end M ", "continue play 0",
                               "node play", "begin M", "end M ", "continue play 0", "node play", "begin M",
                               "end M done", "continue play 1", "node done", "dialogue Loop end true"}));
}

// Two reports are expected in this order: first the failed lookup of the name, then the node
// finding that it has nothing to begin. The dialogue stops instead of waiting for an end that
// cannot come.
TEST_F(ModeNodes, AMissingModeEndsTheDialogueWithAReport) {
    WriteGraph("Play", BranchGraph("ModePlayNode", R"({"targetMode": "Nobody", "branchChoices": [""]})", 1));
    auto* tree = RunTree("Play", "");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(Errors(), (Strings{"dialogue 'Play': node 'play': no scene object 'Nobody'",
                                 "dialogue 'Play': node 'play': no mode to begin"}));
}

TEST_F(ModeNodes, MultiModeTheFirstToFinishDecidesAndStopsTheOthers) {
    // Each output leads to a waiting node with its own id, so the current node shows which
    // position won. All three wait for the same fourth mode, which keeps the tree in place while
    // late finishes are tried.
    WriteGraph("Multi", R"({"name": "Multi", "start": "play", "nodes": [
        {"id": "play", "type": "MultiModePlayNode", "outputs": ["w0", "w1", "w2"],
         "parameters": {"branchModes": ["A", "B", "C"], "levelModeOver": true}},
        {"id": "w0", "type": "ModePlayNode", "outputs": ["end"],
         "parameters": {"targetMode": "Wait", "branchChoices": [""]}},
        {"id": "w1", "type": "ModePlayNode", "outputs": ["end"],
         "parameters": {"targetMode": "Wait", "branchChoices": [""]}},
        {"id": "w2", "type": "ModePlayNode", "outputs": ["end"],
         "parameters": {"targetMode": "Wait", "branchChoices": [""]}},
        {"id": "end", "type": "FinishNode"}]})");
    auto* tree = RunTree("Multi", ModeObject(2, "A", R"("timeOut": 0.5)") + ", " + ModeObject(3, "B") + ", " +
                                      ModeObject(4, "C") + ", " + ModeObject(5, "Wait") + ", " + kLevel);
    ASSERT_NE(tree, nullptr);
    ListenToLevel();
    // Taking the flow also empties the trace, so each later comparison holds just the steps since
    // the one before.
    EXPECT_EQ(TakeFlow(), (Strings{"dialogue Multi start", "node play", "begin A", "begin B", "begin C"}));

    // B is at position 1, so output 1 is followed; the text of its key plays no part. A and C are
    // stopped before the tree continues, and the level hears of it only after the next mode has
    // begun.
    Get<TestMode>("B")->End("any key");
    EXPECT_EQ(TakeFlow(), (Strings{"end B any key", "stop A", "stop C", "continue play 1", "node w1",
                                   "begin Wait", "level.modeOver"}));
    EXPECT_EQ(tree->FindNode("play")->status(), dialogue::Status::Success);
    EXPECT_FALSE(Get<TestMode>("A")->enabled());
    EXPECT_FALSE(Get<TestMode>("C")->enabled());

    // A late finish of a stopped mode, by hand or by its time-out, moves nothing: the tree stays where
    // the winner sent it.
    Get<TestMode>("C")->End("");
    // One second goes past the 0.5 s time-out that A was given, so a routine still running would
    // have had its chance to end A.
    harness->StepSeconds(1.0);
    EXPECT_EQ(TakeFlow(), Strings{});
    EXPECT_EQ(tree->currentNode()->id(), "w1");
    Get<TestMode>("Wait")->End("");
    EXPECT_EQ(TakeFlow(), (Strings{"end Wait ", "continue w1 0", "node end", "dialogue Multi end true"}));
}

TEST_F(ModeNodes, AModeStoppedByTheDecisionAndBegunByTheNextNodeRunsOnceForIt) {
    // The next node waits for the same mode again (a stroke's release on its start point): the mode
    // is not running twice, and its one end is the next node's.
    WriteGraph("Multi", R"({"name": "Multi", "start": "cross", "nodes": [
        {"id": "cross", "type": "MultiModePlayNode", "outputs": ["land", "slip"],
         "parameters": {"branchModes": ["Stroke", "Release"]}},
        {"id": "land", "type": "ModePlayNode", "outputs": ["won"],
         "parameters": {"targetMode": "Release", "branchChoices": [""]}},
        {"id": "won", "type": "FinishNode"},
        {"id": "slip", "type": "FinishNode"}]})");
    auto* tree = RunTree("Multi", ModeObject(2, "Stroke") + ", " + ModeObject(3, "Release"));
    ASSERT_NE(tree, nullptr);
    harness->ClearTrace();
    // Stroke is at position 0, so the tree goes to land. Release must be stopped before that step:
    // stopping it afterwards would switch off the run that land has just begun.
    Get<TestMode>("Stroke")->End("");
    Get<TestMode>("Release")->End("");
    // Release is begun once and ended once after its stop, and that single end produces the single
    // continue of land.
    EXPECT_EQ(Flow(), (Strings{"end Stroke ", "stop Release", "continue cross 0", "node land", "begin Release",
                               "end Release ", "continue land 0", "node won", "dialogue Multi end true"}));
}

// Both node types share the graph name and the scene, which are written anew for each pass. N is
// in the scene in both passes, but only the multi-mode node begins it, so only there is its stop
// expected.
TEST_F(ModeNodes, ATreeLeavingANodeThatWaitsStopsItsModes) {
    for (const char* type : {"ModePlayNode", "MultiModePlayNode"}) {
        SCOPED_TRACE(type);
        const bool multi = std::string(type) == "MultiModePlayNode";
        WriteGraph("Play", BranchGraph(type,
                                       multi ? R"({"branchModes": ["M", "N"]})"
                                             : R"({"targetMode": "M", "branchChoices": [""]})",
                                       multi ? 2 : 1));
        auto* tree = RunTree("Play", ModeObject(2, "M", R"("timeOut": 0.5)") + ", " + ModeObject(3, "N"));
        ASSERT_NE(tree, nullptr);
        harness->ClearTrace();
        tree->StopDialogue();
        // A mode that had not been stopped would add "end M late" here, since its time-out is 0.5
        // s and a full second passes.
        harness->StepSeconds(1.0);
        EXPECT_EQ(Flow(), multi ? (Strings{"stop M", "stop N", "dialogue Play end false"})
                                : (Strings{"stop M", "dialogue Play end false"}));
        EXPECT_FALSE(Get<TestMode>("M")->enabled());
    }
}

// A mode that is not found keeps its place in the list: B stays at position 1 and its end follows
// output 1, not 0. Only a list with no mode to begin ends the dialogue.
TEST_F(ModeNodes, MultiModeSkipsAMissingModeAndFailsWithNone) {
    WriteGraph("Multi", BranchGraph("MultiModePlayNode", R"({"branchModes": ["Nobody", "B"]})", 2));
    auto* tree = RunTree("Multi", ModeObject(3, "B"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Errors(), (Strings{"dialogue 'Play': node 'play': no scene object 'Nobody'",
                                 "dialogue 'Play': node 'play': no mode at position 0"}));
    EXPECT_EQ(TakeFlow(), (Strings{"dialogue Play start", "node play", "begin B"}));
    Get<TestMode>("B")->End("");
    EXPECT_EQ(Flow(), (Strings{"end B ", "continue play 1", "node out1", "dialogue Play end true"}));

    // Clears the two reports of the first half, so the second half can compare the complete error
    // list.
    log.Clear();
    WriteGraph("None", BranchGraph("MultiModePlayNode", R"({"branchModes": []})", 0));
    tree = RunTree("None", "");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(Errors(), Strings{"dialogue 'Play': node 'play': no mode to begin"});
}

// The parameter is the node's win flag; the test below runs once for a loss and once for a win.
class GameOverNode : public ModeNodes, public ::testing::WithParamInterface<bool> {};

TEST_P(GameOverNode, LogsAndEndsTheStageWithItsResult) {
    const bool win = GetParam();
    const std::string flag = win ? "true" : "false";
    WriteGraph("End", R"({"name": "End", "start": "over", "nodes": [
        {"id": "over", "type": "GameOver", "parameters": {"win": )" +
                          flag + "}}]}");
    // The dialogue is not started yet because the node acts as soon as it is entered: listeners
    // connected after the start would miss the level's event.
    auto* tree =
        RunTree("End", R"({"id": 3, "name": "Level", "components": [{"type": "GameManager"}]})", false);
    ASSERT_NE(tree, nullptr);
    ListenToLevel();
    harness->ClearTrace();
    tree->StartDialogue();
    // The stage result is traced before the level's event, and both come before the tree
    // continues. The node has no outputs, yet it continues with 0 and the dialogue ends as a
    // success, for a loss too.
    EXPECT_EQ(Flow(), (Strings{"dialogue End start", "node over", "stage 0 " + flag + " true",
                               "level.over " + flag, "continue over 0", "dialogue End end true"}));
    EXPECT_EQ(log.Messages(engine::LogType::Log), Strings{win ? "Game Win" : "Game Lose"});
}

INSTANTIATE_TEST_SUITE_P(Results, GameOverNode, ::testing::Bool());

// Without parameters the result is a loss. Without a GameManager the text is still logged and the
// dialogue still ends successfully; the error is the only sign that no stage was ended.
TEST_F(ModeNodes, GameOverDefaultsToALossAndReportsAMissingLevelController) {
    WriteGraph("End", R"({"name": "End", "start": "over", "nodes": [{"id": "over", "type": "GameOver"}]})");
    auto* tree = RunTree("End", "");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Log), Strings{"Game Lose"});
    EXPECT_EQ(Errors(), Strings{"dialogue 'End': node 'over': no level controller to end the stage"});
    EXPECT_EQ(Flow().back(), "dialogue End end true");
}

}  // namespace
}  // namespace nodes_testing
