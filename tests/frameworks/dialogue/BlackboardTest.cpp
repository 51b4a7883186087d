// Blackboard variables and the parameters bound to them: types, conversions, values from graphs, scenes
// and code, writes from tasks, and what is reported when a value cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "TestTypes.h"
#include "dialogue/ActionNode.h"
#include "dialogue/Blackboard.h"
#include "dialogue/Variable.h"
#include "engine/scene/Prefab.h"

namespace dialogue_test {
namespace {

using dialogue::Blackboard;
using dialogue::Variable;
using dialogue::VariableType;
using engine::Vector2;
using engine::Vector3;
using Strings = std::vector<std::string>;

// A scene of "Stage" with the children "Cat" (with a Probe) and "Dog", and a graph whose action node
// runs one RecordTask.
class Bindings : public DialogueFixture {
protected:
    // Initialisers run in declaration order, after the base fixture is built, so Stage exists
    // before its children are attached and the objects are in the scene before a graph looks them
    // up.
    engine::Object* stage = world.CreateObject("Stage");
    engine::Object* cat = world.CreateObject("Cat", &stage->transform());
    engine::Object* dog = world.CreateObject("Dog", &stage->transform());
    testing_support::Probe* catProbe = cat->AddComponent<testing_support::Probe>("cat");

    // Runs a RecordTask with `parameters` (a JSON object) under the blackboard `variables` (a JSON list).
    RecordTask* Record(const std::string& parameters, const std::string& variables = "[]") {
        // RecordTask runs during the start itself, so seen is filled on return without a Step. The
        // one second wait after it and the output back to act keep the dialogue running, and
        // RecordTask is not run again while no frames pass.
        if (!Run(R"({"blackboard": )" + variables + R"(, "start": "act", "nodes": [
                {"id": "act", "type": "ActionNode", "outputs": ["act"], "parameters": {"tasks": [
                  {"type": "RecordTask", "parameters": )" +
                 parameters + R"(}, {"type": "WaitTask", "parameters": {"seconds": 1}}]}}]})")) {
            return nullptr;
        }
        return Task();
    }
    RecordTask* Task() {
        // The pointer belongs to the graph now loaded; after loading another, ask again. The
        // result is null if act is no ActionNode or its first task is no RecordTask.
        auto* node = dynamic_cast<dialogue::ActionNode*>(tree->FindNode("act"));
        return node ? dynamic_cast<RecordTask*>(&node->tasks()[0]) : nullptr;
    }
};

struct BindCase {
    const char* field;
    const char* type;   // of the variable
    const char* value;  // the variable's default, and the literal when `literalToo`
    // False for the two cases that are about converting the variable's type, int to float and
    // Vector3 to Vector2.
    bool literalToo;
    // A plain function pointer takes lambdas without captures, so the fixture's objects are handed
    // over as arguments.
    void (*check)(const RecordTask::Seen& seen, engine::Object* cat, testing_support::Probe* catProbe);
};

class BoundParameter : public Bindings, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BoundParameter, ReadsItsVariableOrItsLiteral) {
    const BindCase& c = GetParam();
    // For count this binds the parameter to v and declares v as an int with default 7; the second
    // run writes the 7 in place of the binding. One check serves both, since the source of a value
    // must make no difference to the task.
    RecordTask* task =
        Record(std::string(R"({")") + c.field + R"(": {"blackboard": "v"}})",
               std::string(R"([{"name": "v", "type": ")") + c.type + R"(", "value": )" + c.value + "}]");
    ASSERT_NE(task, nullptr);
    c.check(task->seen, cat, catProbe);
    if (c.literalToo) {
        task = Record(std::string(R"({")") + c.field + R"(": )" + c.value + "}");
        ASSERT_NE(task, nullptr);
        c.check(task->seen, cat, catProbe);
    }
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Types, BoundParameter,
    ::testing::Values(BindCase{"flag", "bool", "true", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_TRUE(s.flag);
                               }},
                      BindCase{"count", "int", "7", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.count, 7);
                               }},
                      BindCase{"amount", "float", "2.5", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_FLOAT_EQ(s.amount, 2.5f);
                               }},
                      BindCase{"amount", "int", "3", false,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_FLOAT_EQ(s.amount, 3.0f);
                               }},
                      BindCase{"text", "string", R"("hi")", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.text, "hi");
                               }},
                      BindCase{"point", "Vector2", "[1, 2]", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.point, Vector2(1, 2));
                               }},
                      BindCase{"point", "Vector3", "[1, 2, 3]", false,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   // The z of a Vector3 is dropped for a Vector2 parameter; in the
                                   // next case the z that a Vector2 lacks becomes 0.
                                   EXPECT_EQ(s.point, Vector2(1, 2));
                               }},
                      BindCase{"position", "Vector2", "[4, 5]", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.position, Vector3(4, 5, 0));
                               }},
                      BindCase{"tint", "Color", "[0.5, 0.25, 1, 0]", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.tint, engine::Color(0.5f, 0.25f, 1, 0));
                               }},
                      BindCase{"mood", "int", "2", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   EXPECT_EQ(s.mood, Mood::Sleepy);
                               }},
                      BindCase{"target", "object", R"("Cat")", true,
                               [](const RecordTask::Seen& s, engine::Object* c, testing_support::Probe*) {
                                   EXPECT_EQ(s.target.get(), c);
                               }},
                      BindCase{"place", "object", R"("Stage/Cat")", true,
                               [](const RecordTask::Seen& s, engine::Object* c, testing_support::Probe*) {
                                   // A parameter typed as a component takes the name of an object
                                   // and resolves to that component on it, here the transform and
                                   // in the next case the Probe.
                                   EXPECT_EQ(s.place.get(), &c->transform());
                               }},
                      BindCase{"probe", "object", R"("Stage/Cat")", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe* p) {
                                   EXPECT_EQ(s.probe.get(), p);
                               }},
                      BindCase{"target", "object", "null", true,
                               [](const RecordTask::Seen& s, engine::Object*, testing_support::Probe*) {
                                   // An explicit null is a value and not a failed lookup, so the
                                   // test's check for no errors holds here too.
                                   EXPECT_EQ(s.target.get(), nullptr);
                               }}),
    [](const ::testing::TestParamInfo<BindCase>& param) {
        // Test names must be unique within the suite, and target_from_object occurs twice, for Cat
        // and for null; the index keeps them apart, as _10 and _13.
        return std::string(param.param.field) + "_from_" + param.param.type + "_" +
               std::to_string(param.index);
    });

TEST_F(Bindings, CodeValuesAndTaskWritesStayOnTheBlackboardFromRunToRun) {
    RecordTask* task =
        Record(R"({"counter": {"blackboard": "n"}, "text": {"blackboard": "s"}})",
               R"([{"name": "n", "type": "int", "value": 5}, {"name": "s", "type": "string"}])");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->seen.counter, 5);
    int n = 0;
    EXPECT_TRUE(tree->blackboard().Get("n", n));
    EXPECT_EQ(n, 6) << "the task wrote counter + 1";

    EXPECT_TRUE(tree->blackboard().Set("n", 40));
    EXPECT_TRUE(tree->blackboard().Set("s", "set in code"));
    EXPECT_FALSE(tree->blackboard().Set("s", 3)) << "the type stays";
    // Starting again keeps the blackboard: the task sees 40 and not the graph's default 5, then
    // writes 41. The refused int left s with its earlier text.
    ASSERT_TRUE(tree->StartDialogue());
    EXPECT_EQ(task->seen.counter, 40);
    EXPECT_EQ(task->seen.text, "set in code");
    EXPECT_TRUE(tree->blackboard().Get("n", n));
    EXPECT_EQ(n, 41);
}

TEST_F(Bindings, AnUnboundParameterWritesItsLiteral) {
    RecordTask* task = Record(R"({"counter": 9})");
    ASSERT_NE(task, nullptr);
    // With no binding the written value goes into the parameter's own literal: 9 + 1 = 10, which
    // the next run reads.
    EXPECT_EQ(task->counter.literal(), 10);
    ASSERT_TRUE(tree->StartDialogue());
    EXPECT_EQ(task->seen.counter, 10);
}

TEST_F(Bindings, ListsAndNestedStructsHoldParametersToo) {
    // A list may mix literals, bindings and null, and the null keeps its place among the elements.
    // A nested struct can have bindable and plain fields side by side, here target and delay.
    RecordTask* task = Record(R"({"targets": ["Cat", {"blackboard": "o"}, null],
                                  "triggers": [{"target": {"blackboard": "o"}, "delay": 0.2},
                                               {"target": "Stage/Cat"}]})",
                              R"([{"name": "o", "type": "object", "value": "Stage/Dog"}])");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->seen.targets, (std::vector<engine::Object*>{cat, dog, nullptr}));
    EXPECT_EQ(task->seen.triggerTargets, (std::vector<engine::Object*>{dog, cat}));
    EXPECT_FLOAT_EQ(task->triggers[0].delay, 0.2f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Bindings, AnElementHeldByRefReadsNullOnceItsGraphIsReplaced) {
    ASSERT_NE(Record("{}"), nullptr);
    // Ref handles notice when their element is gone, where a raw pointer such as the one from Task
    // would dangle. Replacing the graph does away with its nodes and tasks, so both handles read
    // null.
    engine::Ref<dialogue::DialogueNode> node(tree->FindNode("act"));
    engine::Ref<dialogue::ActionTask> task(Task());
    ASSERT_TRUE(node && task);
    tree->SetGraph(Graph(R"({"start": "z", "nodes": [{"id": "z", "type": "TestPick"}]})"));
    EXPECT_FALSE(node);
    EXPECT_FALSE(task);
}

TEST_F(Bindings, ANamedObjectIsLookedForAgainOnceItHasGone) {
    RecordTask* task = Record(R"({"target": "Stage/Dog"})");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->seen.target.get(), dog);
    // From here on the fixture's dog pointer is stale. The parameter holds a name, so the next run
    // searches again and finds the new object at the same path.
    world.DestroyImmediate(dog);
    engine::Object* second = world.CreateObject("Dog", &stage->transform());
    ASSERT_TRUE(tree->StartDialogue());
    EXPECT_EQ(task->seen.target.get(), second);
}

struct Problem {
    const char* parameters;
    const char* variables;
    const char* error;  // after "dialogue 'G': node 'act' task 0: "
};

class ValueProblem : public Bindings, public ::testing::WithParamInterface<Problem> {};

// A lookup that fails is reported once and hands the task null; the run itself goes on, which is
// why Record still returns a task. Each case sets one of the two parameters, and the other is null
// without a report.
TEST_P(ValueProblem, IsReportedAndGivesNoObject) {
    const Problem& c = GetParam();
    RecordTask* task = Record(c.parameters, c.variables);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Errors(), (Strings{std::string("dialogue 'G': node 'act' task 0: ") + c.error}));
    EXPECT_EQ(task->seen.target.get(), nullptr);
    EXPECT_EQ(task->seen.probe.get(), nullptr);
}

// The messages tell a missing object from an object without the wanted component. In the last case
// the variable says Dog and the message Stage/Dog: it names the object that was found, by its
// path.
INSTANTIATE_TEST_SUITE_P(Cases, ValueProblem,
                         ::testing::Values(Problem{R"({"target": "Ghost"})", "[]", "no scene object 'Ghost'"},
                                           Problem{
                                               R"({"target": {"blackboard": "o"}})",
                                               R"([{"name": "o", "type": "object", "value": "Stage/Ghost"}])",
                                               "no scene object 'Stage/Ghost'"},
                                           Problem{R"({"probe": "Stage/Dog"})", "[]",
                                                   "scene object 'Stage/Dog' has no Probe component"},
                                           Problem{R"({"probe": {"blackboard": "o"}})",
                                                   R"([{"name": "o", "type": "object", "value": "Dog"}])",
                                                   "scene object 'Stage/Dog' has no Probe component"}));

TEST_F(Bindings, AParameterWhoseVariableIsMissingGivesItsLiteral) {
    // Graph loading refuses such bindings; a node made in code can still hold one.
    RecordTask* task = Record(R"({"count": 4})");
    ASSERT_NE(task, nullptr);
    // Binding after the run keeps Record free of errors, so the one expected message comes from
    // the Value call below, which falls back to the literal 4.
    task->count.Bind("gone");
    EXPECT_EQ(task->Value(task->count), 4);
    EXPECT_EQ(Errors(),
              (Strings{"dialogue 'G': node 'act' task 0: blackboard variable 'gone' does not exist"}));
}

// Uses the plain fixture, without the Stage, Cat and Dog that Bindings adds; the objects checked
// below are the prefab's own children.
TEST_F(DialogueFixture, SceneValuesOverrideTheGraphsDefaults) {
    auto prefab = engine::Prefab::Load(h.engine().assets(), "dialogue/Level");
    ASSERT_NE(prefab, nullptr);
    engine::Object* level = engine::Prefab::Instantiate(*prefab);
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<dialogue::DialogueTreeController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsRunning()) << "it starts in Start";
    // Start runs in this first frame, and the whole dialogue, from "start" to "end true", fits in
    // it.
    h.Step(1);

    auto* node = dynamic_cast<dialogue::ActionNode*>(controller->FindNode("act"));
    ASSERT_NE(node, nullptr);
    auto* task = dynamic_cast<RecordTask*>(&node->tasks()[0]);
    ASSERT_NE(task, nullptr);
    engine::Object* levelCat =
        level->transform().Find("Cat") ? &level->transform().Find("Cat")->gameObject() : nullptr;
    engine::Object* levelDog =
        level->transform().Find("Dog") ? &level->transform().Find("Dog")->gameObject() : nullptr;
    ASSERT_NE(levelCat, nullptr);
    EXPECT_FLOAT_EQ(task->seen.amount, 2.5f);
    EXPECT_EQ(task->seen.probe.get(), levelCat->GetComponent<testing_support::Probe>());
    EXPECT_EQ(task->seen.target.get(), levelDog);
    EXPECT_EQ(task->seen.text, "from the scene");
    EXPECT_EQ(node->actor(), levelCat);
    EXPECT_EQ(Events(), (Strings{"start", "node act ActionNode", "continue act 0", "end true"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DialogueFixture, BadSceneValuesAreReportedAndLeaveTheDefaults) {
    auto prefab = engine::Prefab::Load(h.engine().assets(), "dialogue/BadValues");
    ASSERT_NE(prefab, nullptr);
    engine::Object* level = engine::Prefab::Instantiate(*prefab);
    ASSERT_NE(level, nullptr);
    auto* controller = level->GetComponent<dialogue::DialogueTreeController>();
    const std::string who = "DialogueTreeController on 'Level': ";
    // The errors are there right after Instantiate, before a frame has run. A refused value leaves
    // the default in place: speed stays 1 and label keeps its text.
    EXPECT_EQ(Errors(),
              (Strings{who + "blackboard value 'nope': the graph declares no such variable",
                       who + "blackboard value 'speed': expected a number",
                       who + "blackboard value 'label': an object cannot be stored in a string variable"}));
    float speed = 0;
    std::string label;
    EXPECT_TRUE(controller->blackboard().Get("speed", speed));
    EXPECT_TRUE(controller->blackboard().Get("label", label));
    EXPECT_FLOAT_EQ(speed, 1.0f);
    EXPECT_EQ(label, "default");
    const dialogue::Variable* dogVar = controller->blackboard().Find("dog");
    ASSERT_NE(dogVar, nullptr);
    EXPECT_EQ(dogVar->object()->Resolve(world), &level->transform().Find("Cat")->gameObject());
}

TEST(Variables, KeepTheirTypeAndWidenOnRead) {
    // A variable's type is fixed when it is made. Set accepts an int for a float; Get widens, so a
    // float reads as double but not as int, which could lose a fraction.
    Variable f("f", VariableType::Float);
    EXPECT_TRUE(f.Set(3));
    EXPECT_FALSE(f.Set(std::string("x")));
    float fv = 0;
    double dv = 0;
    int iv = 0;
    EXPECT_TRUE(f.Get(fv));
    EXPECT_TRUE(f.Get(dv));
    EXPECT_FALSE(f.Get(iv));
    EXPECT_FLOAT_EQ(fv, 3.0f);

    Variable n("n", VariableType::Int);
    // 2.5 would lose its fraction, so it is refused rather than rounded. Enums are stored as their
    // number: Angry reads back as a Mood and as 1.0.
    EXPECT_FALSE(n.Set(2.5f));
    EXPECT_TRUE(n.Set(Mood::Angry));
    Mood mood = Mood::Calm;
    EXPECT_TRUE(n.Get(mood));
    EXPECT_EQ(mood, Mood::Angry);
    EXPECT_TRUE(n.Get(fv));
    EXPECT_FLOAT_EQ(fv, 1.0f);
    bool flag = false;
    EXPECT_FALSE(n.Get(flag));

    Variable b("b", VariableType::Bool);
    EXPECT_FALSE(b.Set(1));
    EXPECT_TRUE(b.Set(true));

    Variable s("s", VariableType::String);
    EXPECT_TRUE(s.Set("text"));
    EXPECT_FALSE(s.Set(nullptr));
    std::string sv;
    EXPECT_TRUE(s.Get(sv));
    EXPECT_EQ(sv, "text");

    Variable v("v", VariableType::Vector2);
    // Vectors may be cut down where numbers may not: z is dropped on Set and reads back as 0.
    EXPECT_TRUE(v.Set(Vector3(1, 2, 3)));
    Vector3 v3;
    EXPECT_TRUE(v.Get(v3));
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    EXPECT_FALSE(v.Set(engine::Color::Red()));

    Variable o("o", VariableType::Object);
    EXPECT_FALSE(o.Set(1));
    EXPECT_FALSE(o.Set("Stage/Cat")) << "names are read from files, not set as text";
    // An ObjectReference is stored as a path without a lookup; this test has no scene to search.
    EXPECT_TRUE(o.Set(dialogue::ObjectReference("Stage/Cat")));
    EXPECT_EQ(o.object()->path(), "Stage/Cat");
    EXPECT_TRUE(o.Set(nullptr));
    // Setting nullptr clears the reference but leaves an object variable: object() gives an empty
    // reference here, and null for a variable of another type such as f.
    EXPECT_TRUE(o.object()->empty());
    EXPECT_EQ(f.object(), nullptr);
}

TEST(Variables, ABlackboardRefusesEmptyAndTakenNames) {
    Blackboard bb;
    EXPECT_NE(bb.Add("a", VariableType::Int), nullptr);
    // The name alone decides, so a different type does not help; the refused Add leaves the first
    // variable in place, an int reading 0.
    EXPECT_EQ(bb.Add("a", VariableType::Float), nullptr);
    EXPECT_EQ(bb.Add("", VariableType::Float), nullptr);
    int a = -1;
    EXPECT_TRUE(bb.Get("a", a));
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(bb.Get("b", a));
    // Set does not create variables: a name has to be added first.
    EXPECT_FALSE(bb.Set("b", 1));
}

}  // namespace
}  // namespace dialogue_test
