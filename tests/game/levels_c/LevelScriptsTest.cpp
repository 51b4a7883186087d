// Levels 9 to 12 played headless from their catalogue entries with the shipped solution scripts, in
// both languages (the lines type at different lengths, so the scripts must leave room for either).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SystemLanguage.h"
#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameTestFixture.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "localization/SettingAsset.h"
#include "modes/GModeBase.h"

namespace {

using engine::Json;

// One solution script and what playing it must lead to.
struct ScriptCase {
    const char* level;   // the scene and catalogue entry name, "Level_N"
    const char* script;  // file under Solutions/
    bool win;
    int stages;  // stages the level has; a won run ends every one of them
    // "node:output" continues the run must take: the branches the script is meant to exercise.
    std::vector<std::string> branches;
};

struct LevelRun {
    ScriptCase script;
    rv::SystemLanguage language;
};

std::ostream& operator<<(std::ostream& out, const LevelRun& r) {
    return out << r.script.script << (rv::SettingAsset::IsChinese(r.language) ? " (Chinese)" : " (English)");
}

const ScriptCase kScripts[] = {
    {"Level_9", "Level_9.win.json", true, 1, {"cross:0", "land:0"}},
    {"Level_9", "Level_9.lose.json", false, 1, {"cross:1"}},
    {"Level_10", "Level_10.win.json", true, 1, {"search:0"}},
    {"Level_10", "Level_10.lose.json", false, 1, {"search:1"}},
    {"Level_11", "Level_11.win.json", true, 1, {"aim:0", "judge:0"}},
    {"Level_11", "Level_11.lose.json", false, 1, {"aim:0", "judge:1"}},
    {"Level_12", "Level_12.win.json", true, 2, {"bait:0", "trap:0"}},
    {"Level_12", "Level_12.lose.json", false, 2, {"bait:0", "trap:1"}},
    {"Level_12", "Level_12.lose2.json", false, 2, {"bait:1"}},
};

std::vector<LevelRun> AllRuns() {
    std::vector<LevelRun> runs;
    for (const ScriptCase& s : kScripts)
        for (rv::SystemLanguage language : {rv::SystemLanguage::English, rv::SystemLanguage::Chinese})
            runs.push_back({s, language});
    return runs;
}

// Game time a run may take at most; every level ends well before.
constexpr double kLimitSeconds = 40.0;
// Game time played on after the end: modes still running (time-outs of trigger judges) finish in it.
constexpr double kAfterEndSeconds = 10.0;

class LevelScriptsTest : public game_testing::GameFixture, public ::testing::WithParamInterface<LevelRun> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
    }

    // A script or level problem shows here first.
    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        rv::GameManager::CurrentLevel.reset();
        GameFixture::TearDown();
    }

    // The shipped script, checked against its level's catalogue entry, without its "level" member.
    std::optional<Json> ReadScript(const ScriptCase& c, int index) {
        const std::string path = std::string(RV_DEFAULT_ASSETS) + "/Solutions/" + c.script;
        std::ifstream in(path);
        if (!in) {
            ADD_FAILURE() << "cannot read " << path;
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        Json doc = Json::parse(text.str(), nullptr, false);
        if (!doc.is_object()) {
            ADD_FAILURE() << path << " is not a JSON object";
            return std::nullopt;
        }
        EXPECT_EQ(doc.value("scene", ""), c.level) << path;
        EXPECT_EQ(doc.value("level", -1), index) << path;
        doc.erase("level");
        return doc;
    }

    // "node:output" of every continue, in order.
    std::vector<std::string> Continues() const {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("dialogue_continue"))
            out.push_back(e["node"].get<std::string>() + ":" + std::to_string(e["output"].get<int>()));
        return out;
    }

    bool Ended() const {
        for (const Json& e : harness->TraceEvents("stage_over"))
            if (!e["win"].get<bool>() || e["isEnd"].get<bool>()) return true;
        return false;
    }
};

TEST_P(LevelScriptsTest, TheSolutionScriptEndsTheLevelAsIntended) {
    const LevelRun& run = GetParam();
    const ScriptCase& c = run.script;
    auto config = rv::LevelConfig::Load(harness->engine().assets(), std::string("Level/") + c.level);
    ASSERT_TRUE(config);
    ASSERT_EQ(config->SceneName(), c.level);

    std::optional<Json> doc = ReadScript(c, config->Index);
    ASSERT_TRUE(doc);
    std::optional<std::string> scene;
    std::vector<engine::ScriptedInput::Step> steps;
    std::string error;
    ASSERT_TRUE(engine::ScriptedInput::Parse(*doc, scene, steps, error)) << error;
    auto input = std::make_unique<engine::ScriptedInput>(scene, std::move(steps));
    engine::ScriptedInput* script = input.get();
    input->Attach(harness->engine());
    harness->engine().AddInputSource(std::move(input));

    rv::SettingAsset::SetCurrentLanguage(run.language);
    rv::GameManager::SetConfigToLoadScene(config, false);
    harness->Step();
    ASSERT_EQ(harness->engine().scenes().activeSceneName(), c.level);
    rv::GameManager* manager = rv::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->TotalIndex(), c.stages);
    ASSERT_NE(manager->HintRoot.get(), nullptr) << "every level has a hint drawing";
    manager->GameStart();

    const double limit = harness->engine().time().time + kLimitSeconds;
    while (!Ended() && harness->engine().time().time < limit) harness->Step();
    // Longer than any mode's time-out: nothing may follow the end, and the script must have been played out.
    harness->StepSeconds(kAfterEndSeconds);
    EXPECT_TRUE(script->finished()) << "the level ended before the script did";

    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_FALSE(overs.empty()) << "the level never ended";
    if (c.win) {
        ASSERT_EQ(overs.size(), static_cast<std::size_t>(c.stages));
        for (int i = 0; i < c.stages; ++i) {
            EXPECT_EQ(overs[i]["stage"], i);
            EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
            EXPECT_EQ(overs[i]["isEnd"], i == c.stages - 1) << "stage " << i;
        }
    } else {
        EXPECT_EQ(overs.back()["win"], false);
        for (std::size_t i = 0; i + 1 < overs.size(); ++i) EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
    }
    const std::vector<std::string> continues = Continues();
    for (const std::string& branch : c.branches)
        EXPECT_NE(std::find(continues.begin(), continues.end(), branch), continues.end()) << branch;

    // The HUD shows the level's tip for a mode that begins with its tip flag: the first one only.
    const std::vector<Json> begins = harness->TraceEvents("mode_begin");
    ASSERT_FALSE(begins.empty());
    for (std::size_t i = 0; i < begins.size(); ++i) {
        const std::string name = begins[i]["object"];
        engine::Object* object = dialogue::ObjectReference::Find(harness->engine().world(), name);
        ASSERT_NE(object, nullptr) << name;
        const auto* mode = object->GetComponent<rv::GModeBase>();
        ASSERT_NE(mode, nullptr) << name;
        EXPECT_EQ(mode->showTips, i == 0) << name << ", mode " << i + 1 << " to begin";
    }
}

INSTANTIATE_TEST_SUITE_P(Chapter1, LevelScriptsTest, ::testing::ValuesIn(AllRuns()),
                         [](const ::testing::TestParamInfo<LevelRun>& param) {
                             std::string name = param.param.script.script;
                             name = name.substr(0, name.find(".json"));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + (rv::SettingAsset::IsChinese(param.param.language) ? "_Chinese"
                                                                                              : "_English");
                         });

}  // namespace
