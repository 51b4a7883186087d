/*
 * Fills the launch bar, waits for the tracking client and the consent gate, and then picks the
 * first scene. Start reads ahead the scene NextScene predicts and runs Co_Loading, which ends in
 * DoCloseEvent. NextScene and DoCloseEvent make the same choice separately, so a change to the
 * branches of one must be repeated in the other, or the wrong scene is read ahead.
 */
#include "ui/UILaunchLoading.h"

#include <algorithm>
#include <string>

#include "core/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/AssetPrefetcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "telemetry/KorvathHelper.h"
#include "ui/UIGamePlay.h"
#include "ui/UIManager.h"
#include "ui/UIPreloading.h"

namespace rv {

RV_REGISTER_TYPE(UILaunchLoading)

std::optional<int> UILaunchLoading::StartLevelOverride;

namespace {
// Frame times summed in floats: a total this close to TOTAL_TIME has reached it.
constexpr double kReached = 1e-6;

bool FirstPlayDone() {
    return engine::PlayerPrefs::GetInt(UILaunchLoading::kFirstPlayKey, 0) == 1;
}

// Saved at once, so an app closed during the first level does not count as a first play again. The
// start type is set here too, ready for the HUD of the level about to load.
void MarkFirstPlay() {
    engine::PlayerPrefs::SetInt(UILaunchLoading::kFirstPlayKey, 1);
    engine::PlayerPrefs::Save();
    UIGamePlay::GameLevelStartType = LevelStartType::MainStart;
}

void LoadLevelAt(int position) {
    GameManager::SetConfigToLoadScene(LevelSetting::Instance()->GetLevelByIndex(position), false);
}

// The scene DoCloseEvent will load, worked out without storing anything: its pictures are read while
// the bar fills.
std::string NextScene() {
    const auto catalogue = LevelSetting::Instance();
    // The override is only read here; DoCloseEvent still needs it and clears it.
    if (UILaunchLoading::StartLevelOverride) {
        auto level = catalogue->GetLevelByIndex(*UILaunchLoading::StartLevelOverride);
        return level ? level->SceneName() : std::string();
    }
    const GameModeType mode = GameData::ABGameType();
    if (HasVilla(mode)) {
        if (FirstPlayDone()) return UIPreloading::kHouseScene;
        auto first = catalogue->GetLevelByIndex(0);
        return first ? first->SceneName() : std::string();
    }
    return UIPreloading::CurrentLevelScene();
}
}  // namespace

void UILaunchLoading::Describe(engine::TypeBuilder<UILaunchLoading>& b) {
    b.Field("Im_Logo", &UILaunchLoading::Im_Logo).Field("m_Slider", &UILaunchLoading::m_Slider);
}

void UILaunchLoading::Start() {
    if (engine::Engine* e = engine::Engine::Current()) {
        if (const std::string scene = NextScene(); !scene.empty()) UIPreloading::PrefetchLevelStart(*e, scene);
    }
    StartCoroutine(Co_Loading());
}

engine::Routine UILaunchLoading::Co_Loading() {
    if (engine::Slider* slider = m_Slider.get()) slider->SetValue(0.0f);
    double elapsed = 0.0;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        // Fetched anew each frame because the slider may go away during the wait. After 1.6 of 3.2
        // seconds the bar stands at 0.5, and the clamp holds it at 1 while the tracking client is
        // still starting.
        if (engine::Slider* slider = m_Slider.get())
            slider->SetValue(std::clamp(static_cast<float>(elapsed / TOTAL_TIME), 0.0f, 1.0f));
        // Both conditions must hold, so a slow tracking client keeps the loop going after the bar
        // is full.
        if (elapsed + kReached >= TOTAL_TIME && KorvathHelper::IsInited()) break;
        co_await engine::NextFrame{};
    }
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError("UILaunchLoading: no window manager for the consent gate; handing over");
        DoCloseEvent();
        co_return;
    }
    co_await manager->GDPRWaitOpen([this] { DoCloseEvent(); });
}

void UILaunchLoading::DoCloseEvent() {
    if (StartLevelOverride) {
        const int position = *StartLevelOverride;
        // The position is copied first, then the override is cleared, so a later hand-over follows
        // the normal path.
        StartLevelOverride.reset();
        MarkFirstPlay();
        LoadLevelAt(position);
        return;
    }
    const GameModeType mode = GameData::ABGameType();
    if (HasVilla(mode)) {
        if (FirstPlayDone()) {
            if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene(kHouseScene);
            return;
        }
        MarkFirstPlay();
        LoadLevelAt(0);
        return;
    }
    // From the second run on, the start type is left untouched.
    if (!FirstPlayDone()) MarkFirstPlay();
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError("UILaunchLoading: no window manager for the loading screen; loading at once");
        GameManager::SetConfigToLoadScene(UIPreloading::CurrentLevel(), false);
        return;
    }
    manager->OpenWindow<UIPreloading>(EUIName::Preloading, [](UIPreloading& loading) {
        loading.SetAlpha0();
        loading.OpenLevel(nullptr);
    });
}

}  // namespace rv
