#include "ui/UISkinUnlock.h"

#include <string_view>

#include "ads/AdsManager.h"
#include "core/GameData.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/ScreenState.h"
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

engine::Object* FindDescendant(engine::Object& parent, std::string_view name) {
    engine::Transform* found = parent.transform().FindDescendant(name);
    return found ? &found->gameObject() : nullptr;
}

constexpr const char* kButtonSound = "Common:button";
// The text that shows the offered skin's name, found by name below the window.
constexpr std::string_view kNameLabel = "Label_SkinName";
constexpr const char* kIdleAnimation = "idle";
constexpr const char* kActionAnimation = "wave";
constexpr const char* kCameraName = "SkinUnlockFigureView";
constexpr int kLevelSkinGot = 3;
constexpr int kProgressSkinGot = 4;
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
        component->SetEnabled(false);
        component->SetEnabled(true);
        return;
    }
}

void UseLanguageFont(engine::Text& label) {
    if (auto font = LocalizationSetting::LocalizationFont(); font && label.font != font)
        label.font = std::move(font);
}

// The figure's "action": the wave played once; BackToIdle then returns it to the idle loop.
std::shared_ptr<skeleton::TrackEntry> PlayAction(skeleton::SkeletonAnimation& figure) {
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
    if (skeleton::SkeletonAnimation* figure = m_Figure.get()) {
        figure->sortingOrder = Depth() + 1;
        // The world cameras must not draw it too; Update and LateUpdate drive it instead.
        figure->SetEnabled(false);
    } else {
        engine::Debug::LogError("UISkinUnlock '" + gameObject().name() + "' has no m_Figure");
    }
    if (engine::Button* close = Btn_Close.get()) {
        close->onClick.Connect([self = engine::Ref<UISkinUnlock>(this)] {
            if (!self) return;
            ButtonFeedback();
            self->Close();
        });
    }
    SyncFigureOverlay();
}

void UISkinUnlock::SuperDestroy() {
    DropFigureOverlay();
    if (engine::Camera* camera = figureCamera_.get()) gameObject().world().Destroy(&camera->gameObject());
    figureCamera_.reset();
}

void UISkinUnlock::Open(std::shared_ptr<SkinConfig> skin, bool isLevelSkin) {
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
            text->text = skin_->Name ? skin_->Name->GetTranslation() : skin_->Key();
        }
    }

    skeleton::SkeletonAnimation* figure = m_Figure.get();
    if (isLevelSkin_) {
        TypeLine(kLevelSkinTextKey);
        if (figure) {
            if (engine::Transform* holder = figure->transform().parent())
                holder->gameObject().SetActive(false);
        }
    } else {
        if (engine::Graphic* mask = Im_Mask.get()) mask->color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        StartWindowAnimation(gameObject());
        SkinAutoAttach* attach = figure ? figure->GetComponent<SkinAutoAttach>() : nullptr;
        if (attach) {
            attach->forceSetSkin = skin_;
            attach->SetEnabled(true);
            // Dresses at once when the attachment has started already; otherwise its Start does.
            attach->OnSkinChange();
        } else {
            engine::Debug::LogError("UISkinUnlock: the figure has no SkinAutoAttach to wear '" +
                                    skin_->Key() + "'");
        }
    }
    KorvathHelper::Track(KorvathHelper::KRV_EVENT_ITEMPOPUP, {kPopupOpened, skin_->Key(), PopupKind()});
}

void UISkinUnlock::TypeLine(const std::string& key) {
    if (typing_.IsRunning()) StopCoroutine(typing_);
    typing_ = StartCoroutine(TypeText(LocalizationSetting::GetString(key)));
}

engine::Routine UISkinUnlock::TypeText(std::string text) {
    engine::Ref<engine::Text> label = Label_Dialog;
    if (engine::Text* l = label.get()) {
        UseLanguageFont(*l);
        l->text.clear();
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = engine::Utf8::CodePointLength(text, i);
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
            if (action_.IsRunning()) StopCoroutine(action_);
            action_ = StartCoroutine(BackToIdle(m_Figure, std::move(action)));
        }
    }
    TypeLine(kGainTextKey);
    if (engine::Button* close = Btn_Close.get()) close->interactable = true;
    if (engine::Object* effect = Root_Effect.get()) effect->SetActive(true);
    autoClose_ = StartCoroutine(CloseLater());
}

engine::Routine UISkinUnlock::CloseLater() {
    co_await engine::WaitForSeconds(kAutoCloseSeconds);
    Close();
}

void UISkinUnlock::ButtonEvent_NoThanks() {
    ButtonFeedback();
    if (gained_) return;
    if (GameData::ABGameType() == GameModeType::Mode_C) {
        AdsManager::ShowInterstitial(EInterstitialType::GameWinNewSkinGiveUp, nullptr, nullptr);
    }
    Close();
}

void UISkinUnlock::Close() {
    UIWindowBase::Close();
}

void UISkinUnlock::Update() {
    skeleton::SkeletonAnimation* figure = m_Figure.get();
    if (figure && !figure->enabled() && figure->gameObject().activeInHierarchy()) figure->Update();
}

void UISkinUnlock::LateUpdate() {
    skeleton::SkeletonAnimation* figure = m_Figure.get();
    if (figure && !figure->enabled() && figure->gameObject().activeInHierarchy()) figure->LateUpdate();
    SyncFigureOverlay();
}

void UISkinUnlock::SyncFigureOverlay() {
    skeleton::SkeletonAnimation* figure = m_Figure.get();
    engine::RenderModule* module =
        figure ? gameObject().world().engine().FindModule<engine::RenderModule>() : nullptr;
    if (!module) {
        DropFigureOverlay();
        return;
    }
    const int order = figure->sortingOrder;
    if (overlayId_ && overlayModule_ == module && overlayOrder_ == order) return;
    DropFigureOverlay();
    overlayModule_ = module;
    overlayOrder_ = order;
    std::weak_ptr<const char> alive = lifeToken();
    overlayId_ = module->AddOverlay(order, [this, alive](engine::DrawContext& context) {
        if (!alive.expired()) DrawFigure(context);
    });
}

void UISkinUnlock::DropFigureOverlay() {
    if (overlayModule_ && overlayId_) overlayModule_->RemoveOverlay(overlayId_);
    overlayModule_ = nullptr;
    overlayId_ = 0;
}

void UISkinUnlock::DrawFigure(engine::DrawContext& context) {
    skeleton::SkeletonAnimation* figure = m_Figure.get();
    if (!figure || !figure->valid() || !figure->gameObject().activeInHierarchy()) return;
    if (engine::CanvasGroup::At(figure->transform()).alpha <= 0.0f) return;
    const engine::ScreenState& screen = gameObject().world().engine().screen();
    const engine::Canvas* canvas = m_Canvas.get();
    engine::Camera* camera = canvas ? canvas->camera() : nullptr;
    if (!camera) camera = FigureCamera(screen.width, screen.height);
    const engine::CameraView view(*camera, screen.width, screen.height);
    figure->Render(context, view);
}

// An overlay canvas puts its objects at screen pixels: an orthographic view of the screen maps them
// back onto it. The camera stays switched off so that the render module never draws through it.
engine::Camera* UISkinUnlock::FigureCamera(int width, int height) {
    engine::Camera* camera = figureCamera_.get();
    if (!camera) {
        engine::Object* obj = gameObject().world().CreateObject(kCameraName);
        obj->SetActive(false);
        gameObject().world().DontDestroyOnLoad(obj);
        camera = obj->AddComponent<engine::Camera>();
        camera->SetEnabled(false);
        camera->orthographic = true;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 2000.0f;
        figureCamera_ = camera;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    camera->orthographicSize = h * 0.5f;
    camera->transform().SetPosition({w * 0.5f, h * 0.5f, -1000.0f});
    return camera;
}

}  // namespace rv
