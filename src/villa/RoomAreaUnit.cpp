/*
 * Runs one villa area in the scene: its lock, the label telling which level unlocks it, its
 * visitors and its opening. Start sets the lock once and clones the label from a template in the
 * scene canvas, and LateUpdate then keeps that label below the lock as the camera moves. Stored
 * visitors are seated from Start and later ones through AddVisitor, each with the furniture unit
 * of the same position. Open hides the lock, after the animation if there is one, and then hands
 * control back through its callback.
 */
#include "villa/RoomAreaUnit.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "level/LevelConfig.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"
#include "villa/RoomAreaConfig.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomItemUnit.h"
#include "villa/RoomSceneManager.h"

namespace rv {

RV_REGISTER_TYPE(RoomAreaUnit)

void RoomAreaUnit::Describe(engine::TypeBuilder<RoomAreaUnit>& b) {
    b.Field("Config", &RoomAreaUnit::Config)
        .Required()
        .Field("LockRoot", &RoomAreaUnit::LockRoot)
        .Field("ItemUnit", &RoomAreaUnit::ItemUnit)
        .Field("VisitorRoot", &RoomAreaUnit::VisitorRoot);
}

std::string RoomAreaUnit::Key() const {
    return Config ? Config->Key() : std::string();
}

// Inactive children are searched too, because WriteLabelText looks for the text before the cloned
// label is switched on.
engine::Text* RoomAreaUnit::UnlockLabel() const {
    engine::Object* label = label_.get();
    return label ? label->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void RoomAreaUnit::Start() {
    if (engine::Object* lock = LockRoot.get()) {
        const bool locked = Config && Config->IsLocked();
        // The area named by UnlockAreaKey may already count as unlocked, yet its lock has to stand
        // until Open takes it away. The emptiness test is needed because an area without a config
        // also has an empty key and would match.
        lock->SetActive(
            locked || (!RoomSceneManager::UnlockAreaKey.empty() && Key() == RoomSceneManager::UnlockAreaKey));
        if (locked) MakeUnlockLabel();
    }
    if (Config && Config->IsVisitorRoom && RoomDataManager::Instance()) {
        // The stored order decides the seats: the first key returned takes VisitorRoot[0].
        for (const std::string& visitor : RoomDataManager::Instance()->GetRoomVisitor(Key()))
            AddVisitor(visitor);
    }
}

void RoomAreaUnit::MakeUnlockLabel() {
    RoomSceneManager* scene = RoomSceneManager::Instance();
    engine::Canvas* canvas = scene ? scene->SceneCanvas.get() : nullptr;
    const engine::Transform* found = canvas ? canvas->transform().FindDescendant(kLabelTemplate) : nullptr;
    if (!found) {
        engine::Debug::LogWarning("RoomAreaUnit '" + Key() + "': no label template '" + kLabelTemplate +
                                  "' in the scene canvas");
        return;
    }
    engine::Object* label = engine::Prefab::Instantiate(found->gameObject(), &canvas->transform());
    if (!label) return;
    label->SetName(std::string(kLabelTemplate) + "_" + Key());
    label_ = label;
    WriteLabelText();
    label->SetActive(true);
    // Resetting the cached point lets the LateUpdate call below place the label at once instead of
    // leaving it where the template stands.
    labelScreen_ = {-1.0f, -1.0f};
    LateUpdate();
}

void RoomAreaUnit::WriteLabelText() {
    engine::Text* text = UnlockLabel();
    if (!text || !Config || !Config->UnlockLevel) return;
    labelChinese_ = SettingAsset::IsChineseLanguage();
    // Index counts from 0 and the label from 1, so Index 9 is written as 10.
    text->text = LocalizationSetting::GetStringFormat(kLabelKey, Config->UnlockLevel->Index + 1);
    if (auto font = LocalizationSetting::LocalizationFont()) text->font = font;
}

void RoomAreaUnit::LateUpdate() {
    engine::Object* label = label_.get();
    if (!label) return;
    if (labelChinese_ != SettingAsset::IsChineseLanguage()) WriteLabelText();
    const engine::Object* lock = LockRoot.get();
    const engine::Camera* cam = engine::Camera::main();
    RoomSceneManager* scene = RoomSceneManager::Instance();
    engine::Canvas* canvas = scene ? scene->SceneCanvas.get() : nullptr;
    if (!lock || !cam || !canvas) return;
    const engine::Vector3 screen3 = cam->WorldToScreenPoint(lock->transform().position());
    const engine::Vector2 screen{screen3.x, screen3.y};
    // The conversion runs only when the lock's screen point has moved. If it gives nothing,
    // labelLocal_ keeps its last value.
    if (screen.x != labelScreen_.x || screen.y != labelScreen_.y) {
        labelScreen_ = screen;
        if (auto local = canvas->ScreenToLocal(canvas->transform(), screen)) labelLocal_ = *local;
    }
    if (auto* rect = label->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({labelLocal_.x, labelLocal_.y - kLabelBelow});
    }
}

void RoomAreaUnit::AddVisitor(const std::string& key) {
    const std::size_t seated = visitors_.size();
    // The number seated is also the position of the next seat, so a failure further down leaves
    // that seat to the next visitor.
    if (seated >= static_cast<std::size_t>(RoomDataManager::kRoomVisitorCapacity)) return;
    engine::Transform* seat = seated < VisitorRoot.size() ? VisitorRoot[seated].get() : nullptr;
    if (!seat) {
        engine::Debug::LogWarning("RoomAreaUnit '" + Key() + "': no seat " + std::to_string(seated) +
                                  " for visitor '" + key + "'");
        return;
    }
    const auto prefab = engine::Prefab::Load(gameObject().world().engine().assets(), kVisitorFolder + key);
    engine::Object* visitor = prefab ? engine::Prefab::Instantiate(*prefab, seat) : nullptr;
    if (!visitor) {
        engine::Debug::LogWarning("RoomAreaUnit '" + Key() + "': no visitor '" + kVisitorFolder + key + "'");
        return;
    }
    visitor->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    visitors_.push_back(visitor);
    // With a third visitor just added the position is 2, so ItemUnit[2] appears, without effect or
    // sound. RoomItemUnit::Init keeps furniture of the Visitor type hidden, so this step is what
    // brings it in.
    const std::size_t furniture = visitors_.size() - 1;
    if (furniture < ItemUnit.size()) {
        if (RoomItemUnit* unit = ItemUnit[furniture].get()) unit->Show(false);
    }
}

void RoomAreaUnit::Open(std::function<void()> onOver) {
    onOpen_ = std::move(onOver);
    engine::Object* lock = LockRoot.get();
    if (lock) lock->SetActive(true);
    engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (animator) {
        animator->SetEnabled(true);
        StartCoroutine(OpenRoutine());
        return;
    }
    if (lock) lock->SetActive(false);
    if (auto done = std::move(onOpen_)) done();
    onOpen_ = nullptr;
}

engine::Routine RoomAreaUnit::OpenRoutine() {
    // The wait is fixed and not read from the animator, so kOpenSeconds has to follow a change in
    // the animation's length.
    co_await engine::WaitForSeconds(kOpenSeconds);
    if (engine::Object* lock = LockRoot.get()) lock->SetActive(false);
    if (label_) label_->SetActive(false);
    // The member is emptied before the call, so a callback that calls Open again can store a new
    // one.
    std::function<void()> done = std::move(onOpen_);
    onOpen_ = nullptr;
    if (done) done();
}

}  // namespace rv
