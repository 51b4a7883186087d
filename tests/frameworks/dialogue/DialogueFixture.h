#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/DialogueGraph.h"
#include "dialogue/DialogueTreeController.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace dialogue_test {

// A headless engine at 60 frames a second with an object "Host" carrying a dialogue controller.
class DialogueFixture : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::EngineHarness h{RV_TEST_FIXTURES, 60};
    engine::World& world = h.engine().world();
    engine::Object* host = world.CreateObject("Host");
    dialogue::DialogueTreeController* tree = host->AddComponent<dialogue::DialogueTreeController>();
    std::optional<bool> finished;  // what the start's callback reported

    // A graph read from text, reported as the file "mem.graph.json".
    std::shared_ptr<dialogue::DialogueGraph> Graph(const std::string& text, const std::string& name = "G") {
        return dialogue::DialogueGraph::Parse(text, "mem.graph.json", name, &h.engine().assets());
    }
    // Sets the graph on the controller and starts it, recording the callback's result.
    bool Run(const std::string& text, const std::string& name = "G") {
        auto graph = Graph(text, name);
        EXPECT_NE(graph, nullptr) << "graph does not load";
        tree->SetGraph(graph);
        return tree->StartDialogue([this](bool success) { finished = success; });
    }

    // The dialogue trace in short: "start", "node <id> <type>", "continue <id> <output>",
    // "no_output <id> <output>", "end <success>".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const std::string& line : h.engine().trace().lines()) {
            engine::Json j = engine::Json::parse(line);
            const std::string ev = j["ev"].get<std::string>();
            if (ev == "dialogue_start") out.push_back("start");
            if (ev == "dialogue_node") out.push_back("node " + Str(j["node"]) + " " + Str(j["type"]));
            if (ev == "dialogue_continue")
                out.push_back("continue " + Str(j["node"]) + " " + j["output"].dump());
            if (ev == "dialogue_no_output")
                out.push_back("no_output " + Str(j["node"]) + " " + j["output"].dump());
            if (ev == "dialogue_end")
                out.push_back(std::string("end ") + (j["success"].get<bool>() ? "true" : "false"));
        }
        return out;
    }
    // The frame of the first trace event `ev` whose "node" is `node`; -1 when there is none.
    int FrameOf(const std::string& ev, const std::string& node) const {
        for (const auto& j : h.TraceEvents(ev)) {
            if (j.value("node", "") == node) return j["frame"].get<int>();
        }
        return -1;
    }
    int frame() { return static_cast<int>(h.engine().time().frameCount); }
    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
    std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }

private:
    static std::string Str(const engine::Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }
};

}  // namespace dialogue_test
