/*
 * Takes a window from creation to destruction. Awake binds or adds the canvas and canvas group and
 * chooses the sorting order, and StartInputGuard can then block taps while an opening clip plays.
 * Close takes effect once: it sets closing_, leaves the manager's list and schedules the
 * destruction. OnDestroy later runs the stored continuation, but only for a window that went
 * through Close. Awake and OnDestroy are final, so subclasses add their own steps in SuperAwake
 * and SuperDestroy.
 */
#include "ui/UIWindowBase.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/UIManager.h"
#include "ui/UIWindowInputGuard.h"

namespace rv {

RV_REGISTER_TYPE(UIWindowBase)

void UIWindowBase::Describe(engine::TypeBuilder<UIWindowBase>& b) {
    b.Field("m_IsStaticDepth", &UIWindowBase::m_IsStaticDepth)
        .Field("m_IsIncludeStaticDepth", &UIWindowBase::m_IsIncludeStaticDepth)
        .Field("m_IsOnlySelfClose", &UIWindowBase::m_IsOnlySelfClose)
        .Field("m_CloseClipName", &UIWindowBase::m_CloseClipName)
        .Method("Close", &UIWindowBase::Close);
}

int UIWindowBase::Depth() const {
    const engine::Canvas* canvas = m_Canvas.get();
    return canvas ? canvas->sortingOrder : 0;
}

void UIWindowBase::Awake() {
    engine::Object& self = gameObject();
    m_Canvas = self.GetComponent<engine::Canvas>();
    if (!m_Canvas) {
        engine::Debug::LogWarning("Window '" + self.name() + "' has no Canvas; one is added");
        m_Canvas = self.AddComponent<engine::Canvas>();
    }
    m_CanvasGroup = self.GetComponent<engine::CanvasGroup>();
    if (!m_CanvasGroup) m_CanvasGroup = self.AddComponent<engine::CanvasGroup>();

    m_Canvas->overrideSorting = true;
    const UIManager* manager = UIManager::Instance();
    const int d = manager ? manager->GetCurrentWindowDepth(m_IsIncludeStaticDepth) : 0;
    // The first window gets 50; above an open window at 50 the next gets 50 + 10 = 60. Without a
    // manager d is 0, which also gives 50.
    if (!m_IsStaticDepth) m_Canvas->sortingOrder = d <= 0 ? kFirstDepth : d + kDepthStep;
    // Comes last, so a subclass finds the canvas, the group and the sorting order already set.
    SuperAwake();
}

void UIWindowBase::Close() {
    if (closing_) return;
    closing_ = true;
    // The window leaves the list now, although its object lives on until the closing clip is over.
    if (UIManager* manager = UIManager::Instance()) manager->RemoveWindow(*this);

    float delay = 0.0f;
    if (!m_CloseClipName.empty()) {
        // The first animation that knows the clip plays it and sets the delay, so a 0.4 s clip
        // puts the destruction off by 0.4 s. If none knows it, the delay stays 0.
        for (engine::Animation* animation : gameObject().GetComponentsInChildren<engine::Animation>(true)) {
            const engine::AnimationState* state = animation->GetState(m_CloseClipName);
            if (!state) continue;
            animation->Play(m_CloseClipName);
            delay = std::max(state->length(), 0.0f);
            break;
        }
    }
    gameObject().world().Destroy(&gameObject(), delay);
}

void UIWindowBase::Active(bool active) {
    // Changes the alpha alone; the object stays active, so its routines are not stopped by this.
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->alpha = active ? 1.0f : 0.0f;
}

float UIWindowBase::OpeningClipSeconds() {
    float longest = 0.0f;
    for (engine::Animation* animation : gameObject().GetComponentsInChildren<engine::Animation>()) {
        if (!animation->isActiveAndEnabled()) continue;
        // A copy, since the default clip is appended without touching the component's own list. A
        // clip that is then in it twice does not change a maximum.
        std::vector<std::shared_ptr<engine::AnimationClip>> clips = animation->clips;
        if (animation->clip) clips.push_back(animation->clip);
        // A default clip that is set to play automatically may not have started yet, so it is
        // counted as an opening clip when nothing else is playing.
        const bool autoPlays = animation->playAutomatically && animation->clip && !animation->isPlaying();
        for (const auto& clip : clips) {
            if (!clip) continue;
            const engine::AnimationState* state = animation->GetState(clip->name());
            const bool playing = state && state->playing();
            if (!playing && !(autoPlays && clip == animation->clip)) continue;
            // The first setting other than Default wins, asked in the order state, component,
            // clip.
            engine::WrapMode mode = state ? state->wrapMode : engine::WrapMode::Default;
            if (mode == engine::WrapMode::Default) mode = animation->wrapMode;
            if (mode == engine::WrapMode::Default) mode = clip->wrapMode();
            if (engine::Loops(mode)) continue;
            // Only the rest of a running clip counts: 0.8 s long and 0.3 s in leaves 0.5 s.
            const double played = playing ? state->time : 0.0;
            longest = std::max(longest, static_cast<float>(clip->length() - played));
        }
    }
    return longest;
}

void UIWindowBase::StartInputGuard() {
    if (closing_ || guard_) return;
    if (gameObject().GetComponentsInChildren<engine::Selectable>(true).empty()) return;
    const float seconds = OpeningClipSeconds();
    if (seconds <= 0.0f) return;
    engine::Object* guard = gameObject().world().CreateObject(UIWindowInputGuard::kObjectName, &transform());
    auto* rect = guard->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the guard over the window's whole
    // rectangle.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* canvas = guard->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    // A window at 60 gets its guard at 61, below the 70 of a window opened on top of it.
    canvas->sortingOrder = Depth() + 1;
    auto* catcher = guard->AddComponent<UIWindowInputGuard>();
    catcher->until = engine::Time::unscaledTime() + seconds;
    guard->transform().SetAsFirstSibling();  // its own canvas puts it in front; the window's order stays
    guard_ = guard;
}

bool UIWindowBase::inputGuarded() const {
    const engine::Object* guard = guard_.get();
    const UIWindowInputGuard* catcher = guard ? guard->GetComponent<UIWindowInputGuard>() : nullptr;
    return catcher && catcher->guarding();
}

engine::Routine UIWindowBase::MoveScaleTo(engine::Vector3 position, engine::Graphic* mask) {
    if (mask) mask->color.a = 0.0f;
    engine::Transform& t = transform();
    const engine::Vector3 start = t.position();
    // Counted per frame; a tolerance keeps float steps from adding a frame.
    constexpr float kDone = 1e-5f;
    float remaining = kMoveScaleSeconds;
    for (;;) {
        // remaining falls from 0.5 to 0, so the move factor rises from 0 to 1 while the scale
        // falls from 1 to 0; at 0.25 the window is halfway there at half size. With a fixed step
        // of 0.02 s this makes 25 poses, one per frame, so the real duration depends on the frame
        // rate.
        t.SetPosition(engine::Vector3::Lerp(start, position, 1.0f - 2.0f * remaining));
        t.SetLocalScale(engine::Vector3::One() * (2.0f * remaining));
        remaining -= engine::Time::fixedDeltaTime();
        if (remaining <= kDone) break;
        co_await engine::NextFrame{};
    }
    Close();
}

void UIWindowBase::OnDestroy() {
    // Covers a window destroyed without Close. After Close it is a second call, so RemoveWindow
    // has to accept a window that is no longer listed.
    if (UIManager* manager = UIManager::Instance()) manager->RemoveWindow(*this);
    SuperDestroy();
    if (closing_ && OnCloseOpen) {
        // Moved to a local first, so the function that runs is not a member of the window being
        // destroyed. A moved-from std::function has an unspecified value, hence the explicit null.
        auto then = std::move(OnCloseOpen);
        OnCloseOpen = nullptr;
        then();
    }
}

}  // namespace rv
