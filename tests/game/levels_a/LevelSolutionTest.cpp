// The first chapter's opening levels played headless from their catalogue entries with the shipped
// solution scripts: the winning script must win every stage in order, the losing one must lose, and
// neither may log a warning or an error.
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
    int number;  // Level_<number>
    int stages;
    bool losable;  // the level has a losing branch and ships a losing script
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << "Level_" << c.number; }

// Lines type out at a speed per character, so a script must leave room for the longer language.
using Param = std::tuple<LevelCase, rv::SystemLanguage>;

const LevelCase kLevels[] = {
    {1, 1, true},
    {2, 2, true},
    {3, 1, true},
    {4, 1, false},  // searching with the torch cannot fail
};

// The longest any script may take to settle the level.
constexpr double kMaxSeconds = 40.0;

class LevelSolutionTest : public game_testing::GameFixture, public ::testing::WithParamInterface<Param> {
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
    std::string Scene() const { return "Level_" + std::to_string(Level().number); }

    // Loads the level by its catalogue entry as the loading window does and starts stage 0 in the load
    // frame as the HUD does, with the solution script `kind` ("win" or "lose") playing from the load.
    // Runs until a stage is lost or the last stage is won, then a second more.
    void Play(const std::string& kind) {
        const std::filesystem::path file =
            std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions" / (Scene() + "." + kind + ".json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        Json doc = Json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << file;
        ASSERT_EQ(doc.value("scene", ""), Scene()) << file;
        ASSERT_TRUE(doc.contains("level")) << file;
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
        harness->StepSeconds(1.0);
    }

    // A stage was lost or the last stage was won.
    bool Settled() const {
        for (const Json& e : harness->TraceEvents("stage_over"))
            if (!e["win"].get<bool>() || e["isEnd"].get<bool>()) return true;
        return false;
    }

    engine::Object* Find(const std::string& name) {
        return dialogue::ObjectReference::Find(harness->engine().world(), name);
    }

    rv::GameManager* manager = nullptr;
    bool hintHiddenAtStart = false;
};

TEST_P(LevelSolutionTest, TheWinningScriptWinsEveryStageInOrder) {
    Play("win");
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_EQ(overs.size(), static_cast<std::size_t>(Level().stages));
    for (std::size_t i = 0; i < overs.size(); ++i) {
        EXPECT_EQ(overs[i]["stage"], static_cast<int>(i));
        EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
        EXPECT_EQ(overs[i]["isEnd"], i + 1 == overs.size()) << "stage " << i;
    }
}

TEST_P(LevelSolutionTest, TheLosingScriptLosesTheLevel) {
    const std::filesystem::path file =
        std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions" / (Scene() + ".lose.json");
    if (!Level().losable) {
        EXPECT_FALSE(std::filesystem::exists(file)) << "a losing script for a level that cannot be lost";
        GTEST_SKIP() << Scene() << " has no losing branch";
    }
    Play("lose");
    const std::vector<Json> overs = harness->TraceEvents("stage_over");
    ASSERT_FALSE(overs.empty());
    EXPECT_EQ(overs.back()["win"], false);
    for (std::size_t i = 0; i + 1 < overs.size(); ++i) EXPECT_EQ(overs[i]["win"], true) << "stage " << i;
    EXPECT_EQ(manager->NowIndex(), static_cast<int>(overs.size()) - 1) << "a loss leaves the stage where it was";
}

// The HUD shows the tip when the first mechanic begins with its flag set, and offers the hint drawing,
// which stays hidden until it is granted.
TEST_P(LevelSolutionTest, TheFirstMechanicAsksForTheTipAndTheHintWaitsHidden) {
    Play("win");
    EXPECT_TRUE(hintHiddenAtStart) << "the hint drawing is missing or shown before it is granted";
    const std::vector<Json> begins = harness->TraceEvents("mode_begin");
    ASSERT_FALSE(begins.empty());
    engine::Object* first = Find(begins.front()["object"].get<std::string>());
    ASSERT_NE(first, nullptr);
    bool tips = false;
    for (rv::GModeBase* mode : first->GetComponents<rv::GModeBase>()) tips = tips || mode->showTips;
    EXPECT_TRUE(tips) << begins.front()["object"];
}

INSTANTIATE_TEST_SUITE_P(FirstChapter, LevelSolutionTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels),
                                            ::testing::Values(rv::SystemLanguage::Chinese,
                                                              rv::SystemLanguage::English)),
                         [](const ::testing::TestParamInfo<Param>& param) {
                             return "Level_" + std::to_string(std::get<0>(param.param).number) + "_" +
                                    rv::SettingAsset::LanguageName(std::get<1>(param.param));
                         });

}  // namespace
