#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "ui/EUIName.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Camera;
class Canvas;
class Object;
class RectTransform;
class Transform;
}  // namespace engine

namespace rv {

// The window manager, on the UI root that lives for the whole run. It opens windows by identifier
// from "UI/<identifier>", stacks their drawing orders, closes them, picks the first window after every
// scene load, lowers the window area on notched screens and offers floating tips, sharing and the
// way back to the main scene. A second UI root destroys itself.
// Serialized: "m_Canvas", "m_Camera", "m_CanvasRect", "m_RootWindow", "m_RootOther",
// "m_CrossPromoView", "m_CrossPromoView_Lumio", "Root_FPS", "Btn_GDPRWarning".
// Callable by name: "ShowCrossPromoView", "CloseAllWindow".
class UIManager : public engine::Component {
    RV_COMPONENT(UIManager, engine::Component)
public:
    static constexpr const char* kRootAssetName = "UI/UIRoot";
    static constexpr const char* kPlayerInfoAssetName = "UI/Unit/PlayerInfo";
    static constexpr const char* kShareIconAssetName = "ShareIcon";
    static constexpr const char* kShareIconFile = "/_ShareIcon.png";
    static constexpr const char* kShareTextKey = "1005";
    static constexpr const char* kApplicationScene = "ApplicationScene";
    static constexpr const char* kHouseScene = "HouseScene";
    static constexpr const char* kKeptWindowName = "GDPRTips";
    static constexpr float IPHONEX_OFFSET = -107.0f;
    static constexpr float kPadInches = 7.0f;

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::RectTransform> m_CanvasRect;
    engine::Ref<engine::RectTransform> m_RootWindow;
    engine::Ref<engine::RectTransform> m_RootOther;
    engine::Ref<engine::RectTransform> m_CrossPromoView;
    engine::Ref<engine::RectTransform> m_CrossPromoView_Lumio;
    engine::Ref<engine::Object> Root_FPS;
    engine::Ref<engine::Object> Btn_GDPRWarning;
    // Open windows in opening order; the last is the top window.
    std::vector<engine::Ref<UIWindowBase>> List_Window;
    // The screen diagonal is 7 inches or more.
    bool IsPad = false;
    // One-shot: run when the villa scene has loaded.
    std::function<void()> OnGameSceneLoaded;

    // The window manager; null before the UI root exists.
    static UIManager* Instance();

    // Opens a new window of `name` under the window root; `openEvent` runs at once, before the
    // window's first frame; then the window's input guard starts. Null (logged) when the asset is
    // missing or is not a T window.
    template <class T = UIWindowBase>
    T* OpenWindow(EUIName name, std::function<void(T&)> openEvent = {}) {
        T* window = static_cast<T*>(CreateWindow(name, T::StaticType()));
        if (!window) return nullptr;
        engine::Ref<UIWindowBase> opened(window);
        if (openEvent) openEvent(*window);
        if (UIWindowBase* still = opened.get()) still->StartInputGuard();
        return window;
    }
    // The first open window of `name`; null when none is open (or, logged, when it is not a T).
    template <class T = UIWindowBase>
    T* GetOpenWindow(EUIName name) const {
        UIWindowBase* window = FindOpenWindow(name);
        if (!window) return nullptr;
        T* typed = dynamic_cast<T*>(window);
        if (!typed) ReportWrongType(name, T::StaticType());
        return typed;
    }
    // Calls "Close" by name on the first open window of `name`, if any.
    template <class T = UIWindowBase>
    void CloseWindow(EUIName name) {
        if (T* window = GetOpenWindow<T>(name)) window->CallMethod("Close");
    }

    // The window's asset exists, so OpenWindow can build it.
    bool HasWindow(EUIName name) const;

    void RemoveWindow(UIWindowBase& win);
    // Closes every open window but "GDPRTips" and those that close only themselves.
    void CloseAllWindow();
    int GetCurrentWindowDepth(bool includeStaticDepth) const;
    // The top window is of `win`.
    bool CheckTopWindow(EUIName win) const;
    void ActiveAllWindow(bool active);
    void LogWinCount() const;

    // Loads the main scene through the loading screen: the villa in game modes B and C, else the
    // player's current level. `onGameSceneLoaded` runs once the villa has loaded.
    void ReturnMainMenu(std::function<void()> onGameSceneLoaded);
    // Closes every window and opens the one the room scene's open mode asks for; the main menu when
    // that window's asset does not exist, so the player always has a way on.
    static void RoomSceneOpenUI();
    // Shares the game: the share picture (written once from "ShareIcon") and the text "1005".
    static void GameShare();
    void CreatFloatingTips(const std::string& txt);
    // The player-info bar under `parent`; null (logged) when its asset cannot be made.
    static engine::Object* CreatPlayerInfoItem(engine::Transform* parent);
    // Shows the native cross-promotion view over its placeholder, when the view is ready.
    void ShowCrossPromoView();
    // Stops an earlier wait, then waits until the social-network analytics SDK reports itself
    // initialised and sends the retention milestones of the day. Started when the UI root is made.
    void LoginEventTrack();

    // The consent gate of the launch: waits until the start-up consent query has finished, then runs
    // `onCloseGDPR` at once when the player is outside the consent region or has been asked already,
    // and allows both analytics and personalised adverts. Any other player is meant to see the consent
    // window (page 0, `onCloseGDPR` as its close action, "GDPR_Verify" stored); until that window
    // exists the gate logs a warning and runs `onCloseGDPR` without storing anything.
    engine::Routine GDPRWaitOpen(std::function<void()> onCloseGDPR);

    void Awake() override;
    void OnDestroy() override;

    // The text of the notice that saved data was damaged and what could be read was kept.
    static constexpr const char* kRecoveryNoticeKey = "2190";
    static constexpr double kRecoveryLookSeconds = 0.5;

private:
    // Instantiates the window, names it, puts it last under the window root and appends it to the list.
    UIWindowBase* CreateWindow(EUIName name, const engine::TypeInfo& type);
    UIWindowBase* FindOpenWindow(EUIName name) const;
    static void ReportWrongType(EUIName name, const engine::TypeInfo& type);
    void OnSceneLoaded(const std::string& sceneName);
    engine::Routine Co_LoginEventTrack();
    engine::Routine Co_StoreRecoveryNotice();
    void ApplyNotchOffset(bool notch);
    // Open windows that still exist, in order.
    std::vector<UIWindowBase*> OpenWindows() const;

    bool duplicate_ = false;
    std::uint64_t sceneLoadedConnection_ = 0;
    engine::RoutineHandle loginTrack_;
};

}  // namespace rv
