/*
 * Runs two independent tutorial steps from Update, each finished for good by a flag in
 * PlayerPrefs. The start step is driven by `mask_`: without a mask it looks for a reason to show
 * one, with a mask it follows the button until a press, a tap on the cover or the button's
 * disappearance ends it. The tap step gathers the screen positions of the active click mechanics
 * each frame, waits, and then moves a hand between them. A prefab that cannot be used ends its
 * step rather than being tried again every frame.
 */
#include "ui/GuideTutorial.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Affine2D.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "engine/view/Camera.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "modes/GModeClickSelect.h"
#include "ui/GuideMask.h"
#include "ui/UIManager.h"

namespace rv {

RV_REGISTER_TYPE(GuideTutorial)

void GuideTutorial::Describe(engine::TypeBuilder<GuideTutorial>& b) {
    b.Field("m_IdleSeconds", &GuideTutorial::m_IdleSeconds).Field("m_HandHopSeconds", &GuideTutorial::m_HandHopSeconds);
}

namespace {

constexpr const char* kTargetName = "GuideTarget";
constexpr const char* kTipName = "Root_Tip";
constexpr float kTipGap = 70.0f;
// Added to the menu's depth to get the mask's sorting order: a menu at depth 100 puts the mask at
// 105.
constexpr int kMaskAboveWindow = 5;

// A key that was never written reads as 0, so the step counts as not done.
bool Done(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void MarkDone(const char* key) {
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
}

// Returns null, with an error logged, when there is no running engine, the prefab does not load or
// it cannot be instantiated. Callers must handle null.
engine::Object* Instantiate(const char* assetName, engine::Transform* parent) {
    engine::Engine* e = engine::Engine::Current();
    const auto prefab = e ? engine::Prefab::Load(e->assets(), assetName) : nullptr;
    engine::Object* object = prefab ? engine::Prefab::Instantiate(*prefab, parent) : nullptr;
    if (!object) engine::Debug::LogError(std::string("GuideTutorial: '") + assetName + "' could not be created");
    return object;
}

// A screen point in the local space of `t` (its pivot the origin).
std::optional<engine::Vector2> ToLocal(engine::Transform& t, engine::Vector2 screen) {
    engine::Canvas* canvas = engine::Canvas::Of(t);
    return canvas ? canvas->ScreenToLocal(t, screen) : std::nullopt;
}

// True only in the frame a press begins; a button or finger held down from earlier does not count.
bool PressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    }
    return false;
}

}  // namespace

GuideMask* GuideTutorial::mask() const {
    const engine::Object* object = mask_.get();
    return object ? object->GetComponent<GuideMask>() : nullptr;
}

void GuideTutorial::Update() {
    UpdateStartStep();
    UpdateTapStep();
}

void GuideTutorial::UpdateStartStep() {
    if (mask_) {
        // The button went away without being pressed, so neither the stored flag nor
        // `startDismissed_` is set and the mask can return when the button is active again.
        if (!startButton_ || !startButton_->gameObject().activeInHierarchy()) {
            gameObject().world().Destroy(mask_.get());
            mask_ = nullptr;
            return;
        }
        FollowStartButton();
        return;
    }
    if (startDismissed_ || Done(kStartGameKey)) return;
    if (gameObject().world().engine().scenes().activeSceneName() != kVillaScene) return;
    UIManager* manager = UIManager::Instance();
    UIWindowBase* menu = manager ? manager->GetOpenWindow(EUIName::MainMenu) : nullptr;
    // A menu on its way out is skipped, or the mask would be attached to a window about to go.
    if (!menu || menu->closing()) return;
    engine::Transform* found = menu->transform().FindDescendant(kStartButtonName);
    auto* button = found ? found->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!button || !found->gameObject().activeInHierarchy()) return;
    ShowStartMask(menu->gameObject(), *button);
}

void GuideTutorial::ShowStartMask(engine::Object& menu, engine::RectTransform& button) {
    engine::Object* object = Instantiate(kMaskAssetName, &menu.transform());
    if (!object) {
        startDismissed_ = true;
        return;
    }
    GuideMask* guide = object->GetComponent<GuideMask>();
    // A child of the mask stands in for the button as the hole's target. The intro resizes its
    // target, starting at many times the final size, which would distort the real button.
    engine::Transform* target = object->transform().FindDescendant(kTargetName);
    auto* proxy = target ? target->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!guide || !proxy) {
        engine::Debug::LogError(std::string("GuideTutorial: '") + kMaskAssetName + "' needs a GuideMask and a " +
                                kTargetName);
        gameObject().world().Destroy(object);
        startDismissed_ = true;
        return;
    }
    // These references must be set before FollowStartButton, which returns early without the mask
    // or the button.
    mask_ = object;
    menu_ = menu.GetComponent<UIWindowBase>();
    startButton_ = &button;
    FollowStartButton();
    guide->SetTarget(proxy);
    // Passing false for `blockClick` lets taps through to the button once the intro is over. The
    // margin of 24 adds 12 on each side.
    guide->SetLerpSize(button.rect().size(), kHoleMargin, false);

    // The callbacks hold a Ref and test it, since the button can outlive this component.
    const engine::Ref<GuideTutorial> self(this);
    if (auto* press = button.gameObject().GetComponent<engine::Button>()) {
        // This connection is not removed when the mask is put away, so a later press on the same
        // button still stores the step as done.
        press->onClick.Connect([self] {
            if (self) self->EndStartStep(true);
        });
    }
    if (auto* trigger = object->GetComponent<engine::EventTrigger>()) {
        trigger->onTrigger.Connect([self](engine::EventTriggerType type, engine::BaseEventData&) {
            if (self && type == engine::EventTriggerType::PointerClick) self->EndStartStep(false);
        });
    }
}

// Runs once before the intro and then every frame while the mask shows, so the hole, the tip and
// the sorting order keep up with a menu that moves or changes depth.
void GuideTutorial::FollowStartButton() {
    engine::Object* object = mask_.get();
    engine::RectTransform* button = startButton_.get();
    GuideMask* guide = mask();
    if (!object || !button || !guide) return;
    // Above the menu wherever the window manager puts it: its depth can change after it opened.
    if (auto* own = object->GetComponent<engine::Canvas>()) {
        own->overrideSorting = true;
        own->sortingOrder = (menu_ ? menu_->Depth() : 0) + kMaskAboveWindow;
    }
    engine::Canvas* canvas = engine::Canvas::Of(button->transform());
    if (!canvas) return;
    // The button's rectangle is read just below, so its layout has to be current first.
    canvas->UpdateLayout();
    const engine::Rect screen = engine::UiGeometry::Bounds(canvas->LocalToScreen(button->transform()), button->rect());
    const auto centre = ToLocal(object->transform(), screen.center());
    if (!centre) return;
    if (engine::Transform* target = object->transform().FindDescendant(kTargetName)) {
        if (auto* proxy = target->gameObject().GetComponent<engine::RectTransform>()) proxy->SetAnchoredPosition(*centre);
    }
    if (engine::Transform* tip = object->transform().FindDescendant(kTipName)) {
        auto* rect = tip->gameObject().GetComponent<engine::RectTransform>();
        const engine::Rect area = object->GetComponent<engine::RectTransform>()->rect();
        if (rect) {
            // Under the button, clear of the menu's row of round buttons and their names above it;
            // above it where the screen ends first.
            const float offset = button->rect().height / 2.0f + kTipGap;
            // Example with a button 100 high and a tip 80 high: the offset is 50 + 70 = 120. With
            // the area's lower edge at -540, a centre at -300 needs room down to -500, so the tip
            // goes below, at -420. A centre at -400 would need -600, so it goes above, at -280.
            const bool roomBelow = centre->y - offset - rect->rect().height > area.yMin();
            rect->SetAnchoredPosition({centre->x, centre->y + (roomBelow ? -offset : offset)});
        }
        // Ties the tip's fade to the cover's: at a cover alpha of 0.35 out of 0.7 the tip is half
        // opaque.
        if (auto* group = tip->gameObject().GetComponent<engine::CanvasGroup>())
            group->alpha = std::clamp(guide->color.a / GuideMask::kCoverAlpha, 0.0f, 1.0f);
    }
}

// `stored` true ends the step for all later runs, false only for the life of this component. It
// can be called with no mask showing; it then only records the result.
void GuideTutorial::EndStartStep(bool stored) {
    if (stored) {
        MarkDone(kStartGameKey);
    } else {
        startDismissed_ = true;
    }
    if (engine::Object* object = mask_.get()) gameObject().world().Destroy(object);
    mask_ = nullptr;
    startButton_ = nullptr;
    menu_ = nullptr;
}

void GuideTutorial::UpdateTapStep() {
    const auto& level = GameManager::CurrentLevel;
    const std::string& scene = gameObject().world().engine().scenes().activeSceneName();
    // Outside the first level, or once the step is done, the hand is removed and the wait
    // forgotten, so coming back starts a full wait again.
    if (Done(kFirstTapKey) || !level || level->Index != 0 || scene == kVillaScene) {
        HideHand();
        tapWaiting_ = false;
        return;
    }
    const double now = engine::Time::unscaledTime();
    std::vector<engine::Vector2> targets;
    const engine::Camera* camera = engine::Camera::main();
    for (engine::Object* object : gameObject().world().AllObjects(false)) {
        auto* mode = object->GetComponent<GModeClickSelect>();
        // Without a main camera no target is collected, which is then treated like having no
        // mechanic to tap.
        if (!mode || !mode->isActiveAndEnabled() || !camera) continue;
        const engine::Vector3 p = camera->WorldToScreenPoint(object->transform().position());
        targets.push_back({p.x, p.y});
    }
    const bool pressed = PressedThisFrame();
    // Checked before the press, so a press while nothing can be tapped does not use up the step.
    if (targets.empty()) {
        tapWaiting_ = false;
        HideHand();
        return;
    }
    // A press anywhere on the screen counts, not just one on a target.
    if (pressed) {
        MarkDone(kFirstTapKey);
        HideHand();
        return;
    }
    // The wait starts in the first frame that has a target: with 4 idle seconds, targets appearing
    // at 10.0 bring the hand at 14.0. No press needs to restart it, because a press ends the step.
    if (!tapWaiting_) {
        tapWaiting_ = true;
        idleSince_ = now;
    }
    if (now - idleSince_ >= m_IdleSeconds) ShowHand(targets);
}

// `targets` must not be empty, as its size is the divisor when the index is wrapped; UpdateTapStep
// returns earlier in that case.
void GuideTutorial::ShowHand(const std::vector<engine::Vector2>& targets) {
    const double now = engine::Time::unscaledTime();
    if (!hand_) {
        UIManager* manager = UIManager::Instance();
        // Falls back to this object's own transform when the UI manager or its root is not there.
        engine::Transform* parent = manager && manager->m_RootOther ? &manager->m_RootOther->transform() : &transform();
        engine::Object* hand = Instantiate(kHandAssetName, parent);
        if (!hand) {
            MarkDone(kFirstTapKey);  // nothing to show; do not try every frame
            return;
        }
        hand_ = hand;
        handShownAt_ = now;
    }
    // The lower limit keeps a zero or negative setting from dividing by zero or running backwards.
    const double hop = std::max(0.1, static_cast<double>(m_HandHopSeconds));
    // With hops of 2 seconds and three targets, 7 seconds after the hand appeared gives floor(3.5)
    // = 3, and 3 % 3 = 0: the first target again.
    const auto index = static_cast<std::size_t>(std::floor((now - handShownAt_) / hop)) % targets.size();
    engine::Object* hand = hand_.get();
    auto* rect = hand->GetComponent<engine::RectTransform>();
    engine::Transform* parent = hand->transform().parent();
    if (!rect || !parent) return;
    // Targets are screen points, so each is converted into the space of the hand's parent. If that
    // fails, the hand stays where it was.
    if (const auto local = ToLocal(*parent, targets[index])) rect->SetAnchoredPosition(*local);
}

void GuideTutorial::HideHand() {
    if (engine::Object* hand = hand_.get()) gameObject().world().Destroy(hand);
    hand_ = nullptr;
}

}  // namespace rv
