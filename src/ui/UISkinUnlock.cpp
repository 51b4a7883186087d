/*
 * Runs the window that offers one skin for a rewarded video. Open stores the offer, fills the name
 * label and dresses the figure; the button handlers work on that stored skin, so Open comes before
 * them. Declining leads straight to Close, while an earned video leads to ShowGain, which grants
 * and equips the skin, hides the bottom part, types a new line and starts a timer that closes the
 * window. gained_ marks this second path, and from then on a press on either offer button gives
 * sound and vibration but has no other effect.
 */
#include "ui/UISkinUnlock.h"

#include <string_view>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Utf8.h"
#include "localization/LocalizationSetting.h"
#include "localization/LocalizatoinConfig.h"
#include "platform/Common.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/TrackEntry.h"
#include "skins/SkinAutoAttach.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"
#include "telemetry/KorvathHelper.h"

namespace rv {

RV_REGISTER_TYPE(UISkinUnlock)

void UISkinUnlock::Describe(engine::TypeBuilder<UISkinUnlock>& b) {
    b.Field("Im_Mask", &UISkinUnlock::Im_Mask)
        .Field("Label_Dialog", &UISkinUnlock::Label_Dialog)
        .Field("Btn_Close", &UISkinUnlock::Btn_Close)
        .Field("Root_Bottom", &UISkinUnlock::Root_Bottom)
        .Field("Root_Effect", &UISkinUnlock::Root_Effect)
        .Field("m_Figure", &UISkinUnlock::m_Figure)
        .Method("ButtonEvent_VideoGet", &UISkinUnlock::ButtonEvent_VideoGet)
        .Method("ButtonEvent_NoThanks", &UISkinUnlock::ButtonEvent_NoThanks)
        .Method("Close", &UISkinUnlock::Close);
}

namespace {

// Null when no descendant has the name, so a caller has one pointer to test.
engine::Object* FindDescendant(engine::Object& parent, std::string_view name) {
    engine::Transform* found = parent.transform().FindDescendant(name);
    return found ? &found->gameObject() : nullptr;
}

constexpr const char* kButtonSound = "Common:button";
// The text that shows the offered skin's name, found by name below the window.
constexpr std::string_view kNameLabel = "Label_SkinName";
constexpr const char* kIdleAnimation = "idle";
constexpr const char* kActionAnimation = "wave";
// Second value of the get-item event, telling which kind of offer the skin came from. These are
// not the 1 and 2 that PopupKind sends with the popup event.
constexpr int kLevelSkinGot = 3;
constexpr int kProgressSkinGot = 4;
// First value of the item-popup event, in the order a player gets there: 0 from Open, 1 from a
// press on the video button, 2 once the video has been earned.
constexpr int kPopupOpened = 0;
constexpr int kPopupVideoPressed = 1;
constexpr int kPopupVideoWatched = 2;

void ButtonFeedback() {
    Common::PlaySoundEffect(kButtonSound);
    TUtility::Vibrate(1);
}

// Starts the window's own clip. The animation header cannot share a file with the render module's (both
// name a type engine::WrapMode), so the component, authored switched off with its clip playing
// automatically, is switched on: that plays its default clip.
void StartWindowAnimation(engine::Object& window) {
    for (const auto& component : window.components()) {
        if (component->GetType().name != "Animation") continue;
        // Switched off first, so that switching on is a change of state even if the component was
        // already enabled.
        component->SetEnabled(false);
        component->SetEnabled(true);
        return;
    }
}

// Without a language font the label keeps the font it has.
void UseLanguageFont(engine::Text& label) {
    if (auto font = LocalizationSetting::LocalizationFont(); font && label.font != font)
        label.font = std::move(font);
}

// The figure's "action": the wave played once; BackToIdle then returns it to the idle loop.
std::shared_ptr<skeleton::TrackEntry> PlayAction(skeleton::SkeletonAnimation& figure) {
    // Null when the figure has no animation state; ShowGain then starts no BackToIdle. The wave
    // goes on track 0, the same track BackToIdle checks.
    skeleton::AnimationState* state = figure.state();
    return state ? state->SetAnimation(0, kActionAnimation, false) : nullptr;
}

engine::Routine BackToIdle(engine::Ref<skeleton::SkeletonAnimation> figure,
                           std::shared_ptr<skeleton::TrackEntry> action) {
    // By reference: the parameters live in this routine's frame (see engine/core/Routine.h).
    co_await engine::WaitUntil([&figure, &action] { return !figure || action->IsComplete(); });
    skeleton::AnimationState* state = figure ? figure->state() : nullptr;
    // Another animation set meanwhile stays.
    if (state && state->GetCurrent(0) == action) state->SetAnimation(0, kIdleAnimation, true);
}

}  // namespace

void UISkinUnlock::SuperAwake() {
    if (!m_Figure) engine::Debug::LogError("UISkinUnlock '" + gameObject().name() + "' has no m_Figure");
    if (engine::Button* close = Btn_Close.get()) {
        // The handler keeps a Ref instead of a bare this, so a click that arrives after the window
        // is gone does nothing. Unlike ButtonEvent_NoThanks it closes after a gain too, which lets
        // the player cut the auto-close delay short.
        close->onClick.Connect([self = engine::Ref<UISkinUnlock>(this)] {
            if (!self) return;
            ButtonFeedback();
            self->Close();
        });
    }
}

void UISkinUnlock::Open(std::shared_ptr<SkinConfig> skin, bool isLevelSkin) {
    // skin_ stays null on this path, so a press on the video button during the closing stops at
    // the test in ButtonEvent_VideoGet.
    if (!skin) {
        engine::Debug::LogError("UISkinUnlock.Open: no skin to offer; the window closes");
        Close();
        return;
    }
    skin_ = std::move(skin);
    isLevelSkin_ = isLevelSkin;

    if (engine::Object* label = FindDescendant(gameObject(), kNameLabel)) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            UseLanguageFont(*text);
            // A skin without a name entry shows its key.
            text->text = skin_->Name ? skin_->Name->GetTranslation() : skin_->Key();
        }
    }

    // A level skin is offered over the level's scene, a progress skin over the white mask with the
    // window's opening clip; both show the figure wearing the offer.
    if (isLevelSkin_) {
        TypeLine(kLevelSkinTextKey);
    } else {
        if (engine::Graphic* mask = Im_Mask.get()) mask->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        StartWindowAnimation(gameObject());
    }
    DressFigure();
    KorvathHelper::Track(KorvathHelper::KRV_EVENT_ITEMPOPUP, {kPopupOpened, skin_->Key(), PopupKind()});
}

void UISkinUnlock::DressFigure() {
    skeleton::SkeletonAnimation* figure = m_Figure.get();
    SkinAutoAttach* attach = figure ? figure->GetComponent<SkinAutoAttach>() : nullptr;
    if (!attach) {
        engine::Debug::LogError("UISkinUnlock: the figure has no SkinAutoAttach to wear '" + skin_->Key() +
                                "'");
        return;
    }
    // The skin is set before the component is enabled, so the offer is already in place whichever
    // of the two does the dressing.
    attach->forceSetSkin = skin_;
    attach->SetEnabled(true);
    // Dresses at once when the attachment has started already; otherwise its Start does.
    attach->OnSkinChange();
}

void UISkinUnlock::TypeLine(const std::string& key) {
    // Two typing routines would append to the same label and mix their letters. This happens when
    // a video is earned while the level skin's line is still being typed.
    if (typing_.IsRunning()) StopCoroutine(typing_);
    typing_ = StartCoroutine(TypeText(LocalizationSetting::GetString(key)));
}

// The text is taken by value so that it lives in the routine's frame across the waits. It is added
// one whole code point at a time, so the label never holds part of a multi-byte character. A line
// of 40 code points has 39 waits of 0.05 s, about 1.95 s in all.
engine::Routine UISkinUnlock::TypeText(std::string text) {
    engine::Ref<engine::Text> label = Label_Dialog;
    if (engine::Text* l = label.get()) {
        UseLanguageFont(*l);
        l->text.clear();
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::Utf8::CodePointLength(text, i);
        // Looked up again on each round, since the label can be destroyed during a wait.
        if (engine::Text* l = label.get()) l->text.append(text, i, n);
        i += n;
        if (i < text.size()) co_await engine::WaitForSeconds(kTypeSeconds);
    }
}

void UISkinUnlock::ButtonEvent_VideoGet() {
    ButtonFeedback();
    if (!skin_ || gained_) return;
    const std::string key = skin_->Key();
    KorvathHelper::Track(KorvathHelper::KRV_EVENT_ITEMPOPUP, {kPopupVideoPressed, key, PopupKind()});
    const ERewardVideoType placement =
        isLevelSkin_ ? ERewardVideoType::LevelGetSkin : ERewardVideoType::ProgressGetSkin;
    // The answer may come after the window has changed, so the state is tested again here: an
    // unearned video, a window that is gone or closing, or a second reward changes nothing.
    AdsManager::ShowRewardAds(placement, nullptr, [self = engine::Ref<UISkinUnlock>(this)](bool earned) {
        if (!earned || !self || self->gained_ || self->closing()) return;
        self->ShowGain();
        const std::string got = self->skin_->Key();
        KorvathHelper::Track(KorvathHelper::KRV_EVENT_ITEMPOPUP,
                             {kPopupVideoWatched, got, self->PopupKind()});
        KorvathHelper::Track(KorvathHelper::KRV_EVENT_GETITEM,
                             {got, self->isLevelSkin_ ? kLevelSkinGot : kProgressSkinGot});
    });
}

void UISkinUnlock::ShowGain() {
    // Set before the rest, so both offer buttons and any further reward callback stop at their
    // gained_ tests.
    gained_ = true;
    if (engine::Object* bottom = Root_Bottom.get()) bottom->SetActive(false);
    const std::string key = skin_->Key();
    if (SkinManager* manager = SkinManager::Instance()) {
        manager->AddSkin(key);
        manager->SetUseSkin(key);
    } else {
        engine::Debug::LogError("UISkinUnlock: no skin collection to add '" + key + "' to");
    }
    if (skeleton::SkeletonAnimation* figure = m_Figure.get()) {
        if (auto action = PlayAction(*figure)) {
            // An earlier return to idle is stopped, leaving one routine that waits for the entry
            // just started. It gets that entry so it can tell its own wave from an animation set
            // later.
            if (action_.IsRunning()) StopCoroutine(action_);
            action_ = StartCoroutine(BackToIdle(m_Figure, std::move(action)));
        }
    }
    TypeLine(kGainTextKey);
    if (engine::Button* close = Btn_Close.get()) close->interactable = true;
    if (engine::Object* effect = Root_Effect.get()) effect->SetActive(true);
    autoClose_ = StartCoroutine(CloseLater());
}

// If the player closes the window during the wait, a second Close returns at once because closing_
// is already set.
engine::Routine UISkinUnlock::CloseLater() {
    co_await engine::WaitForSeconds(kAutoCloseSeconds);
    Close();
}

void UISkinUnlock::ButtonEvent_NoThanks() {
    ButtonFeedback();
    // After a gain there is nothing to give up, so no interstitial is asked for and closing is
    // left to the close button or the timer.
    if (gained_) return;
    if (GameData::ABGameType() == GameModeType::Mode_C) {
        AdsManager::ShowInterstitial(EInterstitialType::GameWinNewSkinGiveUp, nullptr, nullptr);
    }
    Close();
}

void UISkinUnlock::Close() {
    UIWindowBase::Close();
}

}  // namespace rv
