// Graph assets: what a loaded graph exposes, and how malformed graphs are reported and refused.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "TestTypes.h"
#include "dialogue/ActionNode.h"
#include "dialogue/DialogueGraph.h"
#include "engine/assets/AssetDatabase.h"

namespace dialogue_test {
namespace {

using dialogue::DialogueGraph;
using dialogue::VariableType;

using GraphLoad = DialogueFixture;

// The expected values mirror the asset file dialogue/Branch among the test fixtures, so an edit to
// that file has to be matched here. Node order matters as well as content, because the outputs'
// targets, the start index and CreateNode all refer to nodes by their position in the list.
TEST_F(GraphLoad, ExposesNodesOutputsStartAndVariables) {
    auto graph = DialogueGraph::Load(h.engine().assets(), "dialogue/Branch");
    ASSERT_NE(graph, nullptr);
    // The graph takes its name from the file, while assetName keeps the path it was loaded by.
    // AMinimalGraphLoads covers a graph that gives no name.
    EXPECT_EQ(graph->name(), "Branching");
    EXPECT_EQ(graph->assetName(), "dialogue/Branch");

    std::vector<std::string> ids, types;
    for (const auto& n : graph->nodes()) {
        ids.push_back(n.id);
        types.push_back(n.type);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ask", "left", "right", "done"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TestPick", "TestPick", "ActionNode", "FinishNode"}));
    EXPECT_EQ(graph->startIndex(), 0);

    // What a validator reads to find graphs that can stall: every output, connected or not.
    const auto& ask = graph->nodes()[0];
    // An ASSERT rather than an EXPECT, since the next lines index the list and must not run when
    // it is shorter.
    ASSERT_EQ(ask.outputs.size(), 3u);
    EXPECT_EQ(ask.outputs[0], std::optional<std::string>("left"));
    EXPECT_EQ(ask.outputs[1], std::nullopt);
    EXPECT_EQ(ask.outputs[2], std::optional<std::string>("right"));
    // Targets run parallel to outputs, with each id resolved to a node index: "left" is node 1,
    // the unconnected output becomes -1, and "right" is node 2. Code that follows a target has to
    // check for -1 before indexing nodes with it.
    EXPECT_EQ(ask.targets, (std::vector<int>{1, -1, 2}));
    EXPECT_TRUE(graph->nodes()[1].outputs.empty());
    EXPECT_EQ(graph->nodes()[2].actor, "Cat");
    EXPECT_EQ(graph->IndexOf("done"), 3);
    // An unknown id gives the same -1 that marks an unconnected output, and it logs nothing, as
    // the empty error list at the end of the test shows.
    EXPECT_EQ(graph->IndexOf("nope"), -1);

    const dialogue::Blackboard& vars = graph->variables();
    ASSERT_EQ(vars.variables().size(), 5u);
    int choice = 0;
    float speed = 0;
    std::string greeting;
    // Starts at ones because the expected default is all zeros. Had it started at zero, a Get that
    // returned true without writing the value would still pass.
    engine::Vector3 spot{1, 1, 1};
    EXPECT_TRUE(vars.Get("choice", choice));
    EXPECT_TRUE(vars.Get("speed", speed));
    EXPECT_TRUE(vars.Get("greeting", greeting));
    EXPECT_TRUE(vars.Get("spot", spot));
    EXPECT_EQ(choice, 2);
    EXPECT_FLOAT_EQ(speed, 0.25f);
    EXPECT_EQ(greeting, "hello");
    EXPECT_EQ(spot, engine::Vector3(0, 0, 0));
    // Find returns a pointer that is null for an unknown name, so it is asserted before the two
    // lines that dereference it.
    ASSERT_NE(vars.Find("cat"), nullptr);
    EXPECT_EQ(vars.Find("cat")->type(), VariableType::Object);
    // An object variable holds a reference that can be read as a path, so the check needs no
    // object of that name to be looked up in the scene.
    EXPECT_EQ(vars.Find("cat")->object()->path(), "Stage/Cat");

    // Tools can make a node to read its fields.
    auto right = graph->CreateNode(2, &h.engine().assets());
    // The node belongs to "right", and both "action" and "probe" point into it, so they are valid
    // while that pointer lives. Index 2 is the ActionNode in the type list above; for another node
    // type the cast gives null and the ASSERT stops the test.
    auto* action = dynamic_cast<dialogue::ActionNode*>(right.get());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->parallel());
    ASSERT_EQ(action->tasks().size(), 2u);
    // Tasks are reached through their base type, hence the cast. Index 1 is the second task, which
    // the size check just above makes certain to exist.
    auto* probe = dynamic_cast<ProbeTask*>(&action->tasks()[1]);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "p");
    // The literal is the number written directly in the file, as opposed to a value bound to a
    // blackboard variable.
    EXPECT_FLOAT_EQ(probe->seconds.literal(), 0.1f);
    ASSERT_TRUE(probe->agentParameter().has_value());
    // The agent is bound to the variable "cat", so the parameter yields the variable's name and
    // not an object. The ASSERT before it is needed because reading an empty optional is
    // undefined.
    EXPECT_EQ(probe->agentParameter()->variable(), "cat");
    // With four nodes the valid indices are 0 to 3, so 4 is the first one past the end. The call
    // returns null instead of a node, and does so without an asset database.
    EXPECT_EQ(graph->CreateNode(4, nullptr), nullptr);

    // Comparing shared pointers compares addresses, so this passes when the second Load hands out
    // the same graph object and not merely an equal one.
    EXPECT_EQ(DialogueGraph::Load(h.engine().assets(), "dialogue/Branch"), graph) << "cached";
    EXPECT_TRUE(Errors().empty());
}

// Both loads return null, but the second adds no message. Code that asks for a missing graph
// repeatedly therefore does not flood the log.
TEST_F(GraphLoad, MissingAssetIsReportedOnce) {
    EXPECT_EQ(DialogueGraph::Load(h.engine().assets(), "dialogue/Nothing"), nullptr);
    EXPECT_EQ(DialogueGraph::Load(h.engine().assets(), "dialogue/Nothing"), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    // RV_TEST_FIXTURES is joined to the text by adjacent string literals, so the macro has to
    // expand to a quoted string.
    EXPECT_EQ(Errors()[0], "missing asset 'dialogue/Nothing' (Graph) under " RV_TEST_FIXTURES);
}

// The asset is named as Load expects it, relative to the fixtures folder and without an extension;
// the test adds ".graph.json" to form the file name that appears in the message.
struct BadFile {
    const char* asset;
    const char* error;  // after "<file>: "
};

// Each case gets a new fixture, and with it a new engine and log capture, so errors and cached
// assets from one case cannot show up in the next.
class MalformedFiles : public DialogueFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedFiles, AreReportedWithFileAndPlaceAndNotLoaded) {
    const BadFile& c = GetParam();
    const std::string file = std::string(RV_TEST_FIXTURES) + "/" + c.asset + ".graph.json";
    EXPECT_EQ(DialogueGraph::Load(h.engine().assets(), c.asset), nullptr);
    // Comparing the complete list checks two things: the wording, and that one fault gives one
    // message with no follow-up errors.
    EXPECT_EQ(Errors(), (std::vector<std::string>{file + ": " + c.error}));
    // A refused graph must not stay in the cache, where a later lookup by kind and name would find
    // it.
    EXPECT_EQ(h.engine().assets().Cached<DialogueGraph>(DialogueGraph::kAssetKind, c.asset), nullptr);
}

// The first case quotes the JSON parser's own message and position, so reformatting BadJson or
// changing the parser can break it although the loader still works. In the last case outputs count
// from zero: "output 1" is the second entry of the list.
INSTANTIATE_TEST_SUITE_P(Files, MalformedFiles,
                         ::testing::Values(BadFile{"dialogue/BadJson",
                                                   "line 4, column 36: syntax error while parsing object key "
                                                   "- unexpected '}'; expected string literal"},
                                           BadFile{"dialogue/UnknownType",
                                                   "node 'b': unknown node type 'NoSuchNode'"},
                                           BadFile{"dialogue/MissingTarget",
                                                   "node 'a': output 1 names a missing node 'nowhere'"}));

// "what" also becomes the test's name through the function at the end of the instantiation, so it
// must stay unique after its punctuation and spaces have turned into underscores.
struct BadText {
    const char* what;
    const char* text;
    const char* error;  // after "mem.graph.json: "
};

// Works like MalformedFiles, but on text held in memory, so a new fault needs a new entry in the
// table and no fixture file.
class MalformedText : public DialogueFixture, public ::testing::WithParamInterface<BadText> {};

// The text goes straight to Parse through the fixture's Graph, which passes "mem.graph.json" as
// the file name; that is the prefix of each expected message. The list must hold one entry, so
// parsing has to stop at the fault or at least stay silent after it.
TEST_P(MalformedText, IsReportedOnceAndRefused) {
    const BadText& c = GetParam();
    EXPECT_EQ(Graph(c.text), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{std::string("mem.graph.json: ") + c.error}));
}

// Each text differs from a valid graph by one fault.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedText,
    ::testing::Values(
        BadText{"not an object", R"([])", R"(a graph is a JSON object with "start" and "nodes")"},
        BadText{"unknown member", R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick"}], "extra": 1})",
                "unknown member 'extra'"},
        BadText{"no nodes", R"({"start": "a", "nodes": []})",
                R"("nodes" must be a list of at least one node)"},
        BadText{"no start", R"({"nodes": [{"id": "a", "type": "TestPick"}]})", R"("start" must name a node)"},
        BadText{"start names nothing", R"({"start": "z", "nodes": [{"id": "a", "type": "TestPick"}]})",
                "\"start\" names a missing node 'z'"},
        BadText{"node without id",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick"}, {"type": "TestPick"}]})",
                R"(node 1: a node is a JSON object with a non-empty "id")"},
        BadText{
            "id twice",
            R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick"}, {"id": "a", "type": "TestPick"}]})",
            "node 'a': id used twice"},
        BadText{"unknown node member",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "next": "b"}]})",
                "node 'a': unknown member 'next'"},
        BadText{"task type as node type", R"({"start": "a", "nodes": [{"id": "a", "type": "WaitTask"}]})",
                "node 'a': unknown node type 'WaitTask'"},
        BadText{"output not an id",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "outputs": [3]}]})",
                R"(node 'a': "outputs" must be a list of node ids or null)"},
        BadText{"parameters not an object",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "parameters": [1]}]})",
                R"(node 'a': "parameters" must be an object of fields)"},
        BadText{"unknown field",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "parameters": {"outptu": 1}}]})",
                "node 'a': unknown field 'outptu' of TestPick"},
        BadText{
            "bad field value",
            R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "parameters": {"output": "one"}}]})",
            "node 'a' field 'output': expected a whole number"},
        BadText{"actor on a node that takes none",
                R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick", "actor": "Cat"}]})",
                "node 'a': node type 'TestPick' takes no actor"},
        BadText{"unknown task type",
                R"({"start": "a", "nodes": [{"id": "a", "type": "ActionNode",
                    "parameters": {"tasks": [{"type": "TestPick"}]}}]})",
                "node 'a' field 'tasks' task 0: unknown task type 'TestPick'"},
        BadText{"bad task field",
                R"({"start": "a", "nodes": [{"id": "a", "type": "ActionNode",
                    "parameters": {"tasks": [{"type": "WaitTask"},
                                             {"type": "WaitTask", "parameters": {"seconds": "x"}}]}}]})",
                "node 'a' field 'tasks' task 1 field 'seconds': expected a number"},
        BadText{
            "unknown variable type",
            R"({"blackboard": [{"name": "v", "type": "float3"}], "start": "a",
                "nodes": [{"id": "a", "type": "TestPick"}]})",
            "blackboard variable 'v': unknown variable type 'float3'"},
        BadText{"variable declared twice",
                R"({"blackboard": [{"name": "v", "type": "int"}, {"name": "v", "type": "bool"}],
                    "start": "a", "nodes": [{"id": "a", "type": "TestPick"}]})",
                "blackboard variable 'v': declared twice"},
        BadText{"bad default",
                R"({"blackboard": [{"name": "v", "type": "int", "value": 1.5}], "start": "a",
                    "nodes": [{"id": "a", "type": "TestPick"}]})",
                "blackboard variable 'v': expected a whole number"},
        BadText{"bad object default",
                R"({"blackboard": [{"name": "v", "type": "object", "value": 4}], "start": "a",
                    "nodes": [{"id": "a", "type": "TestPick"}]})",
                "blackboard variable 'v': expected a scene object's name or path, or null"},
        BadText{
            "binding to an undeclared variable",
            R"({"start": "a", "nodes": [
                {"id": "a", "type": "TestPick", "parameters": {"output": {"blackboard": "n"}}}]})",
            "node 'a' field 'output': blackboard variable 'n' is not declared"},
        BadText{"binding of the wrong type",
                R"({"blackboard": [{"name": "s", "type": "string"}], "start": "a",
                    "nodes": [
                      {"id": "a", "type": "TestPick", "parameters": {"output": {"blackboard": "s"}}}]})",
                "node 'a' field 'output': blackboard variable 's' of type string cannot feed a parameter of "
                "type int"},
        BadText{"float cannot feed an int",
                R"({"blackboard": [{"name": "f", "type": "float"}], "start": "a",
                    "nodes": [
                      {"id": "a", "type": "TestPick", "parameters": {"output": {"blackboard": "f"}}}]})",
                "node 'a' field 'output': blackboard variable 'f' of type float cannot feed a parameter of "
                "type int"},
        BadText{"binding inside a task",
                R"({"blackboard": [{"name": "s", "type": "string"}], "start": "a",
                    "nodes": [{"id": "a", "type": "ActionNode", "parameters": {"tasks": [
                      {"type": "WaitTask", "parameters": {"seconds": {"blackboard": "s"}}}]}}]})",
                "node 'a' field 'tasks' task 0 field 'seconds': blackboard variable 's' of type string "
                "cannot feed "
                "a parameter of type float"},
        BadText{"agent bound to a non-object",
                R"({"blackboard": [{"name": "n", "type": "int"}], "start": "a",
                    "nodes": [{"id": "a", "type": "ActionNode", "parameters": {"tasks": [
                      {"type": "WaitTask", "agent": {"blackboard": "n"}}]}}]})",
                "node 'a' field 'tasks' task 0 agent: blackboard variable 'n' of type int cannot feed a "
                "parameter of "
                "type ref<Object>"},
        BadText{"binding inside a list",
                R"({"blackboard": [{"name": "n", "type": "int"}], "start": "a",
                    "nodes": [{"id": "a", "type": "ActionNode", "parameters": {"tasks": [
                      {"type": "RecordTask", "parameters": {"targets": ["Cat", {"blackboard": "n"}]}}]}}]})",
                "node 'a' field 'tasks' task 0 field 'targets': blackboard variable 'n' of type int cannot "
                "feed a "
                "parameter of type ref<Object>"},
        BadText{
            "binding inside a nested struct",
            R"({"start": "a", "nodes": [{"id": "a", "type": "ActionNode", "parameters": {"tasks": [
                      {"type": "RecordTask",
                       "parameters": {"triggers": [{"target": {"blackboard": "who"}}]}}]}}]})",
            "node 'a' field 'tasks' task 0 field 'triggers' field 'target': blackboard variable 'who' is not "
            "declared"},
        BadText{"malformed binding",
                R"({"blackboard": [{"name": "n", "type": "int"}], "start": "a",
                    "nodes": [
                      {"id": "a", "type": "TestPick",
                       "parameters": {"output": {"blackboard": "n", "x": 1}}}]})",
                R"(node 'a' field 'output': a blackboard binding is {"blackboard": "variable name"})"}),
    [](const ::testing::TestParamInfo<BadText>& param) {
        // Builds the test name, for which GoogleTest accepts letters, digits and underscores:
        // "node without id" becomes "node_without_id". Two entries that end up with the same name
        // are rejected when the tests are registered.
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for characters outside ASCII.
        for (const char* p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The smallest form the loader accepts: a start and one node with an id and a type. The malformed
// texts can be read against it, since leaving out the name, blackboard, outputs and parameters is
// no error.
TEST_F(GraphLoad, AMinimalGraphLoads) {
    auto graph = Graph(R"({"start": "a", "nodes": [{"id": "a", "type": "TestPick"}]})", "dialogue/Min");
    ASSERT_NE(graph, nullptr);
    // The text has no "name", so the graph falls back to the name handed to Parse.
    EXPECT_EQ(graph->name(), "dialogue/Min");
    EXPECT_TRUE(graph->variables().variables().empty());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace dialogue_test
