/*
 * Covers a scene change: OpenLevel or OpenMainScene stores a load callback, Start prefetches the
 * scene's assets and runs that callback once, and Close fades the screen away. The opener must be
 * called before Start, which otherwise only animates the dots. Two coroutines do the timed work,
 * one for the dots and one for the fade, while fading_ keeps a second close from starting.
 */
#include "ui/UIPreloading.h"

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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "ui/UIManager.h"

namespace rv {

RV_REGISTER_TYPE(UIPreloading)

namespace {
// Steps of the fixed time step counted in floats: a count that lands within this of zero has reached it.
constexpr float kReached = 1e-5f;
}  // namespace

void UIPreloading::Describe(engine::TypeBuilder<UIPreloading>& b) {
    b.Field("m_Group", &UIPreloading::m_Group)
        .Field("Label_Txt", &UIPreloading::Label_Txt)
        .Field("m_Duration", &UIPreloading::m_Duration)
        .Field("m_PointMaxNum", &UIPreloading::m_PointMaxNum)
        .Field("m_CloseDutation", &UIPreloading::m_CloseDutation);
}

void UIPreloading::OpenLevel(std::shared_ptr<LevelConfig> nextConfig) {
    loadConfig = std::move(nextConfig);
    // Tells Start that a null config means the current level, which it must look up before it
    // knows the scene to prefetch.
    opensLevel_ = true;
    OnOpenEvent = [](std::shared_ptr<LevelConfig> config) {
        if (!config) config = CurrentLevel();
        GameManager::SetConfigToLoadScene(std::move(config), false);
    };
}

void UIPreloading::OpenMainScene() {
    opensLevel_ = false;
    OnOpenEvent = [](std::shared_ptr<LevelConfig>) {
        if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadScene(kHouseScene);
    };
}

void UIPreloading::SetAlpha0() {
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) {
        group->alpha = 0.0f;
        group->blocksRaycasts = false;  // it covers nothing
    }
}

// With 10 levels, LevelIndex 4 returns position 4 and stores that level's own Index field as last
// played. LevelIndex 10 is past the end, so the last played level is returned again, a stored 12
// having first been reset to 0.
std::shared_ptr<LevelConfig> UIPreloading::CurrentLevel() {
    const auto catalogue = LevelSetting::Instance();
    const int count = static_cast<int>(catalogue->Levels().size());
    if (GameData::GetLevelLastPlay() >= count) GameData::SetLevelLastPlay(0);
    const int levelIndex = GameData::GetLevelIndex();
    if (levelIndex < count) {
        auto level = catalogue->GetLevelByIndex(levelIndex);
        if (level) GameData::SetLevelLastPlay(level->Index);
        return level;
    }
    return catalogue->GetLevelByIndex(GameData::GetLevelLastPlay());
}

void UIPreloading::Start() {
    StartCoroutine(Co_PointAnim());
    if (!OnOpenEvent) return;
    // Resolved here so that the prefetch and the load callback work on the same level.
    if (opensLevel_ && !loadConfig) loadConfig = CurrentLevel();
    // Whatever is read before the load (it is asked for at the end of this frame) it does not decode.
    const std::string scene = opensLevel_ ? (loadConfig ? loadConfig->SceneName() : std::string()) : kHouseScene;
    if (engine::Engine* engine = engine::Engine::Current(); engine && !scene.empty()) PrefetchLevelStart(*engine, scene);
    // Moved to a local and cleared before the call, so the load runs once and the callable stays
    // alive even if the callback changes the member.
    auto open = std::move(OnOpenEvent);
    OnOpenEvent = nullptr;
    open(loadConfig);
}

// Follows the same choice as CurrentLevel but replaces an out-of-range last level only in a local.
// Keep the two in step, or the prefetch reads a scene other than the one that gets loaded.
std::string UIPreloading::CurrentLevelScene() {
    const auto catalogue = LevelSetting::Instance();
    const int count = static_cast<int>(catalogue->Levels().size());
    const int last = GameData::GetLevelLastPlay() >= count ? 0 : GameData::GetLevelLastPlay();
    auto level = catalogue->GetLevelByIndex(GameData::GetLevelIndex() < count ? GameData::GetLevelIndex() : last);
    return level ? level->SceneName() : std::string();
}

void UIPreloading::PrefetchLevelStart(engine::Engine& engine, const std::string& scene) {
    engine::AssetPrefetcher& prefetcher = engine::AssetPrefetcher::Of(engine);
    prefetcher.PrefetchScene(scene);
    if (scene == kHouseScene) return;
    // The windows every level opens as it starts.
    for (const char* window : {"UI/GamePlay", "UI/UIBranchChoice", "UI/Unit/PlayerInfo"}) prefetcher.PrefetchPrefab(window);
}

// Cycles through 1 to m_PointMaxNum dots and has no end of its own. With m_Duration 0.1 and a
// fixed step of 0.02, the label changes every 5 frames; kReached absorbs the float error that
// could otherwise cost a sixth.
engine::Routine UIPreloading::Co_PointAnim() {
    int count = 1;
    float remaining = m_Duration;
    for (;;) {
        remaining -= engine::Time::fixedDeltaTime();
        if (remaining <= kReached) {
            if (engine::Text* label = Label_Txt.get())
                label->text = std::string(static_cast<std::size_t>(count), '.');
            if (++count > m_PointMaxNum) count = 1;
            remaining = m_Duration;
        }
        co_await engine::NextFrame{};
    }
}

void UIPreloading::Close() {
    // Later calls during the fade stop here; each would otherwise start another Co_Close.
    if (fading_ || closing()) return;
    const engine::CanvasGroup* whole = m_CanvasGroup.get();
    // With no group to fade, or a window already invisible, waiting out the fade would show
    // nothing, so it closes at once.
    if (!m_Group || (whole && whole->alpha <= 0.0f)) {
        UIWindowBase::Close();
        return;
    }
    fading_ = true;
    if (UIManager* manager = UIManager::Instance()) manager->RemoveWindow(*this);
    StartCoroutine(Co_Close());
}

engine::Routine UIPreloading::Co_Close() {
    co_await engine::WaitForEndOfFrame{};
    float remaining = m_CloseDutation;
    while (remaining > kReached) {
        co_await engine::NextFrame{};
        remaining -= engine::Time::fixedDeltaTime();
        engine::CanvasGroup* group = m_Group.get();
        // Amounts to remaining clamped to 0..1: 1.6 s left gives 1, 0.4 s gives 0.4. A
        // m_CloseDutation below 1 therefore starts with a jump, 0.5 dropping straight to about
        // half opacity.
        if (group) group->alpha = 1.0f - std::clamp(1.0f - remaining, 0.0f, 1.0f);
        // Once what lies beneath shows through, it takes the taps: the screen covers, or it lets through.
        if (engine::CanvasGroup* whole = m_CanvasGroup.get(); whole && (!group || group->alpha < 1.0f))
            whole->blocksRaycasts = false;
    }
    // Calls the base directly, because this class's Close returns at once while fading_ is set.
    UIWindowBase::Close();
}

}  // namespace rv
