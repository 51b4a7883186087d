/*
 * Plays one solution script on one level and records what happened, for the tests to judge. Play
 * checks the script against the catalogue entry, hands its steps to the engine as an input source,
 * loads the scene, starts stage 0 and steps frame by frame until Settled or the time limit. Most
 * of the record is read back from the engine's trace, so it follows what the game reported rather
 * than its internal state. A test sets the language first, then calls Play, then reads `result`;
 * the current level is static in GameManager and is cleared around every test.
 */
#include "LevelScriptFixture.h"

#include <filesystem>
#include <set>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "PlayArea.h"

#include "dialogue/ObjectReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/trace/Trace.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "localization/SettingAsset.h"
#include "modes/GModeBase.h"

namespace level_testing {

// The base set-up comes first because it provides the harness used here. Clearing the statics
// keeps a level chosen by an earlier test from leaking into this one.
void LevelScriptFixture::SetUp() {
    GameFixture::SetUp();
    harness->engine().assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
    rv::GameManager::CurrentLevel.reset();
    rv::GameManager::CurrentLevelClearTimes = 0;
}

// The log is read before the base tears down, so messages logged during that teardown are not
// counted.
void LevelScriptFixture::TearDown() {
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Assert, engine::LogType::Exception,
                                 engine::LogType::Warning})
        for (const std::string& m : log.Messages(type))
            ADD_FAILURE() << engine::LogTypeName(type) << ": " << m;
    rv::GameManager::CurrentLevel.reset();
    rv::GameManager::CurrentLevelClearTimes = 0;
    GameFixture::TearDown();
}

void LevelScriptFixture::UseLanguage(rv::SystemLanguage language) {
    rv::SettingAsset::SetCurrentLanguage(language);
}

// A failed ASSERT returns from this function only, leaving `result` partly filled, so callers wrap
// the call in ASSERT_NO_FATAL_FAILURE.
void LevelScriptFixture::Play(const std::string& scene, const std::string& script, int stages,
                              bool grantHint) {
    engine::Engine& engine = harness->engine();
    auto config = rv::LevelConfig::Load(engine.assets(), "Level/" + scene);
    ASSERT_TRUE(config) << "no catalogue entry Level/" << scene;
    ASSERT_EQ(config->SceneName(), scene);

    const std::filesystem::path file = std::filesystem::path(RV_DEFAULT_ASSETS) / "Solutions" / script;
    std::ifstream in(file);
    ASSERT_TRUE(in) << "cannot read " << file;
    engine::Json doc = engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << file << " is not a JSON object";
    ASSERT_EQ(doc.value("scene", ""), scene) << file;
    ASSERT_TRUE(doc.contains("level") && doc["level"].is_number_integer()) << file;
    ASSERT_EQ(doc["level"].get<int>(), config->Index) << file << " names another catalogue position";
    // The catalogue position serves only the check above; the parser gets the document without it.
    doc.erase("level");

    std::optional<std::string> scriptScene;
    std::vector<engine::ScriptedInput::Step> steps;
    std::string error;
    ASSERT_TRUE(engine::ScriptedInput::Parse(doc, scriptScene, steps, error)) << file << ": " << error;
    auto input = std::make_unique<engine::ScriptedInput>(scriptScene, std::move(steps));
    // Ownership moves to the engine below; this pointer remains to ask finished() after the play.
    const engine::ScriptedInput* player = input.get();
    input->Attach(engine);
    engine.AddInputSource(std::move(input));

    const std::vector<HudPart> hud = LayOutHud(engine);
    ASSERT_FALSE(hud.empty());

    rv::GameManager::SetConfigToLoadScene(config, false);
    harness->Step();
    ASSERT_EQ(engine.scenes().activeSceneName(), scene);
    manager = rv::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->TotalIndex(), stages);
    engine::Object* hint = manager->HintRoot.get();
    ASSERT_NE(hint, nullptr) << "no hint drawing";
    // Read before GameStart and ActiveHint, either of which could change it.
    result.hintHiddenAtStart = !hint->activeSelf();
    manager->GameStart();
    if (grantHint) manager->ActiveHint();

    std::size_t begins = 0;
    std::set<std::string> under;
    // The trace only gains events, so a changed count means a mode began since the last check.
    // `under` compares lines before the time is added, so an object still in the same place at a
    // later begin is not listed twice.
    const auto checkUnderHud = [&] {
        const std::size_t now = harness->TraceEvents("mode_begin").size();
        if (now == begins) return;
        begins = now;
        for (std::string& line : ObjectsUnderHud(engine.world(), hud))
            if (under.insert(line).second)
                result.underHud.push_back(line + " at " + std::to_string(engine.time().time) + " s");
    };
    // Catches modes that GameStart began at once, before the loop takes its first step.
    checkUnderHud();
    const double limit = engine.time().time + kLimitSeconds;
    while (!Settled() && engine.time().time < limit) {
        harness->Step();
        checkUnderHud();
    }
    // Asked again because the loop also ends when the time runs out.
    result.settled = Settled();
    // Copied before the extra play, so that a stage or dialogue node which moves on after the end
    // shows up as a difference from the later copies.
    result.overs = harness->TraceEvents("stage_over");
    result.continues = Continues();

    harness->StepSeconds(kAfterEndSeconds);
    result.oversAfterEnd = harness->TraceEvents("stage_over");
    result.continuesAfterEnd = Continues();
    for (const engine::Json& e : harness->TraceEvents("dialogue_start"))
        result.startedGraphs.push_back(e["graph"].get<std::string>());
    CollectModeBegins();
    CollectModeEventsAndSounds();
    result.hintShownAtEnd = hint->activeSelf();
    result.scriptFinished = player->finished();
    result.nowIndex = manager->NowIndex();
}

// A won stage that is not the last leaves the level running: in a level of two stages, win with
// isEnd false goes on, while a loss there or any end of the second stage settles it.
bool LevelScriptFixture::Settled() const {
    for (const engine::Json& e : harness->TraceEvents("stage_over"))
        if (!e["win"].get<bool>() || e["isEnd"].get<bool>()) return true;
    return false;
}

std::vector<std::string> LevelScriptFixture::Continues() const {
    std::vector<std::string> out;
    for (const engine::Json& e : harness->TraceEvents("dialogue_continue"))
        out.push_back(e["graph"].get<std::string>() + ":" + e["node"].get<std::string>() + ":" +
                      std::to_string(e["output"].get<int>()));
    return out;
}

// One pass over the raw lines keeps begins, ends and stops in their common order, which separate
// queries by event name would lose.
void LevelScriptFixture::CollectModeEventsAndSounds() {
    for (const std::string& line : harness->engine().trace().lines()) {
        const engine::Json e = engine::Json::parse(line, nullptr, false);
        const std::string ev = e.value("ev", "");
        if (ev == "mode_begin" || ev == "mode_end" || ev == "mode_stop")
            result.modeEvents.push_back({ev, e.value("object", ""), e.value("mode", ""), e.value("t", 0.0)});
        if (ev == "sound") result.sounds.push_back(e.value("key", ""));
    }
}

// Objects are looked up after the extra play, so one destroyed by then keeps found and showTips
// false.
void LevelScriptFixture::CollectModeBegins() {
    for (const engine::Json& e : harness->TraceEvents("mode_begin")) {
        ModeBegin begin{e["object"].get<std::string>(), e["mode"].get<std::string>()};
        if (engine::Object* object = dialogue::ObjectReference::Find(harness->engine().world(), begin.object))
            for (const rv::GModeBase* mode : object->GetComponents<rv::GModeBase>())
                if (mode->GetType().name == begin.mode) {
                    begin.found = true;
                    begin.showTips = mode->showTips;
                }
        result.begins.push_back(std::move(begin));
    }
}

}  // namespace level_testing
