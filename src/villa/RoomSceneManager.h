#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PBase.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Canvas;
class Object;
class Transform;
}  // namespace engine

namespace rv {

class LevelConfig;
class RoomAreaUnit;
class RoomItemUnit;

// The villa scene's controller: which view the scene opens in (and so which window it shows), the
// camera that slides along the villa between its camera points, the automatic sweep behind the main
// menu, the first-show tour, the coin-bonus set piece and the furniture and visitors of its areas.
// Serialized: "MoveSpeed", "SizeDuration", "IsDrag", "CameraPoints", "CameraPrePoint", "SkinCamera",
// "RootMoney", "RootFirstShow", "MainMotionCurve", "MainMotionSpeed", "SceneCanvas", "MainMotionDir".
// Callable by name: "FirstShowCameraMotion", "FinishFirstShow" (the first-show set piece's events).
class RoomSceneManager : public PBase {
    RV_COMPONENT(RoomSceneManager, PBase)
public:
    enum class EOpenMode { None = 0, Normal = 1, Money = 2, Visitor = 3 };

    static constexpr float POS_Y_MAIN = 4.6f;       // camera height of the main-menu view
    static constexpr float POS_Y_ROOM = 2.3f;       // camera height of the room views
    static constexpr float CAMERA_SIZE_PRE = 5.0f;  // before the villa is open to the player
    static constexpr float CAMERA_SIZE_DEFAULT = 10.0f;
    static constexpr float CAMERA_SIZE_MONEY = 5.0f;
    static constexpr float CAMERA_DEPTH_Z = -20.0f;
    // The villa opens to the player (panning, sweep, first show) once this level index is stored.
    static constexpr int kOpenLevelIndex = 6;
    static constexpr const char* kFirstShowKey = "_FirstShowMuseum_";
    static constexpr const char* kMoneyCameraPoint = "CameraPoint";

    // Set before the villa scene loads; kept across scene loads until a scene unloads.
    static EOpenMode CurrentOpenMode;
    // The level the room screen offers to play next; null for none.
    static std::shared_ptr<LevelConfig> NextLevelConfig;
    // The key of the area the last level unlocked, to be opened with a show; empty for none.
    static std::string UnlockAreaKey;

    float MoveSpeed = 10.0f;
    float SizeDuration = 1.0f;
    bool IsDrag = false;                                       // holds the automatic sweep still
    std::vector<engine::Ref<engine::Transform>> CameraPoints;  // left to right
    engine::Ref<engine::Transform> CameraPrePoint;
    engine::Ref<engine::Camera> SkinCamera;
    engine::Ref<engine::Object> RootMoney;
    engine::Ref<engine::Object> RootFirstShow;
    engine::AnimationCurve MainMotionCurve;  // relative place along the sweep -> speed factor
    float MainMotionSpeed = 10.0f;
    engine::Ref<engine::Canvas> SceneCanvas;
    float MainMotionDir = 1.0f;
    // A scripted camera move runs: pointer panning and the sweep's start and stop are ignored.
    bool IsMove = false;

    // The controller of the loaded villa scene; null outside it.
    static RoomSceneManager* Instance();

    // Stores the three values, closes every window and goes back to the main scene (the villa in game
    // modes B and C) through the window manager.
    static void SetSceneOpenState(EOpenMode mode, std::shared_ptr<LevelConfig> nextConfig,
                                  std::string unlockAreaKey);
    // The mode's name ("Normal").
    static std::string_view ModeName(EOpenMode mode);

    // Switches the view: camera target and size of the mode, then the mode's window (at once, or at
    // the end of a glide when `lerpTo`). The first eligible visit hands over to the first show.
    void ChangeOpenMode(EOpenMode mode, bool lerpTo);
    // Starts the first show when this visit is the first one the villa is open for; then true.
    bool CheckFirstShow();
    // The first-show tour: to the last camera point, a second's pause, then a sweep back to the first.
    void FirstShowCameraMotion();
    // The end of the first show: the current mode's window opens.
    void FinishFirstShow();
    // Stops the automatic sweep and, when `play`, starts it anew; nothing before the villa is open.
    void CameraMainMotion(bool play);
    // `pos` kept between the first and the last camera point's x.
    engine::Vector3 ClampCameraPosition(engine::Vector3 pos) const;
    // Exponential glide of the camera to `pos` (after `delay`), at `moveSpeed` or MoveSpeed.
    engine::Routine MoveTo(engine::Vector3 pos, float delay, std::optional<float> moveSpeed,
                           std::function<void()> onMoveOver);
    // Camera size to `size` over SizeDuration (after `delay`).
    engine::Routine LerpSize(float size, std::optional<float> delay);
    // Leaves the coin-bonus view for the villa (the unlocked area first, when there is one).
    void QuitModeMoney(std::function<void()> onOver);
    // Pans to a piece of furniture.
    void UnlockItemMove(const RoomItemUnit& unit);
    // Seats a visitor in the area of key `room`.
    void AddRoomVisitor(const std::string& visitor, const std::string& room);
    // Shows the first unit of the item `key`, with the appearance effect when `showEffect`.
    void ShowItem(std::string_view key, bool showEffect);

    const std::vector<RoomAreaUnit*>& Areas() const { return List_Area; }
    // Every area's furniture units by item Index.
    const std::vector<RoomItemUnit*>& Units() const { return List_Units; }
    // The area of `key`; null for none.
    RoomAreaUnit* FindArea(std::string_view key) const;
    // The automatic sweep is running.
    bool IsMainMotionRunning() const;
    // The stored first-show flag is 1.
    static bool IsFirstShowOver();

protected:
    void SuperAwake() override;
    void SuperDestroy() override;

private:
    // The tour; `finishAtEnd` ends the show too (when no set piece is there to end it).
    engine::Routine FirstShowRoutine(bool finishAtEnd);
    // The camera's exponential approach to `pos`; IsMove while it runs.
    engine::Routine Glide(engine::Vector3 pos, float delay, float speed);
    engine::Routine MainMotionRoutine();
    engine::Routine MoveAndOpen(engine::Vector3 target, bool startSweep);
    // Closes every window and opens the current mode's; a window not built yet leads the player on.
    void OpenModeWindow();
    // The current mode's window could not open: back to a view whose window exists.
    void LeadOnWithoutWindow();
    static void ResetOpenState();
    static void WatchSceneUnload();
    static bool VillaOpen();

    std::vector<RoomAreaUnit*> List_Area;
    std::vector<RoomItemUnit*> List_Units;
    engine::RoutineHandle Co_MainMotion;
    engine::RoutineHandle Co_UnlockItemMove;
    bool leadingOn_ = false;
};

}  // namespace rv
