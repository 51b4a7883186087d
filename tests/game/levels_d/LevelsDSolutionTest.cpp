// The chapter's closing levels played headless from their catalogue entries with their shipped solution
// scripts, in both languages (lines type out per character, so a script must wait for the longer one).
// The winning script must win every stage in order, the losing one must lose, and no run may log a
// warning or an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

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

struct LevelCase {
    int number;                  // scene "Level_<number>"
    int stages;                  // dialogue trees the GameManager runs
    int loseStage;               // the stage the losing script loses
    const char* firstMechanic;   // object of the mode that starts first (its tip is shown)
    bool hintEndsWithMechanic;   // a node marked as the last mechanic hides the hint; levels whose last
                                 // stage is a picture choice keep the hint (and the skip) to the end
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << "Level_" << c.number; }

const LevelCase kLevels[] = {
    {13, 1, 0, "Safe", true},
    {14, 2, 1, "Lens", false},
    {15, 3, 2, "Gift", false},
};

using Param = std::tuple<LevelCase, rv::SystemLanguage>;

// No script needs longer than this to settle its level.
constexpr double kLimitSeconds = 60.0;

class LevelsDSolutionTest : public game_testing::GameFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        rv::SettingAsset::SetCurrentLanguage(std::get<1>(GetParam()));
        rv::GameManager::CurrentLevel.reset();
        rv::GameManager::CurrentLevelClearTimes = 0;
    }

    void TearDown() override {
        for (engine::LogType type : {engine::LogType::Error, engine::LogType::Warning})
            for (const std::string& m : log.Messages(type)) ADD_FAILURE() << m;
        rv::GameManager::CurrentLevel.reset();
        GameFixture::TearDown();
    }

    static const LevelCase& Level() { return std::get<0>(GetParam()); }
    static std::string Scene() { return "Level_" + std::to_string(Level().number); }

    // Loads the level through its catalogue entry, starts stage 0 in the load frame as the HUD does and
    // plays the solution script `kind` from the load, until a stage is lost or the last one is won (and
    // a second more). With `askHint` the hint is granted as the level starts.
    void Play(const std::string& kind, bool askHint = false) {
        const auto file = std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions" / (Scene() + "." + kind + ".json");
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
        ASSERT_EQ(config->Index, level) << "the script is for another catalogue position";
        rv::GameManager::SetConfigToLoadScene(config, false);
        harness->Step();
        ASSERT_EQ(harness->engine().scenes().activeSceneName(), Scene());
        manager = rv::GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->TotalIndex(), Level().stages);
        hint = manager->HintRoot.get();
        ASSERT_NE(hint, nullptr) << "no hint drawing";
        EXPECT_FALSE(hint->activeSelf()) << "the hint shows before it is granted";
        manager->GameStart();
        if (askHint) manager->ActiveHint();

        for (double t = 0; t < kLimitSeconds && !Settled(); t += 0.1) harness->StepSeconds(0.1);
        ASSERT_TRUE(Settled()) << "the script did not settle the level in " << kLimitSeconds << " s";
        harness->StepSeconds(1.0);
    }

    bool Settled() const {
        for (const Json& e : harness->TraceEvents("stage_over"))
            if (!e["win"].get<bool>() || e["isEnd"].get<bool>()) return true;
        return false;
    }

    std::vector<std::string> StartedGraphs() const {
        std::vector<std::string> out;
        for (const Json& e : harness->TraceEvents("dialogue_start")) out.push_back(e["graph"]);
        return out;
    }

    rv::GameManager* manager = nullptr;
    engine::Object* hint = nullptr;
};

TEST_P(LevelsDSolutionTest, TheWinningScriptWinsEveryStageInOrder) {
    Play("win", true);
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), static_cast<std::size_t>(Level().stages));
    std::vector<std::string> graphs;
    for (std::size_t i = 0; i < overs.size(); ++i) {
        EXPECT_EQ(overs[i]["stage"], static_cast<int>(i));
        EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
        EXPECT_EQ(overs[i]["isEnd"], i + 1 == overs.size()) << "stage " << i;
        graphs.push_back(Scene() + " Stage " + std::to_string(i + 1));
    }
    EXPECT_EQ(StartedGraphs(), graphs);
    EXPECT_NE(hint->activeSelf(), Level().hintEndsWithMechanic) << "a granted hint after the win";
}

TEST_P(LevelsDSolutionTest, TheLosingScriptLosesItsStage) {
    Play("lose");
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), static_cast<std::size_t>(Level().loseStage + 1));
    for (std::size_t i = 0; i < overs.size(); ++i) {
        EXPECT_EQ(overs[i]["stage"], static_cast<int>(i));
        EXPECT_EQ(overs[i]["win"], i < overs.size() - 1) << "stage " << i;
    }
    EXPECT_EQ(manager->NowIndex(), Level().loseStage) << "a loss leaves the stage where it was";
}

// The HUD shows the level's tip when a mode with its flag set begins: the first mechanic carries it.
TEST_P(LevelsDSolutionTest, TheFirstMechanicAsksForTheTip) {
    Play("win");
    const std::vector<Json> begins = harness->TraceEvents("mode_begin");
    ASSERT_FALSE(begins.empty());
    EXPECT_EQ(begins.front()["object"], Level().firstMechanic);
    engine::Object* first = dialogue::ObjectReference::Find(harness->engine().world(), Level().firstMechanic);
    ASSERT_NE(first, nullptr);
    bool tips = false;
    for (rv::GModeBase* mode : first->GetComponents<rv::GModeBase>()) tips = tips || mode->showTips;
    EXPECT_TRUE(tips);
}

INSTANTIATE_TEST_SUITE_P(ChapterEnd, LevelsDSolutionTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::Values(rv::SystemLanguage::Chinese,
                                                              rv::SystemLanguage::English)),
                         [](const ::testing::TestParamInfo<Param>& param) {
                             return "Level_" + std::to_string(std::get<0>(param.param).number) + "_" +
                                    rv::SettingAsset::LanguageName(std::get<1>(param.param));
                         });

}  // namespace
