#pragma once

#include <string>
#include <vector>

#include "core/SystemLanguage.h"
#include "engine/util/JsonUtil.h"
#include "game/core/GameTestFixture.h"

namespace rv {
class GameManager;
}

namespace level_testing {

// Plays a level of the shipped chapter headless as the game does: the level loads by its catalogue
// entry ("Level/<scene>") as the loading window does, stage 0 starts in the load frame as the HUD does,
// and a solution script from Solutions/ plays the input from the load. In every frame in which a mode
// begins, the touchable colliders and the clues are checked against the HUD's parts (ObjectsUnderHud).
// Every message logged at warning or worse fails the test.
class LevelScriptFixture : public game_testing::GameFixture {
public:
    // A mode that began ("mode_begin"), with the tip flag of that mode.
    struct ModeBegin {
        std::string object;
        std::string mode;
        bool found = false;  // the object and a mode of that type on it were there at the end
        bool showTips = false;
    };

    // A mode's "mode_begin", "mode_end" or "mode_stop", in trace order.
    struct ModeEvent {
        std::string ev;
        std::string object;
        std::string mode;
        double t = 0.0;
    };

    // What one play led to.
    struct Result {
        std::vector<engine::Json> overs;             // "stage_over" events when the level settled
        std::vector<std::string> continues;          // "graph:node:output" of every continue until then
        std::vector<engine::Json> oversAfterEnd;     // the same after the extra play
        std::vector<std::string> continuesAfterEnd;  // the same after the extra play
        std::vector<std::string> startedGraphs;      // "dialogue_start" graphs, in order
        std::vector<ModeBegin> begins;
        std::vector<ModeEvent> modeEvents;  // until the end of the extra play
        std::vector<std::string> sounds;    // "sound" keys until the end of the extra play
        // What lay under the HUD in a frame in which a mode began, each once, with the mode's time.
        std::vector<std::string> underHud;
        bool settled = false;  // a stage was lost or the last stage won within the limit
        bool hintHiddenAtStart = false;
        bool hintShownAtEnd = false;
        bool scriptFinished = false;
        int nowIndex = -1;  // the manager's stage after the extra play
    };

    // Game time a script may take to settle its level.
    static constexpr double kLimitSeconds = 40.0;
    // Game time played on after the level settled: longer than any mode's time-out.
    static constexpr double kAfterEndSeconds = 10.0;

protected:
    void SetUp() override;
    void TearDown() override;

    static void UseLanguage(rv::SystemLanguage language);

    // Plays `script` (a file name under Solutions/) on the level whose scene and catalogue entry are
    // `scene`, which has `stages` stages; with `grantHint` the hint is granted as stage 0 starts. Fails
    // fatally when the script does not belong to that entry or the level does not load; fills `result`.
    void Play(const std::string& scene, const std::string& script, int stages, bool grantHint);

    Result result;
    rv::GameManager* manager = nullptr;

private:
    bool Settled() const;
    std::vector<std::string> Continues() const;
    void CollectModeBegins();
    void CollectModeEventsAndSounds();
};

}  // namespace level_testing
