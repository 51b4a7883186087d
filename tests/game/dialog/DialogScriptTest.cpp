// The script types that drive the dialogue box, run in real graphs by a dialogue controller: Dialog
// waits for its line, DialogHide takes the bubble away, BranchChoiceNode continues through the
// picture the player presses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogue/DialogueGraph.h"
#include "dialogue/DialogueTreeController.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "level/BranchChoiceNode.h"
#include "level/UIBranchChoice.h"

namespace rv {
namespace {

using dialog_testing::Strings;

// Supplies the texts, pictures and dialogue controller that the graphs below refer to. A test
// builds a graph as JSON, starts it with Run, steps the engine, and then reads the trace to learn
// when and through which output a node moved on.
class DialogScriptTest : public dialog_testing::DialogFixture {
protected:
    void SetUp() override {
        // The base must come first: it creates the engine and the asset folder that the following
        // lines write to.
        DialogFixture::SetUp();
        // The lengths matter to the timing tests: four characters in both languages here, and two
        // in the next text.
        WriteText("Hello", "abcd", "甲乙丙丁");
        WriteText("Bye", "xy", "再见");
        WriteText("Which", "Which?", "哪个?");
        Picture("A", 100, 100);
        Picture("B", 80, 120);
        Picture("C", 120, 60);
        engine::Object* stage = engine().world().CreateObject("Stage");
        tree = stage->AddComponent<dialogue::DialogueTreeController>();
    }

    // Loads the graph (failing the test when it does not load) and starts it.
    void Run(const std::string& text) {
        auto graph = dialogue::DialogueGraph::Parse(text, "test.graph.json", "Script", &engine().assets());
        // A fatal failure leaves only this helper, not the calling test, which goes on without a
        // started dialogue.
        ASSERT_NE(graph, nullptr) << testing::PrintToString(Errors());
        tree->SetGraph(graph);
        // Taken before the start because the first node already runs inside StartDialogue, and its
        // trace times are measured from here.
        started = Now();
        tree->StartDialogue([this](bool success) { finished = success; });
    }
    // Game seconds from the start to the first "dialogue_continue" of `node`; none when it has not moved on.
    std::optional<double> ContinuedAfter(const std::string& node, int* output = nullptr) {
        // The first match wins, so a test that runs several graphs must clear the trace in between
        // or it would read an older run's time.
        for (const auto& j : harness->TraceEvents("dialogue_continue")) {
            if (j.value("node", "") != node) continue;
            // Written only when the node has moved on, so a caller's starting value survives
            // otherwise.
            if (output) *output = j["output"].get<int>();
            return j["t"].get<double>() - started;
        }
        return std::nullopt;
    }
    std::string Current() {
        const dialogue::DialogueNode* node = tree->currentNode();
        // The placeholder lets a comparison fail with readable text when no node is current,
        // instead of following a null pointer.
        return node ? node->id() : "<none>";
    }

    // Builds an action node with a single task and a single output, so the time the node continues
    // is the time its task ended.
    static std::string Line(const std::string& id, const std::string& next, const std::string& task) {
        return R"({"id": ")" + id + R"(", "type": "ActionNode", "outputs": [")" + next +
               R"("], "parameters": {"tasks": [)" + task + "]}}";
    }
    static std::string Finish(const std::string& id) {
        return R"({"id": ")" + id + R"(", "type": "FinishNode", "parameters": {"success": true}})";
    }

    dialogue::DialogueTreeController* tree = nullptr;
    double started = 0;
    std::optional<bool> finished;
};

TEST_F(DialogScriptTest, DialogShowsTheLocalizedLineAndEndsOnlyAfterItsEnd) {
    struct Case {
        SystemLanguage language;
        std::string parameters;
        std::string line;
        double endsAfter;
        bool shownAfter;
        std::string pointer;
    };
    // A line takes 0.05 seconds per character and then its delay: four characters and 0.5 give
    // 0.7. Without overDelay the delay is 2 seconds, hence 2.2 for the Chinese line, which also
    // shows that characters are counted and not UTF-8 bytes. A delay of 0 ends the task once the
    // text is complete and leaves the bubble up, and with no text at all it ends at once.
    const std::vector<Case> cases = {
        {SystemLanguage::English, R"({"dialogText": "Localization/Hello", "overDelay": 0.5})", "abcd", 0.7,
         false, "left"},
        {SystemLanguage::Chinese, R"({"dialogText": "Localization/Hello", "dialogArrowLeft": false})",
         "甲乙丙丁", 2.2, false, "right"},
        {SystemLanguage::English, R"({"dialogText": "Localization/Bye", "overDelay": 0})", "xy", 0.1, true,
         "left"},
        {SystemLanguage::English, R"({"overDelay": 0})", "", 0.0, true, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        harness->ClearTrace();
        SettingAsset::SetCurrentLanguage(c.language);
        Step();
        Run(R"({"start": "say", "nodes": [)" +
            Line("say", "end", R"({"type": "Dialog", "parameters": )" + c.parameters + "}") + ", " +
            Finish("end") + "]}");
        // Only lines that go away again must be seen here, since the later check could not tell
        // that they were ever up. Lines that stay are checked at the end.
        EXPECT_TRUE(SpeechShown() || c.shownAfter);
        EXPECT_EQ(Pointer(Box().DialogNormalArrow), c.pointer);
        // Running half a second past the expected end gives a late hide time to happen, so a line
        // that should stay is shown to stay.
        harness->StepSeconds(c.endsAfter + 0.5);
        // The label keeps its text after the bubble is hidden, so it can still be read here.
        EXPECT_EQ(SpeechText(), c.line);
        const auto after = ContinuedAfter("say");
        ASSERT_TRUE(after.has_value()) << "the task never ended";
        EXPECT_NEAR(*after, c.endsAfter, 1e-5);
        EXPECT_EQ(finished, true);
        EXPECT_EQ(SpeechShown(), c.shownAfter);
        // Takes down a line that was left standing, so the next case does not start with a bubble
        // already shown.
        UIBranchChoice::HideDialog();
    }
}

TEST_F(DialogScriptTest, ALineStartedWhenTheLastOneEndsStaysUp) {
    const std::string first =
        R"({"type": "Dialog", "parameters": {"dialogText": "Localization/Hello", "overDelay": 0.5}})";
    const std::string second =
        R"({"type": "Dialog", "parameters": {"dialogText": "Localization/Bye", "overDelay": 1}})";
    // The first line is complete at 0.2 and ends at 0.7, which is also when the second starts. The
    // second is complete at 0.8 and its delay runs out at 1.8.
    Run(R"({"start": "one", "nodes": [)" + Line("one", "two", first) + ", " + Line("two", "end", second) +
        ", " + Finish("end") + "]}");
    // Just after the handover at 0.7, where hiding the first line could take the second one's
    // bubble with it.
    harness->StepSeconds(0.75);
    EXPECT_EQ(Current(), "two");
    EXPECT_TRUE(SpeechShown()) << "the first line's hiding leaves the second line alone";
    EXPECT_EQ(SpeechText(), "xy");
    // Now at 1.75, shortly before the second line ends, and the next step of 0.1 passes 1.8.
    harness->StepSeconds(1.0);
    EXPECT_TRUE(SpeechShown()) << "up until the second line's own delay is over";
    harness->StepSeconds(0.1);
    EXPECT_FALSE(SpeechShown()) << "the second line goes after its own delay";
    const auto two = ContinuedAfter("two");
    ASSERT_TRUE(two.has_value());
    EXPECT_NEAR(*two, 0.7 + 0.1 + 1.0, 1e-5);
}

TEST_F(DialogScriptTest, DialogHideTakesAStandingLineAwayAndEndsAtOnce) {
    const std::string say =
        R"({"type": "Dialog", "parameters": {"dialogText": "Localization/Hello", "overDelay": 0}})";
    Run(R"({"start": "say", "nodes": [)" + Line("say", "wait", say) + ", " +
        Line("wait", "hide", R"({"type": "WaitTask", "parameters": {"seconds": 1}})") + ", " +
        Line("hide", "end", R"({"type": "DialogHide"})") + ", " + Finish("end") + "]}");
    // The line ended at 0.2 and the wait runs until 1.2, so the bubble is up here with no task
    // holding it.
    harness->StepSeconds(0.5);
    EXPECT_EQ(Current(), "wait");
    EXPECT_TRUE(SpeechShown()) << "a line without a delay stays";
    harness->StepSeconds(1.0);
    EXPECT_FALSE(SpeechShown());
    EXPECT_EQ(finished, true);
    const auto hideAt = ContinuedAfter("hide");
    const auto waitAt = ContinuedAfter("wait");
    ASSERT_TRUE(hideAt && waitAt);
    // Both continuations carry the time of the same frame, so they must be equal and not merely
    // close.
    EXPECT_DOUBLE_EQ(*hideAt, *waitAt) << "DialogHide ends in the frame it starts";
}

TEST_F(DialogScriptTest, BranchChoiceNodeContinuesThroughThePressedPicture) {
    SettingAsset::SetCurrentLanguage(SystemLanguage::Chinese);
    Run(R"({"start": "ask", "nodes": [
        {"id": "ask", "type": "BranchChoiceNode", "outputs": ["a", "b", "c"], "parameters": {
           "dialogText": "Localization/Which", "dialogArrowLeft": false,
           "branchChoices": [{"Icon": "Texture/Test/A"}, {"Icon": "Texture/Test/B", "isUnfolded": true},
                             {"Icon": "Texture/Test/C"}]}},
        {"id": "a", "type": "FinishNode", "parameters": {"success": false}},
        {"id": "b", "type": "FinishNode", "parameters": {"success": true}},
        {"id": "c", "type": "FinishNode", "parameters": {"success": false}}]})");
    // No frame has been stepped since Run, so the checks below show that the node starts and opens
    // the box inside StartDialogue.
    auto* node = dynamic_cast<BranchChoiceNode*>(tree->FindNode("ask"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->NeedsActor());
    EXPECT_TRUE(node->init);
    EXPECT_EQ(node->status(), dialogue::Status::Running);
    ASSERT_EQ(node->branchChoices.size(), 3u);
    EXPECT_TRUE(node->branchChoices[1].isUnfolded);
    EXPECT_TRUE(ChoiceShown());
    EXPECT_EQ(Pointer(Box().DialogChoiceArrow), "right");
    ASSERT_EQ(Box().List_Choice.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* icon = Box().List_Choice[i]->GetComponentInChildren<engine::Image>();
        ASSERT_NE(icon, nullptr);
    }
    // Ample time for the short question to be written out, after which the node must still not
    // move on by itself.
    harness->StepSeconds(2.0);
    EXPECT_EQ(QuestionText(), "哪个?");
    EXPECT_EQ(Current(), "ask") << "waits for the player";

    // The position of the picture selects the output: index 1 leads to "b", the one ending with
    // success true. A wrong output would therefore also show in the result of the dialogue.
    Tap(*Box().List_Choice[1]);
    // Starts at a value no output has, so a lookup that finds nothing cannot pass as output 1.
    int output = -1;
    EXPECT_TRUE(ContinuedAfter("ask", &output).has_value());
    EXPECT_EQ(output, 1);
    EXPECT_EQ(finished, true) << "through output 1 to the winning end";
    // Comparing the full list also proves that one press plays the button sound once.
    EXPECT_EQ(Sounds(), Strings{"Common:button"});
}

TEST_F(DialogScriptTest, APickAfterTheDialogueStoppedMovesNothing) {
    Run(R"({"start": "ask", "nodes": [
        {"id": "ask", "type": "BranchChoiceNode", "outputs": ["a", "b"], "parameters": {
           "branchChoices": [{"Icon": "Texture/Test/A"}, {"Icon": "Texture/Test/B"}]}},
        {"id": "a", "type": "FinishNode"}, {"id": "b", "type": "FinishNode"}]})");
    Step(2);
    EXPECT_EQ(QuestionText(), "") << "no text asset: an empty question";
    // Stopping reports false through the callback but leaves the choice pictures in the box, so a
    // press can still reach them.
    tree->StopDialogue(false);
    ASSERT_EQ(finished, false);
    // Cleared so that a continuation found below could only come from the late press.
    harness->ClearTrace();
    Tap(*Box().List_Choice[0]);
    // The press must neither continue the stopped node nor restart the dialogue, and it must do so
    // without logging an error.
    EXPECT_FALSE(ContinuedAfter("ask").has_value());
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(Errors(), Strings{});
}

}  // namespace
}  // namespace rv
