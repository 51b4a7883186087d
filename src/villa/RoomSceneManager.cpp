/*
 * Directs the villa scene: which view is on, where the camera goes and which window opens over it.
 * The requested mode is static, so it can be set before the scene loads; SuperAwake collects the
 * areas and units and applies the mode through ChangeOpenMode, which places the camera and ends in
 * OpenModeWindow. On the first visit a tour takes the place of that last part. IsMove marks a
 * running glide or tour and holds off dragging, while the idle sweep is a separate coroutine
 * controlled by CameraMainMotion.
 */
#include "villa/RoomSceneManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/GameData.h"
#include "core/SceneSingleton.h"
#include "engine/anim/AnimationCurveCodec.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "level/LevelConfig.h"
#include "ui/UIManager.h"
#include "villa/RoomAreaConfig.h"
#include "villa/RoomAreaUnit.h"
#include "villa/RoomItemConfig.h"
#include "villa/RoomItemUnit.h"

namespace rv {

RV_REGISTER_TYPE(RoomSceneManager)

RoomSceneManager::EOpenMode RoomSceneManager::CurrentOpenMode = RoomSceneManager::EOpenMode::None;
std::shared_ptr<LevelConfig> RoomSceneManager::NextLevelConfig;
std::string RoomSceneManager::UnlockAreaKey;

namespace {

// The factor is not limited here, so callers have to keep t between 0 and 1.
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    return a + (b - a) * t;
}

// Depth is left out, so a camera counts as arrived even when its z still differs from the
// target's.
float Distance2D(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The switch has no default case, so a compiler can warn when a mode is added without a window.
EUIName WindowOf(RoomSceneManager::EOpenMode mode) {
    switch (mode) {
        case RoomSceneManager::EOpenMode::Normal:
            return EUIName::Room;
        case RoomSceneManager::EOpenMode::Money:
            return EUIName::RoomMoney;
        case RoomSceneManager::EOpenMode::Visitor:
            return EUIName::RoomVisitor;
        case RoomSceneManager::EOpenMode::None:
            break;
    }
    return EUIName::MainMenu;
}

}  // namespace

void RoomSceneManager::Describe(engine::TypeBuilder<RoomSceneManager>& b) {
    b.Field("MoveSpeed", &RoomSceneManager::MoveSpeed)
        .Field("SizeDuration", &RoomSceneManager::SizeDuration)
        .Field("IsDrag", &RoomSceneManager::IsDrag)
        .Field("CameraPoints", &RoomSceneManager::CameraPoints)
        .Field("CameraPrePoint", &RoomSceneManager::CameraPrePoint)
        .Field("SkinCamera", &RoomSceneManager::SkinCamera)
        .Field("RootMoney", &RoomSceneManager::RootMoney)
        .Field("RootFirstShow", &RoomSceneManager::RootFirstShow)
        .Field("MainMotionCurve", &RoomSceneManager::MainMotionCurve)
        .Field("MainMotionSpeed", &RoomSceneManager::MainMotionSpeed)
        .Field("SceneCanvas", &RoomSceneManager::SceneCanvas)
        .Field("MainMotionDir", &RoomSceneManager::MainMotionDir);
    // Registered by name so that scene content can call them. When RootFirstShow exists,
    // CheckFirstShow only switches it on, and the tour and its end have to be called from outside
    // this class.
    b.Method("FirstShowCameraMotion", &RoomSceneManager::FirstShowCameraMotion);
    b.Method("FinishFirstShow", &RoomSceneManager::FinishFirstShow);
}

RoomSceneManager* RoomSceneManager::Instance() {
    return SceneSingleton<RoomSceneManager>::Get();
}

void RoomSceneManager::SetSceneOpenState(EOpenMode mode, std::shared_ptr<LevelConfig> nextConfig,
                                         std::string unlockAreaKey) {
    // The three values are stored before the return to the main scene is requested, because the
    // controller's SuperAwake reads the mode there and the areas read the key in Start.
    CurrentOpenMode = mode;
    NextLevelConfig = std::move(nextConfig);
    UnlockAreaKey = std::move(unlockAreaKey);
    UIManager* manager = UIManager::Instance();
    if (!manager) {
        engine::Debug::LogError(
            "RoomSceneManager.SetSceneOpenState: no window manager to return to the main scene");
        return;
    }
    manager->CloseAllWindow();
    manager->ReturnMainMenu({});
}

std::string_view RoomSceneManager::ModeName(EOpenMode mode) {
    switch (mode) {
        case EOpenMode::None:
            return "None";
        case EOpenMode::Normal:
            return "Normal";
        case EOpenMode::Money:
            return "Money";
        case EOpenMode::Visitor:
            return "Visitor";
    }
    return "None";
}

bool RoomSceneManager::VillaOpen() {
    return GameData::GetLevelIndex() >= kOpenLevelIndex;
}

bool RoomSceneManager::IsFirstShowOver() {
    return engine::PlayerPrefs::GetInt(kFirstShowKey, 0) == 1;
}

void RoomSceneManager::ResetOpenState() {
    CurrentOpenMode = EOpenMode::None;
    NextLevelConfig.reset();
    UnlockAreaKey.clear();
}

void RoomSceneManager::WatchSceneUnload() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // The villa's objects are gone when the unload is raised, so the watch outlives the controller and
    // ends itself at the first unload.
    auto id = std::make_shared<std::uint64_t>(0);
    // The connection's id is known only once Connect has returned, while the handler needs it to
    // disconnect itself. Both therefore share one slot, filled after the connection is made.
    engine::SceneManager* scenes = &e->scenes();
    *id = scenes->sceneUnloaded.Connect([scenes, id](const std::string&) {
        scenes->sceneUnloaded.Disconnect(*id);
        ResetOpenState();
    });
}

void RoomSceneManager::SuperAwake() {
    PBase::SuperAwake();
    SceneSingleton<RoomSceneManager>::Set(*this);
    WatchSceneUnload();
    if (engine::Object* money = RootMoney.get()) money->SetActive(false);
    IsMove = false;

    List_Area.clear();
    List_Units.clear();
    // Inactive areas are included, so one that starts switched off can still be found by key.
    for (RoomAreaUnit* area : gameObject().GetComponentsInChildren<RoomAreaUnit>(true)) {
        List_Area.push_back(area);
        for (const auto& unit : area->ItemUnit) {
            if (RoomItemUnit* u = unit.get()) List_Units.push_back(u);
        }
    }
    // Units with an equal Index keep the order of their areas, because the sort is stable.
    std::stable_sort(List_Units.begin(), List_Units.end(),
                     [](const RoomItemUnit* a, const RoomItemUnit* b) { return a->Index() < b->Index(); });
    // Init reads ownership from RoomDataManager and leaves the object as it was if there is no
    // instance yet.
    for (RoomItemUnit* unit : List_Units) unit->Init();

    // The mode is applied to itself, so the test for leaving None does not fire and no sweep is
    // stopped. Without the lerp the scene begins with the camera already in place.
    ChangeOpenMode(CurrentOpenMode, false);

    // Has to follow ChangeOpenMode, whose camera size and position it replaces with the still
    // view. CameraMainMotion does nothing below the opening level, so no sweep moves the camera
    // away afterwards.
    if (!VillaOpen()) {
        if (engine::Camera* cam = engine::Camera::main()) {
            cam->orthographicSize = CAMERA_SIZE_PRE;
            const engine::Transform* pre = CameraPrePoint.get();
            if (pre) {
                cam->transform().SetPosition({pre->position().x, pre->position().y, CAMERA_DEPTH_Z});
            } else {
                engine::Debug::LogWarning(
                    "RoomSceneManager: no CameraPrePoint; the still view stays where it is");
            }
        }
    }
}

void RoomSceneManager::SuperDestroy() {
    PBase::SuperDestroy();
    SceneSingleton<RoomSceneManager>::Clear(*this);
}

RoomAreaUnit* RoomSceneManager::FindArea(std::string_view key) const {
    for (RoomAreaUnit* area : List_Area) {
        if (area && area->Key() == key) return area;
    }
    return nullptr;
}

bool RoomSceneManager::IsMainMotionRunning() const {
    return Co_MainMotion.IsRunning();
}

void RoomSceneManager::ChangeOpenMode(EOpenMode mode, bool lerpTo) {
    // Compares with the old mode, so it has to run before the assignment below. A sweep left
    // running would write the camera's x while the glide to the new view does the same.
    if (mode != EOpenMode::None && CurrentOpenMode == EOpenMode::None) CameraMainMotion(false);
    CurrentOpenMode = mode;
    engine::Trace::Event("camera", {{"mode", ModeName(mode)}});

    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 here = cam ? cam->transform().position() : engine::Vector3{};
    // The current x is kept, so changing between the None, Normal and Visitor views moves the
    // camera up or down without losing the player's place.
    engine::Vector3 target{here.x, POS_Y_ROOM, CAMERA_DEPTH_Z};
    float size = CAMERA_SIZE_DEFAULT;
    switch (mode) {
        case EOpenMode::None:
            target.y = POS_Y_MAIN;
            break;
        case EOpenMode::Normal:
        case EOpenMode::Visitor:
            break;
        case EOpenMode::Money: {
            size = CAMERA_SIZE_MONEY;
            engine::Object* money = RootMoney.get();
            if (money) money->SetActive(true);
            const engine::Transform* point = money ? money->transform().Find(kMoneyCameraPoint) : nullptr;
            if (point) {
                target = point->position();
            } else {
                engine::Debug::LogWarning(
                    "RoomSceneManager: RootMoney has no child 'CameraPoint'; the camera stays");
                // Only the position stays; the size still changes to CAMERA_SIZE_MONEY.
                target = here;
            }
            break;
        }
    }

    // Reads CurrentOpenMode, so the mode must be set by now. When the tour takes over, neither the
    // camera move nor the window below happens, and FinishFirstShow opens the window later.
    if (CheckFirstShow()) return;
    if (!cam) {
        engine::Debug::LogWarning("RoomSceneManager.ChangeOpenMode: no main camera to move");
        if (mode == EOpenMode::None) CameraMainMotion(true);
        OpenModeWindow();
        return;
    }
    if (lerpTo) {
        // Position and size change side by side in two coroutines. The window waits for the
        // position alone, so with a long SizeDuration it can open while the size is still
        // changing.
        StartCoroutine(MoveAndOpen(target, mode == EOpenMode::None));
        StartCoroutine(LerpSize(size, std::nullopt));
        return;
    }
    cam->orthographicSize = size;
    cam->transform().SetPosition(target);
    if (mode == EOpenMode::None) CameraMainMotion(true);
    OpenModeWindow();
}

engine::Routine RoomSceneManager::MoveAndOpen(engine::Vector3 target, bool startSweep) {
    co_await Glide(target, 0.0f, MoveSpeed);
    // The sweep starts after the glide because both write the camera's position. OpenModeWindow
    // reads the mode on arrival, so a change made during the glide decides which window opens.
    if (startSweep) CameraMainMotion(true);
    OpenModeWindow();
}

bool RoomSceneManager::CheckFirstShow() {
    if (CurrentOpenMode == EOpenMode::None || IsFirstShowOver() || !VillaOpen()) return false;
    // The flag is stored when the tour starts, not when it ends, so a tour that is broken off is
    // not shown again.
    engine::PlayerPrefs::SetInt(kFirstShowKey, 1);
    if (engine::Object* show = RootFirstShow.get()) {
        show->SetActive(true);
    } else {
        // Without its set piece nothing would ever end the show: the tour runs and ends here.
        engine::Debug::LogWarning("RoomSceneManager: no RootFirstShow; the tour runs on its own");
        StartCoroutine(FirstShowRoutine(true));
    }
    if (UIManager* manager = UIManager::Instance()) manager->CloseAllWindow();
    return true;
}

void RoomSceneManager::FirstShowCameraMotion() {
    StartCoroutine(FirstShowRoutine(false));
}

// Glides to the last camera point, rests a second, then pans back to the first. With finishAtEnd
// set, the early exits for missing points or a missing camera also call FinishFirstShow; otherwise
// the player would be left without a window.
engine::Routine RoomSceneManager::FirstShowRoutine(bool finishAtEnd) {
    IsMove = true;
    if (CameraPoints.empty() || !engine::Camera::main()) {
        engine::Debug::LogWarning("RoomSceneManager.FirstShowCameraMotion: no camera points or no camera");
        IsMove = false;
        if (finishAtEnd) FinishFirstShow();
        co_return;
    }
    const engine::Transform* firstPoint = CameraPoints.front().get();
    const engine::Transform* lastPoint = CameraPoints.back().get();
    if (!firstPoint || !lastPoint) {
        engine::Debug::LogWarning("RoomSceneManager.FirstShowCameraMotion: a camera point is missing");
        IsMove = false;
        if (finishAtEnd) FinishFirstShow();
        co_return;
    }
    const engine::Vector3 first = firstPoint->position();
    const engine::Vector3 last = lastPoint->position();
    co_await Glide(last, 0.0f, MoveSpeed);
    // Glide clears IsMove when it ends, so it is set again to keep dragging off during the rest
    // and the pan.
    IsMove = true;
    co_await engine::WaitForSeconds(1.0f);
    // The pan takes one second per camera point, whatever the distance: with four points it lasts
    // 4 seconds and is halfway after 2.
    const float seconds = static_cast<float>(CameraPoints.size());
    float elapsed = 0.0f;
    if (engine::Camera* cam = engine::Camera::main()) cam->transform().SetPosition(last);
    while (elapsed < seconds) {
        // The camera is looked up again each frame, since it may be gone after a suspension.
        if (engine::Camera* cam = engine::Camera::main())
            cam->transform().SetPosition(Lerp(last, first, elapsed / seconds));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The last step of the loop stops a little short of the end, so the exact point is set here.
    if (engine::Camera* cam = engine::Camera::main()) cam->transform().SetPosition(first);
    IsMove = false;
    if (finishAtEnd) FinishFirstShow();
}

void RoomSceneManager::FinishFirstShow() {
    OpenModeWindow();
}

void RoomSceneManager::CameraMainMotion(bool play) {
    // Below the opening level the call is ignored, which keeps the still view still.
    if (!VillaOpen()) return;
    // The old sweep is stopped before another starts, so at most one runs.
    if (Co_MainMotion.IsRunning()) StopCoroutine(Co_MainMotion);
    Co_MainMotion = {};
    if (play) Co_MainMotion = StartCoroutine(MainMotionRoutine());
}

engine::Routine RoomSceneManager::MainMotionRoutine() {
    // Waiting for the end of the frame lets camera changes made in that frame take effect before y
    // and z are read below.
    co_await engine::WaitForEndOfFrame{};
    engine::Camera* cam = engine::Camera::main();
    if (!cam || CameraPoints.empty() || !CameraPoints.front() || !CameraPoints.back()) {
        engine::Debug::LogWarning("RoomSceneManager: the sweep needs a main camera and its camera points");
        co_return;
    }
    const engine::Vector3 here = cam->transform().position();
    // Both ends take the camera's own y and z, so the sweep's length is measured along x only.
    const engine::Vector3 start{CameraPoints.front()->position().x, here.y, here.z};
    const engine::Vector3 end{CameraPoints.back()->position().x, here.y, here.z};
    const float total = Distance2D(start, end);
    while (true) {
        cam = engine::Camera::main();
        if (!cam) co_return;
        if (IsDrag) {
            co_await engine::NextFrame{};
            continue;
        }
        engine::Vector3 pos = cam->transform().position();
        // The share of the way already covered, from 0 at the first point to 1 at the last: with
        // ends at x 0 and 20, a camera at 5 gives 0.25. Ends at the same x give 0 instead of a
        // division by zero.
        const float along = total > 0.0f ? Distance2D(pos, start) / total : 0.0f;
        // The curve scales the speed by place, not by time. Its value has to be above 0 at both
        // ends, or the camera could not leave them again.
        pos.x += MainMotionDir * MainMotionSpeed * engine::Time::fixedDeltaTime() *
                 MainMotionCurve.Evaluate(along);
        pos = ClampCameraPosition(pos);
        cam->transform().SetPosition(pos);
        // The clamp puts an overshoot exactly on the end point, so these comparisons catch it. The
        // direction turns before the one second rest, and the next step leads away from the end.
        if (pos.x >= end.x) {
            MainMotionDir = -1.0f;
            co_await engine::WaitForSeconds(1.0f);
            co_await engine::NextFrame{};
        } else if (pos.x <= start.x) {
            MainMotionDir = 1.0f;
            co_await engine::WaitForSeconds(1.0f);
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

// Holds x between the first and last camera points, which must therefore be listed from left to
// right. With points at -8 and 12, an x of 15 becomes 12. Past an end, y comes from the current
// camera and z is CAMERA_DEPTH_Z; within the range the position is returned as given, as it also
// is when an end point is missing.
engine::Vector3 RoomSceneManager::ClampCameraPosition(engine::Vector3 pos) const {
    if (CameraPoints.empty() || !CameraPoints.front() || !CameraPoints.back()) return pos;
    const engine::Camera* cam = engine::Camera::main();
    const float y = cam ? cam->transform().position().y : pos.y;
    const float left = CameraPoints.front()->position().x;
    const float right = CameraPoints.back()->position().x;
    if (pos.x < left) return {left, y, CAMERA_DEPTH_Z};
    if (pos.x > right) return {right, y, CAMERA_DEPTH_Z};
    return pos;
}

// Arguments are taken by value because the coroutine outlives the call that started it. The
// callback also runs when Glide gives up for lack of a camera, so whatever waits for it still goes
// on.
engine::Routine RoomSceneManager::MoveTo(engine::Vector3 pos, float delay, std::optional<float> moveSpeed,
                                         std::function<void()> onMoveOver) {
    co_await Glide(pos, delay, moveSpeed.value_or(MoveSpeed));
    if (onMoveOver) onMoveOver();
}

engine::Routine RoomSceneManager::Glide(engine::Vector3 pos, float delay, float speed) {
    IsMove = true;
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    while (true) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) {
            IsMove = false;
            co_return;
        }
        const engine::Vector3 now = cam->transform().position();
        if (Distance2D(now, pos) < 0.1f) break;
        // Each frame covers a share of the distance left, so the camera slows as it nears: at
        // speed 5 and 0.02 seconds a frame it is a tenth, and 10 units shrink to 9, then 8.1. The
        // cap at 1 prevents overshooting on a long frame. A speed of 0 would keep the loop running
        // and IsMove set.
        cam->transform().SetPosition(Lerp(now, pos, std::min(1.0f, engine::Time::deltaTime() * speed)));
        co_await engine::NextFrame{};
    }
    // Closes the last tenth of a unit and sets the target's z, which the arrival test ignores.
    if (engine::Camera* cam = engine::Camera::main()) cam->transform().SetPosition(pos);
    IsMove = false;
}

engine::Routine RoomSceneManager::LerpSize(float size, std::optional<float> delay) {
    if (delay && *delay > 0.0f) co_await engine::WaitForSeconds(*delay);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) co_return;
    const float from = cam->orthographicSize;
    float elapsed = 0.0f;
    // A SizeDuration of 0 skips the loop, and with it the division, and the size is set at once
    // below. Halfway through, a change from 10 to 6 stands at 8.
    while (elapsed < SizeDuration) {
        cam = engine::Camera::main();
        if (!cam) co_return;
        cam->orthographicSize = from + (size - from) * (elapsed / SizeDuration);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if ((cam = engine::Camera::main())) cam->orthographicSize = size;
}

// Leaves the money view for the first camera point, or for the area waiting to be unlocked. In
// that case the area opens on arrival and onOver runs only after the opening.
void RoomSceneManager::QuitModeMoney(std::function<void()> onOver) {
    engine::Camera* cam = engine::Camera::main();
    engine::Vector3 target = cam ? cam->transform().position() : engine::Vector3{};
    if (!CameraPoints.empty() && CameraPoints.front()) target = CameraPoints.front()->position();
    std::function<void()> callback = std::move(onOver);
    if (!UnlockAreaKey.empty()) {
        if (RoomAreaUnit* area = FindArea(UnlockAreaKey)) {
            target = {area->transform().position().x, POS_Y_ROOM,
                      cam ? cam->transform().position().z : CAMERA_DEPTH_Z};
            // A Ref is held because the area may be destroyed during the glide; onOver is then
            // called directly, so the sequence still finishes.
            engine::Ref<RoomAreaUnit> opening(area);
            callback = [opening, then = std::move(callback)]() {
                if (RoomAreaUnit* a = opening.get()) {
                    a->Open(then);
                } else if (then) {
                    then();
                }
            };
        }
    }
    StartCoroutine(MoveTo(target, 0.0f, MoveSpeed * 0.5f, std::move(callback)));
    StartCoroutine(LerpSize(CAMERA_SIZE_DEFAULT, std::nullopt));
    if (engine::Object* money = RootMoney.get()) money->SetActive(false);
}

void RoomSceneManager::UnlockItemMove(const RoomItemUnit& unit) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector3 target =
        ClampCameraPosition({unit.transform().position().x, cam->transform().position().y, CAMERA_DEPTH_Z});
    // A newer move replaces the older one, so two glides don't pull the camera towards different
    // units. A glide stopped midway leaves IsMove set, and the one started next clears it on
    // arrival.
    if (Co_UnlockItemMove.IsRunning()) StopCoroutine(Co_UnlockItemMove);
    Co_UnlockItemMove = StartCoroutine(MoveTo(target, 0.0f, std::nullopt, {}));
}

// Changes only the scene. The record is kept by RoomDataManager::AddVisitor, whose returned room
// key is the kind of key expected here.
void RoomSceneManager::AddRoomVisitor(const std::string& visitor, const std::string& room) {
    RoomAreaUnit* area = FindArea(room);
    if (!area) {
        engine::Debug::LogWarning("RoomSceneManager.AddRoomVisitor: no area '" + room + "' for visitor '" +
                                  visitor + "'");
        return;
    }
    area->AddVisitor(visitor);
}

// Only the first unit with the key is shown, and an unknown key does nothing.
void RoomSceneManager::ShowItem(std::string_view key, bool showEffect) {
    for (RoomItemUnit* unit : List_Units) {
        if (unit && unit->Key() == key) {
            unit->Show(showEffect);
            return;
        }
    }
}

void RoomSceneManager::OpenModeWindow() {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    // A view whose window is not built yet leads on from here, before the window manager puts the
    // main menu over that view: the menu opens once, over the view it belongs to.
    if (CurrentOpenMode != EOpenMode::None && !manager->HasWindow(WindowOf(CurrentOpenMode))) {
        LeadOnWithoutWindow();
        return;
    }
    UIManager::RoomSceneOpenUI();
    // A window that exists but could not be built: the window manager's main menu stands in until the
    // camera is back in the menu's view.
    if (!manager->GetOpenWindow(WindowOf(CurrentOpenMode))) LeadOnWithoutWindow();
}

void RoomSceneManager::LeadOnWithoutWindow() {
    const EOpenMode mode = CurrentOpenMode;
    const std::string window(ToString(WindowOf(mode)));
    // The main menu is the last resort, so a failure in None mode ends here. The flag stops a
    // nested call, since ChangeOpenMode can come back through OpenModeWindow before this method
    // has returned.
    if (mode == EOpenMode::None || leadingOn_) {
        engine::Debug::LogError("RoomSceneManager: the window '" + window +
                                "' could not open; nothing is shown over the villa");
        return;
    }
    engine::Debug::LogWarning("RoomSceneManager: the window '" + window + "' of the " +
                              std::string(ModeName(mode)) +
                              " view does not exist yet; back to the main menu");
    leadingOn_ = true;
    if (!VillaOpen()) {
        if (engine::Object* money = RootMoney.get()) money->SetActive(false);
        engine::Camera* cam = engine::Camera::main();
        // ChangeOpenMode would set the main menu's camera position and size, so the still view is
        // saved before it and put back after it.
        const engine::Vector3 kept = cam ? cam->transform().position() : engine::Vector3{};
        const float keptSize = cam ? cam->orthographicSize : CAMERA_SIZE_PRE;
        ChangeOpenMode(EOpenMode::None, false);
        if (cam) {
            cam->transform().SetPosition(kept);
            cam->orthographicSize = keptSize;
        }
    } else if (mode == EOpenMode::Money) {
        // As the coin-bonus window's close would: back over the villa (the unlocked area opening on the
        // way), then the room view, whose own lead-on brings the main menu.
        QuitModeMoney([self = engine::Ref<RoomSceneManager>(this)] {
            if (RoomSceneManager* m = self.get()) m->ChangeOpenMode(EOpenMode::Normal, false);
        });
    } else {
        ChangeOpenMode(EOpenMode::None, true);
    }
    // The flag covers only the part that runs within this call. Later steps of the coroutines may
    // lead on again, from Money to Normal and then to None, where the chain ends.
    leadingOn_ = false;
}

}  // namespace rv
