/*
 * Keeps the list of open windows and decides which one comes up after a scene change. Windows are
 * built from prefabs in CreateWindow and named after their identifier; lookups, the top-window
 * test and the exemption in CloseAllWindow all compare that object name. List_Window is the shared
 * state: its entries can go null when a window is destroyed, so readers go through OpenWindows,
 * which skips them. ReturnMainMenu stores a callback and opens the loading screen, and
 * OnSceneLoaded later runs that callback in the villa scene or opens a window itself. Two
 * coroutines started in Awake wait in the background for the analytics SDK and for a damaged-save
 * notice.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/ApplicationScene.h"
#include "core/GameData.h"
#include "core/SceneSingleton.h"
#include "core/GameSetting.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "level/NCUtils.h"
#include "localization/LocalizationSetting.h"
#include "platform/Common.h"
#include "platform/CrossPromoView.h"
#include "platform/ZephUtils.h"
#include "shell/AnalyticsSdk.h"
#include "shell/SdkModule.h"
#include "telemetry/SocialEventHelper.h"
#include "ui/UIFloatingTips.h"
#include "ui/UIGamePlay.h"
#include "ui/UIMessageBox.h"
#include "ui/UIPreloading.h"
#include "villa/RoomSceneManager.h"

namespace rv {

RV_REGISTER_TYPE(UIManager)

namespace {
// The module, its analytics part and its initialised state are tested in turn, so a module that
// does not exist yet simply counts as not ready. Co_LoginEventTrack can therefore poll this from
// the first frame.
bool AnalyticsSdkReady() {
    shell::SdkModule* module = shell::SdkModule::Current();
    const shell::AnalyticsSdk* sdk = module ? module->analytics() : nullptr;
    return sdk && sdk->IsInitialized();
}

}  // namespace

// The strings are the names under which fields are serialized and methods are called, so renaming
// a C++ member must leave its string unchanged. "ShowCrossPromoView" is also the name that
// CancelInvoke uses further down.
void UIManager::Describe(engine::TypeBuilder<UIManager>& b) {
    b.Field("m_Canvas", &UIManager::m_Canvas)
        .Field("m_Camera", &UIManager::m_Camera)
        .Field("m_CanvasRect", &UIManager::m_CanvasRect)
        .Field("m_RootWindow", &UIManager::m_RootWindow)
        .Field("m_RootOther", &UIManager::m_RootOther)
        .Field("m_CrossPromoView", &UIManager::m_CrossPromoView)
        .Field("m_CrossPromoView_Lumio", &UIManager::m_CrossPromoView_Lumio)
        .Field("Root_FPS", &UIManager::Root_FPS)
        .Field("Btn_GDPRWarning", &UIManager::Btn_GDPRWarning)
        .Method("ShowCrossPromoView", &UIManager::ShowCrossPromoView)
        .Method("CloseAllWindow", &UIManager::CloseAllWindow);
}

UIManager* UIManager::Instance() {
    return SceneSingleton<UIManager>::Get();
}

void UIManager::Awake() {
    // The claim comes before anything else. A second copy gets no scene subscription and no
    // coroutines, and remembers in duplicate_ that its OnDestroy has nothing to undo.
    duplicate_ = !SceneSingleton<UIManager>::Claim(
        *this, SecondCopy::Object, engine::LogType::Log,
        "UIManager: a UI root exists already; '" + gameObject().name() + "' removes itself");
    if (duplicate_) return;
    engine::World& world = gameObject().world();
    world.DontDestroyOnLoad(&gameObject());
    // The handler captures this, so the connection is kept and OnDestroy must disconnect it;
    // otherwise a later scene load would call into a destroyed manager.
    sceneLoadedConnection_ = world.engine().scenes().sceneLoaded.Connect(
        [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });

    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float dpi = engine::Screen::dpi();
    // Pixel diagonal divided by dots per inch: 1536 x 2048 at 264 dpi is 2560 / 264, about 9.7
    // inches, so true; 1080 x 1920 at 400 dpi is about 5.5, so false. An unknown density of 0
    // gives false and never reaches the division.
    IsPad = dpi > 0.0f && std::sqrt(width * width + height * height) / dpi >= kPadInches;

    ApplyNotchOffset(ZephUtils::IsAndroidNotchSupport());
    if (engine::Object* fps = Root_FPS.get()) fps->SetActive(GameSetting::ShowFPS());
    if (!m_RootWindow)
        engine::Debug::LogWarning("UIManager: no m_RootWindow; windows open under the UI root");
    LoginEventTrack();
    StartCoroutine(Co_StoreRecoveryNotice());
}

// A duplicate never connected and does not own the singleton slot, so it leaves before touching
// either.
void UIManager::OnDestroy() {
    if (duplicate_) return;
    gameObject().world().engine().scenes().sceneLoaded.Disconnect(sceneLoadedConnection_);
    SceneSingleton<UIManager>::Clear(*this);
}

// offsetMax moves the top right corner of the rectangle, so a y of -107 lowers only the top edge
// and the bottom stays where it is. Passing false puts the offset back to 0. Either root may be
// missing.
void UIManager::ApplyNotchOffset(bool notch) {
    const engine::Vector2 offset{0.0f, notch ? IPHONEX_OFFSET : 0.0f};
    if (engine::RectTransform* root = m_RootWindow.get()) root->SetOffsetMax(offset);
    if (engine::RectTransform* other = m_RootOther.get()) other->SetOffsetMax(offset);
}

// Returns a separate vector, so callers can loop over it while List_Window changes. The pointers
// are raw: use them at once and do not keep them across frames or across calls that may destroy a
// window.
std::vector<UIWindowBase*> UIManager::OpenWindows() const {
    std::vector<UIWindowBase*> out;
    out.reserve(List_Window.size());
    for (const auto& w : List_Window) {
        if (UIWindowBase* window = w.get()) out.push_back(window);
    }
    return out;
}

// Only looks the asset up. A true result does not prove that the prefab can be built or holds a
// window, which is why RoomSceneOpenUI also checks what OpenWindow returns.
bool UIManager::HasWindow(EUIName name) const {
    const std::string assetName = WindowAssetName(name);
    return !assetName.empty() &&
           gameObject().world().engine().assets().Resolve(assetName, {".prefab.json"}).has_value();
}

// Works in the order name, prefab, object, component, and each failure logs and returns null
// before the list is touched. A window that could not be made is therefore never listed.
UIWindowBase* UIManager::CreateWindow(EUIName name, const engine::TypeInfo& type) {
    const std::string assetName = WindowAssetName(name);
    if (assetName.empty()) {
        engine::Debug::LogError("UIManager.OpenWindow: unknown window id " +
                                std::to_string(static_cast<int>(name)));
        return nullptr;
    }
    engine::Engine& e = gameObject().world().engine();
    const auto prefab = engine::Prefab::Load(e.assets(), assetName);
    if (!prefab) {
        engine::Debug::LogError("UIManager.OpenWindow: no window asset '" + assetName + "'");
        return nullptr;
    }
    // Without a window root the window goes directly under the UI root, the case Awake warns
    // about.
    engine::Transform* parent = m_RootWindow ? &m_RootWindow->transform() : &transform();
    engine::Object* object = engine::Prefab::Instantiate(*prefab, parent);
    if (!object) {
        engine::Debug::LogError("UIManager.OpenWindow: window asset '" + assetName + "' could not be built");
        return nullptr;
    }
    UIWindowBase* window = object->GetComponent<UIWindowBase>();
    // This runtime check is what makes the static_cast in OpenWindow valid, because the prefab may
    // hold a different window class from the one the caller asked for.
    if (!window || !window->GetType().IsA(type)) {
        engine::Debug::LogError("UIManager.OpenWindow: '" + assetName + "' holds no " + type.name +
                                " window");
        // The object is already in the scene by now, so it must be destroyed here or it would stay
        // on screen with no list entry to close it by.
        gameObject().world().Destroy(object);
        return nullptr;
    }
    // The name is the key for FindOpenWindow, CheckTopWindow and the kept-window test. Renaming a
    // window object later would hide it from them.
    object->SetName(std::string(ToString(name)));
    object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The last sibling is drawn over the earlier ones, which matches being appended at the end of
    // the list.
    object->transform().SetAsLastSibling();
    List_Window.emplace_back(window);
    engine::Trace::Event("window_open", {{"window", ToString(name)}, {"order", window->Depth()}});
    return window;
}

// Searches in opening order, so with two windows of the same name the one opened earlier is
// returned.
UIWindowBase* UIManager::FindOpenWindow(EUIName name) const {
    const std::string_view wanted = ToString(name);
    for (UIWindowBase* window : OpenWindows()) {
        if (window->gameObject().name() == wanted) return window;
    }
    return nullptr;
}

void UIManager::ReportWrongType(EUIName name, const engine::TypeInfo& type) {
    engine::Debug::LogError("UIManager.GetOpenWindow: window '" + std::string(ToString(name)) +
                            "' is not a " + type.name);
}

// Finds the window by identity, not by name, so another window of the same name keeps its entry.
// Calling it again for a window already removed is harmless: nothing is erased for it and no close
// event is traced.
void UIManager::RemoveWindow(UIWindowBase& win) {
    auto it = std::find_if(List_Window.begin(), List_Window.end(),
                           [&](const engine::Ref<UIWindowBase>& w) { return w.get() == &win; });
    const bool listed = it != List_Window.end();
    if (listed) List_Window.erase(it);
    // Uses the occasion to drop entries whose window was destroyed without passing through here.
    std::erase_if(List_Window, [](const engine::Ref<UIWindowBase>& w) { return !w; });
    if (listed) engine::Trace::Event("window_close", {{"window", win.gameObject().name()}});
}

void UIManager::CloseAllWindow() {
    // Works on a copy because Close may change List_Window during the loop. The copy holds Refs,
    // not raw pointers, so a window destroyed by an earlier Close reads as null and is skipped.
    const std::vector<engine::Ref<UIWindowBase>> windows(List_Window.begin(), List_Window.end());
    for (const auto& w : windows) {
        UIWindowBase* window = w.get();
        if (!window || window->gameObject().name() == kKeptWindowName || window->IsOnlySelfClose()) continue;
        window->Close();
        // A window that still exists after Close is taken off the list now, so a window opened
        // right afterwards does not find it in lookups or depth queries.
        if (UIWindowBase* still = w.get()) RemoveWindow(*still);
    }
}

// With windows of depth 10, 20 and a static one of 500, opened in that order, true gives 500 and
// false gives 20. The first is the greatest depth, never below 0; the second is the depth of the
// latest non-static window, even if an earlier one is deeper. No matching window gives 0.
int UIManager::GetCurrentWindowDepth(bool includeStaticDepth) const {
    const std::vector<UIWindowBase*> windows = OpenWindows();
    if (windows.empty()) return 0;
    if (includeStaticDepth) {
        int deepest = 0;
        for (const UIWindowBase* w : windows) deepest = std::max(deepest, w->Depth());
        return deepest;
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->IsStaticDepth()) return (*it)->Depth();
    }
    return 0;
}

// Top means opened last, not drawn deepest, so a static window with a high depth does not count as
// top unless it was also the latest.
bool UIManager::CheckTopWindow(EUIName win) const {
    const std::vector<UIWindowBase*> windows = OpenWindows();
    return !windows.empty() && windows.back()->gameObject().name() == ToString(win);
}

void UIManager::ActiveAllWindow(bool active) {
    for (UIWindowBase* window : OpenWindows()) window->Active(active);
}

void UIManager::LogWinCount() const {
    engine::Debug::Log("---> Log Win Count: " + std::to_string(OpenWindows().size()));
}

// Application scene: the launch loading window. Villa scene: the pending callback, then the room
// controller or RoomSceneOpenUI. Any other scene is treated as a level scene and gets the gameplay
// window or the main menu.
void UIManager::OnSceneLoaded(const std::string& sceneName) {
    gameObject().world().engine().assets().ReleaseUnused();
    Common::PlayBackground("Common:BG");
    if (sceneName == kApplicationScene) {
        CloseAllWindow();
        OpenWindow(EUIName::LaunchLoading);
    } else if (sceneName == kHouseScene) {
        if (OnGameSceneLoaded) {
            // The callback is moved out and the member cleared before the call, so it runs once,
            // and a callback that calls ReturnMainMenu can store a new one without it being wiped
            // afterwards.
            auto loaded = std::move(OnGameSceneLoaded);
            OnGameSceneLoaded = nullptr;
            loaded();
        }
        // The room controller opens the villa's windows; a villa scene without one would leave the
        // loading screen up with nothing to press.
        if (!RoomSceneManager::Instance()) {
            engine::Debug::Log("UIManager: the villa scene has no room controller; opening its window");
            RoomSceneOpenUI();
        }
    } else {
        CloseAllWindow();
        // In the villa modes the menu belongs to the villa scene, so a level scene there means
        // play. In the other modes the menu lies over the level, and gameplay opens only when a
        // start type has been set.
        const bool playing =
            HasVilla(GameData::ABGameType()) || UIGamePlay::GameLevelStartType != LevelStartType::None;
        OpenWindow(playing ? EUIName::GamePlay : EUIName::MainMenu);
    }
    engine::Debug::Log("========UI OnScene Loaded");
}

void UIManager::ReturnMainMenu(std::function<void()> onGameSceneLoaded) {
    // Stored before the loading screen opens, so it is in place whenever the scene load reports
    // back. It replaces an earlier pending callback, and an empty function clears it.
    OnGameSceneLoaded = std::move(onGameSceneLoaded);
    const bool villa = HasVilla(GameData::ABGameType());
    OpenWindow<UIPreloading>(EUIName::Preloading, [villa](UIPreloading& loading) {
        if (villa) {
            loading.OpenMainScene();
        } else {
            loading.OpenLevel(nullptr);
        }
    });
}

void UIManager::RoomSceneOpenUI() {
    UIManager* manager = Instance();
    if (!manager) return;
    manager->CloseAllWindow();
    // The menu is the starting value, so an open mode outside the four cases still leads to a
    // window.
    EUIName window = EUIName::MainMenu;
    switch (RoomSceneManager::CurrentOpenMode) {
        case RoomSceneManager::EOpenMode::None:
            window = EUIName::MainMenu;
            break;
        case RoomSceneManager::EOpenMode::Normal:
            window = EUIName::Room;
            break;
        case RoomSceneManager::EOpenMode::Money:
            window = EUIName::RoomMoney;
            break;
        case RoomSceneManager::EOpenMode::Visitor:
            window = EUIName::RoomVisitor;
            break;
    }
    // Asking first turns an absent villa window into a plain log line and the menu, instead of an
    // error from OpenWindow.
    if (window != EUIName::MainMenu && !manager->HasWindow(window)) {
        engine::Debug::Log("UIManager: the villa window '" + std::string(ToString(window)) +
                           "' is not available; the main menu opens instead");
        window = EUIName::MainMenu;
    }
    // An asset that exists but cannot be built (logged by OpenWindow) gives way to the menu as well.
    if (!manager->OpenWindow(window) && window != EUIName::MainMenu) manager->OpenWindow(EUIName::MainMenu);
}

// Static, so it takes the engine from Engine::Current instead of from a UI root. The picture goes
// through a file because ShareMore is handed a path; each failure to produce that file logs and
// ends the call without sharing.
void UIManager::GameShare() {
    engine::Engine* e = engine::Engine::Current();
    const std::string folder = engine::Application::persistentDataPath();
    if (!e || folder.empty()) {
        engine::Debug::LogError(
            "UIManager.GameShare: no persistent data folder to keep the share picture in");
        return;
    }
    const std::string picture = folder + kShareIconFile;
    std::error_code ec;
    // The error_code overload does not throw; a failed check reads as not existing and the picture
    // is written again. An existing file is used as it is, so a changed icon asset does not
    // replace it.
    if (!std::filesystem::exists(picture, ec)) {
        const auto icon = engine::Texture2D::Load(e->assets(), kShareIconAssetName);
        if (!icon) {
            engine::Debug::LogError("UIManager.GameShare: no image asset '" +
                                    std::string(kShareIconAssetName) + "'");
            return;
        }
        engine::PixelImage image;
        image.width = icon->width();
        image.height = icon->height();
        image.pixels.assign(icon->pixelData().begin(), icon->pixelData().end());
        std::string error;
        if (!engine::ImageCodec::SavePng(picture, image, error)) {
            engine::Debug::LogError("UIManager.GameShare: " + error);
            return;
        }
    }
    const std::string text = LocalizationSetting::GetStringFormat(kShareTextKey, 0);
    NCUtils::ShareMore(text, NCUtils::StoreLink(), picture);
}

void UIManager::CreatFloatingTips(const std::string& txt) {
    // Capturing txt by reference is enough, because OpenWindow runs the lambda before it returns.
    OpenWindow<UIFloatingTips>(EUIName::FloatingTips, [&txt](UIFloatingTips& tips) { tips.Open(txt); });
}

engine::Object* UIManager::CreatPlayerInfoItem(engine::Transform* parent) {
    // Without a current engine the prefab stays null, and so does the item, so all three failures
    // end in the one log line below.
    engine::Engine* e = engine::Engine::Current();
    const auto prefab = e ? engine::Prefab::Load(e->assets(), kPlayerInfoAssetName) : nullptr;
    engine::Object* item = prefab ? engine::Prefab::Instantiate(*prefab, parent) : nullptr;
    if (!item)
        engine::Debug::LogError(std::string("UIManager: the player-info bar '") + kPlayerInfoAssetName +
                                "' could not be created");
    return item;
}

void UIManager::ShowCrossPromoView() {
    CrossPromoView* view = CrossPromoView::instance();
    if (!view || !view->IsReady()) {
        engine::Debug::Log("####Cross Promo View Not Ready");
        return;
    }
    // Cancelled only once the view is ready: while it is not, the early return above leaves a
    // pending invoke of this name in place to try again.
    CancelInvoke("ShowCrossPromoView");
    engine::RectTransform* placeholder = m_CrossPromoView.get();
    if (!placeholder) {
        engine::Debug::LogError("UIManager.ShowCrossPromoView: no m_CrossPromoView placeholder");
        return;
    }
    engine::Transform& t = placeholder->transform();
    engine::Vector3 viewport;
    if (const engine::Camera* camera = m_Camera.get()) {
        viewport = camera->WorldToViewportPoint(t.position());
    } else {
        // An overlay canvas: the placeholder's pivot on the screen.
        const engine::Canvas* canvas = engine::Canvas::Of(t);
        const engine::Vector2 screen =
            canvas ? canvas->LocalToScreen(t).Apply({0.0f, 0.0f}) : engine::Vector2{};
        // Turns pixels into screen fractions: (540, 960) on 1080 x 1920 gives (0.5, 0.5). The
        // lower bound of 1 avoids dividing by zero when the screen has no size.
        viewport = {screen.x / static_cast<float>(std::max(engine::Screen::width(), 1)),
                    screen.y / static_cast<float>(std::max(engine::Screen::height(), 1)), 0.0f};
    }
    // The rectangle is in canvas units and the view is given scaled ones: 300 x 100 at a scale of
    // 2 becomes 600 x 200. Without a canvas the size passes unscaled.
    const float scale = m_Canvas ? m_Canvas->currentScale() : 1.0f;
    const engine::Vector2 size = placeholder->rect().size() * scale;
    const float rotation = 0.0f - t.eulerAngles().z;  // not -z: an unturned placeholder gives 0, not -0
    view->Show(viewport.x, viewport.y, size.x, size.y, rotation, false, std::string());
}

void UIManager::LoginEventTrack() {
    // Stopping the earlier wait keeps a single one alive, so calling this twice before the SDK is
    // ready does not track the day twice.
    if (loginTrack_) StopCoroutine(loginTrack_);
    loginTrack_ = StartCoroutine(Co_LoginEventTrack());
}

engine::Routine UIManager::Co_LoginEventTrack() {
    // The channel does not change within a run, and outside the overseas channels the SDK never
    // starts: asked once, not every frame.
    if (!SocialEventHelper::IsFalcraVersion()) co_return;
    while (!AnalyticsSdkReady()) co_await engine::NextFrame{};
    GameData::TrackRetentionDay();
}

engine::Routine UIManager::Co_StoreRecoveryNotice() {
    // The store kept a damaged file aside and went on with what it could read (at start or later in the
    // run): said once, in a message box over the first screen the player can read.
    while (true) {
        // Looks again after every pause for as long as the coroutine lives, since damage may also
        // be found later in the run. Real time keeps the pause independent of the game's time
        // scale.
        co_await engine::WaitForSecondsRealtime{kRecoveryLookSeconds};
        // Tested before the notice is taken, so that it is not used up while a loading screen is
        // showing; the next look tries again.
        if (GetOpenWindow(EUIName::LaunchLoading) || GetOpenWindow(EUIName::Preloading)) continue;
        if (!engine::PlayerPrefs::TakeRecoveryNotice()) continue;
        if (auto* box = OpenWindow<UIMessageBox>(EUIName::MessageBox))
            box->Open(LocalizationSetting::GetString(kRecoveryNoticeKey), std::string());
    }
}

// The callback is taken by value because the coroutine keeps it across frames, after the caller's
// own object may be gone.
engine::Routine UIManager::GDPRWaitOpen(std::function<void()> onCloseGDPR) {
    while (!ApplicationScene::GetGDPRFinish) co_await engine::NextFrame{};
    // A player whose region value is not 1 passes this part without having been asked; one with
    // the value 1 passes only once the verify flag is set. The result decides only whether the
    // warning is logged, as the callback runs on both paths.
    const bool outsideOrAsked = GameData::GetGDPR_EUUser() != 1 || GameData::GetGDPR_Verify();
    if (!(outsideOrAsked && GameData::GetGDPR_Analytics() && GameData::GetGDPR_ADS())) {
        engine::Debug::LogWarning(
            "UIManager.GDPRWaitOpen: the consent window is not available yet; the launch goes on without it");
    }
    if (onCloseGDPR) onCloseGDPR();
}

}  // namespace rv
