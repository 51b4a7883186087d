// Levels 5 to 8 of the first chapter played headless from their catalogue entries with the shipped
// solution scripts, in both languages (the dialog lines differ in length, so a script that races a line
// shows up in one of them): the winning script wins every stage in order along the intended branches,
// the losing one loses, and no run logs a warning or an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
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
using Strings = std::vector<std::string>;

struct LevelCase {
    int number;  // Level_<number>
    int stages;
    Strings winPath;   // "graph:node:output" continues the winning script must take
    Strings losePath;  // and the losing script; empty: the level has no losing script
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
    return os << "Level_" << c.number;
}

const LevelCase kLevels[] = {
    {5, 1, {"Level_5 Stage 1:pair:0", "Level_5 Stage 1:right:0"}, {"Level_5 Stage 1:pair:1"}},
    {6,
     2,
     {"Level_6 Stage 1:door:0", "Level_6 Stage 1:ask:2", "Level_6 Stage 2:ask:0", "Level_6 Stage 2:gone:0"},
     {"Level_6 Stage 1:ask:1", "Level_6 Stage 1:muddy:0"}},
    {7,
     1,
     {"Level_7 Stage 1:fish:0", "Level_7 Stage 1:catch_say:0"},
     {"Level_7 Stage 1:fish:1", "Level_7 Stage 1:boot_say:0"}},
    {8, 1, {"Level_8 Stage 1:levers:0", "Level_8 Stage 1:welcome:0"}, {}},
};

// The longest any script may take to settle its level.
constexpr double kMaxSeconds = 60.0;

struct Run {
    LevelCase level;
    rv::SystemLanguage language;
};

std::string LanguageName(rv::SystemLanguage language) {
    return language == rv::SystemLanguage::English ? "English" : "Chinese";
}

std::ostream& operator<<(std::ostream& os, const Run& r) {
    return os << r.level << " in " << LanguageName(r.language);
}

class LevelScriptTest : public game_testing::GameFixture, public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
        rv::SettingAsset::SetCurrentLanguage(GetParam().language);
    }

    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        rv::GameManager::CurrentLevel.reset();
        GameFixture::TearDown();
    }

    const LevelCase& Level() const { return GetParam().level; }
    std::string Scene() const { return "Level_" + std::to_string(Level().number); }

    // Loads the level by its catalogue entry as the loading window does and starts stage 0 in the load
    // frame as the HUD does, with the solution script `kind` playing from the load. Runs until a stage
    // is lost or the last stage is won, then two seconds more (nothing may follow the end).
    void Play(const std::string& kind) {
        const std::filesystem::path file =
            std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions" / (Scene() + "." + kind + ".json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        Json doc = Json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        ASSERT_EQ(doc.value("scene", ""), Scene()) << file;
        ASSERT_TRUE(doc.contains("level") && doc["level"].is_number_integer()) << file;
        const int level = doc["level"].get<int>();
        doc.erase("level");

        std::optional<std::string> scene;
        std::vector<engine::ScriptedInput::Step> steps;
        std::string error;
        ASSERT_TRUE(engine::ScriptedInput::Parse(doc, scene, steps, error)) << file << ": " << error;
        auto input = std::make_unique<engine::ScriptedInput>(scene, std::move(steps));
        input->Attach(harness->engine());
        harness->engine().AddInputSource(std::move(input));

        auto config = rv::LevelConfig::Load(harness->engine().assets(), "Level/" + Scene());
        ASSERT_TRUE(config);
        ASSERT_EQ(config->Index, level) << "the script names another catalogue position";
        rv::GameManager::SetConfigToLoadScene(config, false);
        harness->Step();
        ASSERT_EQ(harness->engine().scenes().activeSceneName(), Scene());
        manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->TotalIndex(), Level().stages);
        engine::Object* hint = manager->HintRoot.get();
        hintHiddenAtStart = hint && !hint->activeSelf();
        manager->GameStart();

        for (double t = 0; t < kMaxSeconds && !Settled(); t += 0.1) harness->StepSeconds(0.1);
        harness->StepSeconds(2.0);
    }

    // A stage was lost or the last stage was won.
    bool Settled() const {
        for (const Json& e : harness->TraceEvents("stage_over"))
            if (!e["win"].get<bool>() || e["isEnd"].get<bool>()) return true;
        return false;
    }

    Strings Continues() const {
        Strings out;
        for (const Json& e : harness->TraceEvents("dialogue_continue"))
            out.push_back(e["graph"].get<std::string>() + ":" + e["node"].get<std::string>() + ":" +
                          std::to_string(e["output"].get<int>()));
        return out;
    }

    void ExpectPath(const Strings& path) const {
        const Strings taken = Continues();
        for (const std::string& step : path)
            EXPECT_NE(std::find(taken.begin(), taken.end(), step), taken.end()) << "not taken: " << step;
    }

    rv::GameManager* manager = nullptr;
    bool hintHiddenAtStart = false;
};

class WinningScript : public LevelScriptTest {};
class LosingScript : public LevelScriptTest {};

TEST_P(WinningScript, WinsEveryStageInOrderAlongTheIntendedBranches) {
    Play("win");
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), static_cast<std::size_t>(Level().stages));
    for (std::size_t i = 0; i < overs.size(); ++i) {
        EXPECT_EQ(overs[i]["stage"], static_cast<int>(i));
        EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
        EXPECT_EQ(overs[i]["isEnd"], i + 1 == overs.size()) << "stage " << i;
    }
    ExpectPath(Level().winPath);
    EXPECT_EQ(harness->TraceEvents("dialogue_start").size(), static_cast<std::size_t>(Level().stages));
}

// The HUD shows the tip when the first mechanic begins with its flag set and offers the hint drawing,
// which waits hidden until it is granted.
TEST_P(WinningScript, TheFirstMechanicAsksForTheTipAndTheHintWaitsHidden) {
    Play("win");
    EXPECT_TRUE(hintHiddenAtStart) << "the hint drawing is missing or shown before it is granted";
    const std::vector<Json> begins = harness->TraceEvents("mode_begin");
    ASSERT_FALSE(begins.empty());
    engine::Object* first = dialogue::ObjectReference::Find(harness->engine().world(),
                                                            begins.front()["object"].get<std::string>());
    ASSERT_NE(first, nullptr);
    bool tips = false;
    for (rv::GModeBase* mode : first->GetComponents<rv::GModeBase>()) tips = tips || mode->showTips;
    EXPECT_TRUE(tips) << begins.front()["object"];
}

TEST_P(LosingScript, LosesTheLevelAlongTheLosingBranch) {
    Play("lose");
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_FALSE(overs.empty());
    EXPECT_EQ(overs.back()["win"], false);
    for (std::size_t i = 0; i + 1 < overs.size(); ++i) EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
    EXPECT_EQ(manager->NowIndex(), static_cast<int>(overs.size()) - 1)
        << "a loss leaves the stage where it was";
    ExpectPath(Level().losePath);
}

std::vector<Run> Runs(bool withLoseOnly) {
    std::vector<Run> out;
    for (const LevelCase& level : kLevels) {
        if (withLoseOnly && level.losePath.empty()) continue;
        for (rv::SystemLanguage language :
             {rv::SystemLanguage::English, rv::SystemLanguage::ChineseSimplified})
            out.push_back({level, language});
    }
    return out;
}

std::string RunName(const ::testing::TestParamInfo<Run>& info) {
    return "Level_" + std::to_string(info.param.level.number) + "_" + LanguageName(info.param.language);
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, WinningScript, ::testing::ValuesIn(Runs(false)), RunName);
INSTANTIATE_TEST_SUITE_P(FirstChapter, LosingScript, ::testing::ValuesIn(Runs(true)), RunName);

}  // namespace
