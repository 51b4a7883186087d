#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/DialogueNode.h"
#include "dialogue/DialogueTreeController.h"
#include "dialogue/ObjectReference.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "modes/GModeBase.h"

namespace nodes_testing {

using Strings = std::vector<std::string>;

// A mode for tests: switched off when created, as the game's modes are; counts its tip requests and,
// with "finishInBegin", ends itself with "key" as soon as it begins; with "timeOut" above 0 a routine
// ends it with "timeOutKey" that many seconds after it began.
class TestMode : public rv::GModeBase {
    RV_COMPONENT(TestMode, rv::GModeBase)
public:
    bool finishInBegin = false;
    std::string key;
    float timeOut = 0.0f;
    std::string timeOutKey = "late";
    int tipRequests = 0;

    void Awake() override;
    void Begin(FinishCallback onFinish) override;

protected:
    void ShowHudTips() override { ++tipRequests; }

private:
    engine::Routine TimeOut();
};

// Receives calls by name: "Ping" writes the hook "<object>.Ping" to the trace.
class TestReceiver : public engine::Component {
    RV_COMPONENT(TestReceiver, engine::Component)
public:
    void Ping();
};

// A level run over a temporary asset folder (shipped assets behind it, for the sound table's clips):
// graphs under "Graphs/", scenes loaded at once, and the trace read back in short.
class NodesFixture : public game_testing::GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return harness->engine().world(); }
    void Step(int frames = 1) { harness->Step(frames); }
    int frame() const { return static_cast<int>(harness->engine().time().frameCount); }

    void WriteGraph(const std::string& name, const std::string& json) {
        assets.Write("Graphs/" + name + ".graph.json", json);
    }
    // Writes "Scenes/<name>.scene.json" with these objects (a JSON list) and loads it at once.
    bool LoadScene(const std::string& name, const std::string& objects);
    // A scene of a tree controller object "Tree" (id 1) for "Graphs/<graph>" and `more` objects, loaded
    // and, with `start`, its dialogue started.
    dialogue::DialogueTreeController* RunTree(const std::string& graph, const std::string& more,
                                              bool start = true);

    engine::Object* Find(const std::string& name) { return dialogue::ObjectReference::Find(world(), name); }
    template <class T>
    T* Get(const std::string& name) {
        engine::Object* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The trace in short: "begin <object>", "end <object> <key>", "stop <object>", "node <id>", "continue <id> <output>",
    // "dialogue <graph> start" / "dialogue <graph> end <success>", "stage <stage> <win> <isEnd>",
    // "sound <key>", and hooks "<who>.<hook>".
    Strings Flow() const;
    // Flow, then forgets the trace.
    Strings TakeFlow();
    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
};

// The scene object entry of a test mode.
std::string ModeObject(int id, const std::string& name, const std::string& fields = "");

}  // namespace nodes_testing
