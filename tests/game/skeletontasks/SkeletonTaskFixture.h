#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/DialogueGraph.h"
#include "dialogue/DialogueTreeController.h"
#include "engine/core/LogType.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/sound/SoundFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace skeletontasks_test {

// A headless run at 64 frames a second (every frame time is exact in binary) with the figure of
// tests/fixtures/skeleton as the scene object "Figure" (animations nod 0.5 s, wave 1 s; references
// "Anim/Nod", "Anim/Wave" and "Anim/Missing" naming an animation the figure lacks), an object "Plain"
// without one, "Blank" whose renderer has no skeleton data, the clip of "Common:button", and a dialogue
// controller on "Host".
class SkeletonTaskFixture : public sound_testing::SoundFixture {
protected:
    static constexpr int kFps = 64;

    void SetUp() override {
        Start(kFps);
        harness->engine().assets().AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/skeleton");
        WriteClip("button");
        engine::World& world = harness->engine().world();
        figure = world.CreateObject("Figure")->AddComponent<skeleton::SkeletonAnimation>();
        figure->skeletonDataAsset =
            skeleton::SkeletonData::Load(harness->engine().assets(), "Skeleton/Figure");
        figure->Initialize(false);
        ASSERT_TRUE(figure->valid());
        world.CreateObject("Plain");
        world.CreateObject("Blank")->AddComponent<skeleton::SkeletonAnimation>();
        tree = world.CreateObject("Host")->AddComponent<dialogue::DialogueTreeController>();
    }

    // Runs an action node of the one task `task` (a JSON object) that leads to a finish node.
    void RunTask(const std::string& task) {
        auto graph = dialogue::DialogueGraph::Parse(
            R"({"start": "act", "nodes": [
                {"id": "act", "type": "ActionNode", "outputs": ["done"], "parameters": {"tasks": [)" +
                task +
                R"(]}},
                {"id": "done", "type": "FinishNode", "parameters": {"success": true}}]})",
            "mem.graph.json", "G", &harness->engine().assets());
        ASSERT_NE(graph, nullptr) << "the graph does not load";
        tree->SetGraph(graph);
        Restart();
    }
    // Starts the controller's dialogue again (its nodes and tasks are kept).
    void Restart() {
        finished.reset();
        start = frame();
        ASSERT_TRUE(tree->StartDialogue([this](bool success) { finished = success; }));
    }

    // What track 0 plays and how the figure is mirrored: "nod looping -1 1".
    std::string Showing() const {
        auto entry = figure->state()->GetCurrent(0);
        std::string s = entry ? entry->animation().name() + (entry->loop() ? " looping" : "") : "(nothing)";
        const skeleton::Skeleton& sk = *figure->skeleton();
        return s + " " + std::to_string(static_cast<int>(sk.ScaleX)) + " " +
               std::to_string(static_cast<int>(sk.ScaleY));
    }
    // Steps until the dialogue ends (at most `frames`), noting every change of what is shown as
    // "+<frames since the start> <Showing()>".
    std::vector<std::string> StepUntilFinished(int frames = 400) {
        std::vector<std::string> changes;
        std::string last = Showing();
        for (int i = 0; i < frames && !finished; ++i) {
            harness->Step();
            if (Showing() != last) {
                last = Showing();
                changes.push_back('+' + std::to_string(frame() - start) + " " + last);
            }
        }
        return changes;
    }
    int frame() const { return static_cast<int>(harness->engine().time().frameCount); }
    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }

    skeleton::SkeletonAnimation* figure = nullptr;
    dialogue::DialogueTreeController* tree = nullptr;
    std::optional<bool> finished;  // what the dialogue reported at its end
    int start = 0;
};

}  // namespace skeletontasks_test
