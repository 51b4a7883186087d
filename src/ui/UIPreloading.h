#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/UIWindowBase.h"

namespace engine {
class CanvasGroup;
class Engine;
class Routine;
class Text;
}  // namespace engine

namespace rv {

class LevelConfig;

// The loading screen. The opener says what to load (OpenLevel, OpenMainScene) inside its opening
// callback; the load starts in the window's first frame (what the pictures' prefetcher has read of the
// scene by then, the load does not decode). While it is shown a line of dots cycles;
// closing fades m_Group out over m_CloseDutation (opaque for the first second of the default 2 s).
// The dots and the fade count the fixed time step once a frame, whatever the frame's length.
// It covers everything while it is opaque, taps included (its asset is a static-depth window drawn
// above the other windows and the dialogue box); from the first frame of the fade that lets the new
// scene show through, taps pass to what lies beneath.
// Serialized: "m_Group", "Label_Txt", "m_Duration", "m_PointMaxNum", "m_CloseDutation" and the window
// fields.
class UIPreloading : public UIWindowBase {
    RV_COMPONENT(UIPreloading, UIWindowBase)
public:
    static constexpr const char* kHouseScene = "HouseScene";

    engine::Ref<engine::CanvasGroup> m_Group;
    engine::Ref<engine::Text> Label_Txt;
    float m_Duration = 0.1f;
    int m_PointMaxNum = 3;
    float m_CloseDutation = 2.0f;
    std::shared_ptr<LevelConfig> loadConfig;
    std::function<void(std::shared_ptr<LevelConfig>)> OnOpenEvent;

    // Loads `nextConfig`, or the player's current level when it is null.
    void OpenLevel(std::shared_ptr<LevelConfig> nextConfig);
    // Loads the villa scene.
    void OpenMainScene();
    // Makes the whole window invisible and lets taps through; closing it then takes no fade.
    void SetAlpha0();
    // The fade, then the window's close. The window leaves the window list at once.
    void Close() override;

    // The player's current level from the stored progress and the catalogue: "LevelLastPlay" at or past
    // the level count is stored as 0; with levels left, position "LevelIndex" (stored as "LevelLastPlay"),
    // else position "LevelLastPlay". Null for an empty catalogue.
    static std::shared_ptr<LevelConfig> CurrentLevel();
    // The scene of CurrentLevel(), stored nothing: what the next opening of a level will load.
    static std::string CurrentLevelScene();
    // Starts reading the pictures of `scene` and, for a level, of the windows it opens as it starts.
    static void PrefetchLevelStart(engine::Engine& engine, const std::string& scene);

    void Start() override;

private:
    engine::Routine Co_PointAnim();
    engine::Routine Co_Close();
    bool fading_ = false;
    bool opensLevel_ = false;
};

}  // namespace rv
