/*
 * Runs dialogue graphs in small scenes written as JSON and turns the engine's trace into short
 * lines that tests can compare. A test writes a graph, RunTree puts a tree controller and further
 * objects into a scene, loads it and may start the dialogue; Flow then reads back what happened.
 * The test components can be named in that scene JSON: one is a mode that tests end by hand, at
 * once or after a time, the other leaves a mark when called. The trace grows until it is cleared,
 * so call TakeFlow or ClearTrace between the steps to be compared.
 */
#include "NodesFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "engine/trace/Trace.h"
#include "support/EngineHarness.h"

namespace nodes_testing {

RV_REGISTER_TYPE(TestMode)

void TestMode::Describe(engine::TypeBuilder<TestMode>& b) {
    // These names are the JSON keys that the fields text of ModeObject may set. The tip counter is
    // not listed, so it is read from code only.
    b.Field("finishInBegin", &TestMode::finishInBegin)
        .Field("key", &TestMode::key)
        .Field("timeOut", &TestMode::timeOut)
        .Field("timeOutKey", &TestMode::timeOutKey);
}

void TestMode::Awake() {
    GModeBase::Awake();
    SetEnabled(false);
}

void TestMode::Begin(FinishCallback onFinish) {
    // The base call comes first, so the mode has begun and has its callback before anything can
    // end it. An End ahead of it would be traced before the begin.
    GModeBase::Begin(std::move(onFinish));
    if (timeOut > 0.0f) StartCoroutine(TimeOut());
    if (finishInBegin) End(key);
}

engine::Routine TestMode::TimeOut() {
    // The wait is not followed by a check that the mode is still running.
    co_await engine::WaitForSeconds(timeOut);
    End(timeOutKey);
}

RV_REGISTER_TYPE(TestReceiver)

void TestReceiver::Describe(engine::TypeBuilder<TestReceiver>& b) {
    b.Method("Ping", &TestReceiver::Ping);
}

void TestReceiver::Ping() {
    testing_support::EngineHarness::Mark(gameObject().name(), "Ping");
}

void NodesFixture::SetUp() {
    // The base set-up comes first because the next line already uses the harness.
    GameFixture::SetUp();
    harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
    // Both values are static and outlive a single test, so they are reset here and again in
    // TearDown.
    rv::GameManager::CurrentLevel.reset();
    rv::GameManager::CurrentLevelClearTimes = 0;
}

void NodesFixture::TearDown() {
    rv::GameManager::CurrentLevel.reset();
    rv::GameManager::CurrentLevelClearTimes = 0;
}

bool NodesFixture::LoadScene(const std::string& name, const std::string& objects) {
    assets.Write("Scenes/" + name + ".scene.json", R"({"objects": )" + objects + "}");
    return harness->engine().scenes().LoadSceneNow(name);
}

dialogue::DialogueTreeController* NodesFixture::RunTree(const std::string& graph, const std::string& more,
                                                        bool start) {
    const std::string tree = R"({"id": 1, "name": "Tree", "components": [{"type": "DialogueTreeController",
        "graph": "Graphs/)" + graph +
                             R"("}]})";
    // The further objects are a comma-separated list without brackets, and the comma is added only
    // if there are some. A scene that fails to load gives null, which callers assert on.
    if (!LoadScene("Run", "[" + tree + (more.empty() ? "" : ", " + more) + "]")) return nullptr;
    auto* controller = Get<dialogue::DialogueTreeController>("Tree");
    // The dialogue runs up to its first wait inside this call, so its first steps are in the trace
    // when RunTree returns.
    if (controller && start) controller->StartDialogue();
    return controller;
}

Strings NodesFixture::Flow() const {
    Strings out;
    for (const std::string& line : harness->engine().trace().lines()) {
        const engine::Json j = engine::Json::parse(line);
        const std::string ev = j.value("ev", "");
        // Strings are taken without quotes and other values as JSON text, so output 1 becomes "1"
        // and a flag becomes "true".
        const auto str = [&j](const char* k) {
            return j[k].is_string() ? j[k].get<std::string>() : j[k].dump();
        };
        if (ev == "mode_begin") out.push_back("begin " + str("object"));
        // An empty key leaves a trailing space, so expected lines read "end M " with the space.
        if (ev == "mode_end") out.push_back("end " + str("object") + " " + str("key"));
        if (ev == "mode_stop") out.push_back("stop " + str("object"));
        if (ev == "dialogue_node") out.push_back("node " + str("node"));
        if (ev == "dialogue_continue") out.push_back("continue " + str("node") + " " + str("output"));
        if (ev == "dialogue_start") out.push_back("dialogue " + str("graph") + " start");
        if (ev == "dialogue_end") out.push_back("dialogue " + str("graph") + " end " + str("success"));
        if (ev == "stage_over")
            out.push_back("stage " + str("stage") + " " + str("win") + " " + str("isEnd"));
        if (ev == "sound") out.push_back("sound " + str("key"));
        if (ev == "hook") out.push_back(str("who") + "." + str("hook"));
    }
    return out;
}

Strings NodesFixture::TakeFlow() {
    Strings out = Flow();
    harness->ClearTrace();
    return out;
}

std::string ModeObject(int id, const std::string& name, const std::string& fields) {
    // The fields are raw JSON members without braces, for example "timeOut": 0.5, and are appended
    // after the type.
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
           R"(", "components": [{"type": "TestMode")" + (fields.empty() ? "" : ", " + fields) + "}]}";
}

}  // namespace nodes_testing
