/*
 * Exercises the UI manager as a whole: opening windows from prefab assets, stacking them by
 * sorting order, looking them up and closing them by identifier, and creating the UI root itself.
 * Most tests write small window prefabs through the fixture, create the root, and then compare the
 * manager's answers with the window list, the log and the trace. Assets, the screen size and the
 * shell's answers about the device are set before the root or window that reads them is made.
 * Closing takes a window off the list at once, while its object lives on until a later step, and
 * several checks rely on that gap.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/ScreenState.h"
#include "game/ui/UiFixture.h"
#include "platform/CrossPromoView.h"
#include "support/EngineHarness.h"
#include "ui/UIPreloading.h"

namespace rv {

// A window whose own Close records that it ran before closing as the base does.
class RecordingWindow : public UIWindowBase {
    RV_COMPONENT(RecordingWindow, UIWindowBase)
public:
    int closes = 0;
    void Close() override {
        ++closes;
        // The base call does the actual closing. Without it the window would stay on the manager's
        // list, and the lookup test would still find Setting open.
        UIWindowBase::Close();
    }
};
// Registration lets a prefab name this class as a component type, which the lookup test does for
// its Setting window.
RV_REGISTER_TYPE(RecordingWindow)
void RecordingWindow::Describe(engine::TypeBuilder<RecordingWindow>&) {}

namespace {

using engine::LogType;

class UIManagerTest : public ui_testing::UiFixture {};

TEST_F(UIManagerTest, WindowsStackTenAboveTheTopNormalWindow) {
    WriteWindow("MessageBox");
    WriteWindow("ContactUs");
    WriteWindow("Setting");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    // With nothing open the depth is reported as 0, yet the first window below gets 50. The step
    // of ten applies from the second window on.
    EXPECT_EQ(m->GetCurrentWindowDepth(false), 0);
    EXPECT_EQ(m->GetCurrentWindowDepth(true), 0);

    const std::vector<EUIName> names{EUIName::MessageBox, EUIName::ContactUs, EUIName::Setting};
    std::vector<int> orders;
    for (EUIName name : names) {
        UIWindowBase* w = m->OpenWindow(name);
        ASSERT_TRUE(w) << ToString(name);
        orders.push_back(w->Depth());
        EXPECT_TRUE(w->m_Canvas->overrideSorting) << "a window draws with its own order";
    }
    // The first window starts at 50, the second gets 50 + 10 = 60 and the third 60 + 10 = 70.
    EXPECT_EQ(orders, (std::vector<int>{50, 60, 70}));
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MessageBox", "ContactUs", "Setting"}));

    const auto traced = harness->TraceEvents("window_open");
    // Must hold before the elements are read by index.
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0]["window"], "MessageBox");
    EXPECT_EQ(traced[0]["order"], 50);
    EXPECT_EQ(traced[2]["window"], "Setting");
    EXPECT_EQ(traced[2]["order"], 70);
}

TEST_F(UIManagerTest, StaticDepthWindowsAreSkippedUnlessIncluded) {
    WriteWindow("MessageBox");
    // The last argument is the sorting order written into the asset. It lies far above the 50, 60,
    // 70 of normal stacking, so a wrongly included static window shows up at once in the numbers.
    WriteWindow("NetWarning", R"("m_IsStaticDepth": true)", "UIWindowBase", "", 200);
    WriteWindow("ContactUs");
    WriteWindow("Test", R"("m_IsIncludeStaticDepth": true)");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);

    EXPECT_EQ(m->OpenWindow(EUIName::NetWarning)->Depth(), 200) << "a static window keeps its order";
    EXPECT_EQ(m->GetCurrentWindowDepth(false), 0) << "only static windows open";
    EXPECT_EQ(m->GetCurrentWindowDepth(true), 200);
    // Empties the list so that the second half starts from the base order again. The static flag
    // does not protect a window from CloseAllWindow.
    m->CloseAllWindow();
    Step();

    EXPECT_EQ(m->OpenWindow(EUIName::MessageBox)->Depth(), 50);
    EXPECT_EQ(m->OpenWindow(EUIName::NetWarning)->Depth(), 200);
    EXPECT_EQ(m->OpenWindow(EUIName::ContactUs)->Depth(), 60) << "the static window on top is skipped";
    // The highest order counts here, not that of the window opened last. The open orders are 50,
    // 200 and 60, so the result is 200 + 10 = 210, where going by ContactUs would give 70.
    EXPECT_EQ(m->OpenWindow(EUIName::Test)->Depth(), 210) << "above every window, static ones included";
}

TEST_F(UIManagerTest, OpenedWindowSitsLastUnderTheWindowRootAtZero) {
    // The asset differs from what is expected in name and position and has no canvas or canvas
    // group, so each check below shows something that opening the window changed or added.
    assets.Write(
        "UI/MessageBox.prefab.json",
        R"({"name": "Authored", "position": [30, 40, 0], "components": [{"type": "UIWindowBase"}]})");
    WriteWindow("ContactUs");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    // Another window is opened first, so that being the last sibling differs from merely being the
    // first child.
    m->OpenWindow(EUIName::ContactUs);
    UIWindowBase* w = m->OpenWindow(EUIName::MessageBox);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gameObject().name(), "MessageBox");
    EXPECT_EQ(w->transform().parent(), &m->m_RootWindow->transform());
    EXPECT_EQ(w->transform().GetSiblingIndex(), m->m_RootWindow->transform().childCount() - 1);
    EXPECT_EQ(w->transform().localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(w->m_Canvas && w->m_CanvasGroup) << "bound, and added when the asset has none";
}

TEST_F(UIManagerTest, OpenEventRunsBeforeTheWindowsFirstFrame) {
    WriteWindow("MessageBox", "", "UIWindowBase", R"({"type": "Probe", "label": "win"})");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    // Drops the hooks recorded while the root was created, so that the list read below begins with
    // those of this window.
    harness->ClearTrace();
    UIWindowBase* seen = nullptr;
    // The open event is called inside OpenWindow, after Awake and OnEnable but before Start. Code
    // that sets a window up through this event can therefore count on Start seeing its changes.
    UIWindowBase* w = m->OpenWindow<UIWindowBase>(EUIName::MessageBox, [&](UIWindowBase& win) {
        seen = &win;
        testing_support::EngineHarness::Mark("test", "openEvent");
    });
    Step();
    EXPECT_EQ(seen, w);
    const auto hooks = harness->Hooks();
    // At least four entries are needed for the range taken below. Later entries, such as those of
    // further frame hooks, are left out of the comparison.
    ASSERT_GE(hooks.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(hooks.begin(), hooks.begin() + 4),
              (std::vector<std::string>{"win.Awake", "win.OnEnable", "test.openEvent", "win.Start"}));
}

TEST_F(UIManagerTest, WindowsThatCannotOpenFailSoftly) {
    assets.Write("UI/ContactUs.prefab.json", R"({"name": "NoWindow", "components": [{"type": "Canvas"}]})");
    WriteWindow("MessageBox");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    struct Case {
        const char* what;
        EUIName name;
        bool asPreloading;
        const char* logged;
    };
    // The failures come at different stages: an identifier outside the table, an asset that does
    // not exist, a prefab without a window component, and a window of another class than the one
    // asked for. In the third case the same asset would open without trouble as a plain
    // UIWindowBase.
    const Case cases[] = {
        {"no asset yet", EUIName::Room, false, "no window asset 'UI/Room'"},
        {"not a window", EUIName::ContactUs, false, "holds no UIWindowBase window"},
        {"another window class", EUIName::MessageBox, true, "holds no UIPreloading window"},
        {"outside the table", static_cast<EUIName>(77), false, "unknown window id 77"},
    };
    for (const Case& c : cases) {
        log.Clear();
        const bool opened = c.asPreloading ? m->OpenWindow<UIPreloading>(c.name) != nullptr
                                           : m->OpenWindow(c.name) != nullptr;
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(log.Count(LogType::Error, c.logged), 1) << c.what;
        // A frame passes before the list is read, so a window that got onto it late would be found
        // as well.
        Step();
        EXPECT_TRUE(OpenNames().empty()) << c.what;
    }
    EXPECT_TRUE(harness->TraceEvents("window_open").empty());
}

TEST_F(UIManagerTest, LookupsByIdentifier) {
    WriteWindow("MessageBox");
    WriteWindow("Setting", "", "RecordingWindow");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetOpenWindow(EUIName::MessageBox), nullptr);
    EXPECT_FALSE(m->CheckTopWindow(EUIName::MessageBox));

    UIWindowBase* first = m->OpenWindow(EUIName::MessageBox);
    m->OpenWindow(EUIName::MessageBox);
    EXPECT_EQ(OpenNames().size(), 2u) << "the same identifier twice makes two windows";
    // Of two windows with the same identifier, the lookup returns the one opened first, not the
    // one on top.
    EXPECT_EQ(m->GetOpenWindow(EUIName::MessageBox), first);
    EXPECT_TRUE(m->CheckTopWindow(EUIName::MessageBox));

    auto* recording = m->OpenWindow<RecordingWindow>(EUIName::Setting);
    ASSERT_TRUE(recording);
    EXPECT_TRUE(m->CheckTopWindow(EUIName::Setting));
    EXPECT_FALSE(m->CheckTopWindow(EUIName::MessageBox));
    EXPECT_EQ(m->GetOpenWindow<RecordingWindow>(EUIName::Setting), recording);

    // A window of this name is open but has another class. The typed lookup then returns null and
    // logs an error instead of handing out a wrongly typed pointer.
    EXPECT_EQ(m->GetOpenWindow<RecordingWindow>(EUIName::MessageBox), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "window 'MessageBox' is not a RecordingWindow"), 1);

    log.Clear();
    m->LogWinCount();
    // Two MessageBox windows and one Setting make three.
    EXPECT_EQ(log.Count(LogType::Log, "---> Log Win Count: 3"), 1);

    m->CloseWindow<RecordingWindow>(EUIName::Setting);
    // Reading the closed window is still possible here because no frame has been stepped: without
    // a closing clip, the object is destroyed at the end of the frame. After a Step this pointer
    // could not be used.
    EXPECT_EQ(recording->closes, 1) << "closed through the window's own Close";
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"MessageBox", "MessageBox"}));
    m->CloseWindow(EUIName::Room);  // nothing of that name is open
    EXPECT_EQ(OpenNames().size(), 2u);
}

TEST_F(UIManagerTest, ActiveAllWindowSetsEveryWindowsAlpha) {
    WriteWindow("MessageBox");
    WriteWindow("Setting");
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    UIWindowBase* a = m->OpenWindow(EUIName::MessageBox);
    UIWindowBase* b = m->OpenWindow(EUIName::Setting);
    // Hiding works through the alpha of each window's canvas group. Two windows are open, to show
    // that not just the top one changes.
    m->ActiveAllWindow(false);
    EXPECT_EQ(a->m_CanvasGroup->alpha, 0.0f);
    EXPECT_EQ(b->m_CanvasGroup->alpha, 0.0f);
    m->ActiveAllWindow(true);
    EXPECT_EQ(a->m_CanvasGroup->alpha, 1.0f);
    EXPECT_EQ(b->m_CanvasGroup->alpha, 1.0f);
}

TEST_F(UIManagerTest, NotchedScreensLowerTheWindowArea) {
    for (bool notch : {false, true}) {
        Restart();
        // Has to be set before CreateRoot: the root asks about the notch once, while it is being
        // made, as the call count at the end of the loop confirms.
        shell->answers.notch = notch;
        UIManager* m = CreateRoot();
        ASSERT_TRUE(m);
        // The inset goes into the y of offsetMax, which moves the top edge down by 107 units.
        // offsetMin stays at zero, so the bottom edge keeps its place.
        const float inset = notch ? -107.0f : 0.0f;
        for (engine::RectTransform* area : {m->m_RootWindow.get(), m->m_RootOther.get()}) {
            ASSERT_TRUE(area);
            EXPECT_EQ(area->offsetMax(), (engine::Vector2{0, inset})) << area->gameObject().name();
            EXPECT_EQ(area->offsetMin(), (engine::Vector2{0, 0})) << area->gameObject().name();
        }
        // The rects read below are results of the layout, so the layout is brought up to date
        // first.
        m->m_Canvas->UpdateLayout();
        const engine::Rect canvas = m->m_CanvasRect->rect();
        const engine::Rect windows = m->m_RootWindow->rect();
        // A rect is measured from its transform's own position, so the top edge is that position
        // plus yMax. Computing both edges this way lets areas with different pivots be compared.
        const float canvasTop = m->m_CanvasRect->transform().position().y + canvas.yMax();
        const float windowsTop = m->m_RootWindow->transform().position().y + windows.yMax();
        EXPECT_NEAR(canvasTop - windowsTop, notch ? 107.0f : 0.0f, 1e-3f) << "notch " << notch;
        EXPECT_NEAR(windows.height, canvas.height + inset, 1e-3f);
        EXPECT_EQ(shell->CallsNamed("IsAndroidNotchSupport").size(), 1u);
    }
}

TEST_F(UIManagerTest, CreationFacts) {
    struct Case {
        int width, height;
        float dpi;
        bool pad;
    };
    // A device counts as a pad from a diagonal of 7 inches, that is, pixels divided by dpi. 420 x
    // 560 has a diagonal of 700 pixels: at 100 dpi that is 7.0, at 101 dpi about 6.93. The other
    // two come to about 4.5 and 9.7 inches.
    const Case cases[] = {
        {720, 1280, 326.0f, false},
        {420, 560, 100.0f, true},   // a 7-inch diagonal exactly
        {420, 560, 101.0f, false},  // just under
        {1536, 2048, 264.0f, true},
    };
    for (const Case& c : cases) {
        Restart();
        // Size and dpi are set before the root exists, because IsPad is worked out when it is
        // created.
        Engine().screen().SetSize(c.width, c.height);
        Engine().screen().dpi = c.dpi;
        EXPECT_EQ(UIManager::Instance(), nullptr);
        UIManager* m = CreateRoot();
        ASSERT_TRUE(m);
        EXPECT_EQ(UIManager::Instance(), m);
        EXPECT_EQ(m->IsPad, c.pad) << c.width << "x" << c.height << " at " << c.dpi;
        ASSERT_TRUE(m->Root_FPS);
        EXPECT_FALSE(m->Root_FPS->activeSelf()) << "the frame-rate counter stays hidden";
        EXPECT_EQ(m->gameObject().sceneHandle(), engine::World::kDontDestroyOnLoadScene);
    }
}

TEST_F(UIManagerTest, ASecondUiRootDestroysItself) {
    WriteScene("Level1");
    UIManager* first = CreateRoot();
    UIManager* second = CreateRoot();
    ASSERT_TRUE(first && second);
    // The raw pointer to the second manager is of no use once the object is destroyed, so a Ref is
    // taken beforehand to see it go.
    engine::Ref<engine::Object> secondRoot(&second->gameObject());
    // The second root exists until the end of the frame, but it must not replace the instance even
    // for that time.
    EXPECT_EQ(UIManager::Instance(), first);
    Step();
    EXPECT_FALSE(secondRoot) << "removed at the end of the frame";
    EXPECT_EQ(UIManager::Instance(), first);

    log.Clear();
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Level1"));
    EXPECT_EQ(log.Count(LogType::Log, "========UI OnScene Loaded"), 1) << "one manager hears the load";
    engine::Ref<engine::Object> firstRoot(&first->gameObject());
    EXPECT_TRUE(firstRoot) << "the UI root survives scene loads";

    // Destroying the remaining root has to clear the static instance and end its listening to
    // scene loads. Otherwise the next load would call into a destroyed object.
    Engine().world().Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(UIManager::Instance(), nullptr);
    log.Clear();
    ASSERT_TRUE(Engine().scenes().LoadSceneNow("Level1"));
    EXPECT_EQ(log.Count(LogType::Log, "========UI OnScene Loaded"), 0) << "a destroyed manager hears nothing";
}

TEST_F(UIManagerTest, PlayerInfoItemIsMadeUnderItsParent) {
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    // The name is a number where the other prefabs have a string, which makes this asset unusable.
    // It is replaced by a good one below, and the second call succeeds, so an earlier failure does
    // not block later attempts.
    assets.Write("UI/Unit/PlayerInfo.prefab.json", R"({"name": 1})");
    EXPECT_EQ(UIManager::CreatPlayerInfoItem(&m->m_RootOther->transform()), nullptr) << "a broken asset";
    EXPECT_EQ(log.Count(LogType::Error, "the player-info bar 'UI/Unit/PlayerInfo' could not be created"), 1);

    assets.Write("UI/Unit/PlayerInfo.prefab.json",
                 R"({"name": "PlayerInfo", "components": [{"type": "RectTransform"}]})");
    engine::Object* item = UIManager::CreatPlayerInfoItem(&m->m_RootOther->transform());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->transform().parent(), &m->m_RootOther->transform());
}

TEST_F(UIManagerTest, CrossPromoViewShowsOverItsPlaceholderWhenReady) {
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    m->ShowCrossPromoView();
    EXPECT_EQ(log.Count(LogType::Log, "####Cross Promo View Not Ready"), 1) << "no view in the scene";

    Engine().world().CreateObject("CrossPromo")->AddComponent<CrossPromoView>();
    shell->answers.crossPromoReady = false;
    m->ShowCrossPromoView();
    // The log is not cleared in between, so the second refusal brings the count to 2. This time a
    // view exists, but the shell reports that it is not ready.
    EXPECT_EQ(log.Count(LogType::Log, "####Cross Promo View Not Ready"), 2);
    EXPECT_TRUE(shell->CallsNamed("ShowCrossPromo").empty());

    // Schedules the method by name, five seconds ahead, so that the direct calls below meet a
    // pending call of the same method. A refused call leaves it waiting, and a successful one
    // cancels it so that the view is not shown a second time.
    m->Invoke("ShowCrossPromoView", 5.0f);
    m->ShowCrossPromoView();
    EXPECT_TRUE(m->IsInvoking("ShowCrossPromoView")) << "a view that is not ready keeps the pending call";

    shell->answers.crossPromoReady = true;
    m->ShowCrossPromoView();
    EXPECT_FALSE(m->IsInvoking("ShowCrossPromoView")) << "pending calls of itself are cancelled";
    const auto shown = shell->CallsNamed("ShowCrossPromo");
    ASSERT_EQ(shown.size(), 1u);
    // The placeholder: 640 x 200 canvas units, its centre 260 units above the bottom middle of a
    // 720 x 1280 screen at one pixel a unit.
    EXPECT_EQ(shown[0].args,
              (std::vector<std::string>{"0.5", "0.203125", "640.0", "200.0", "0.0", "false", ""}));
}

TEST_F(UIManagerTest, ShippedRootAndWindowsLoadCleanly) {
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    for (EUIName name : {EUIName::Preloading, EUIName::FloatingTips}) {
        EXPECT_TRUE(m->OpenWindow(name)) << ToString(name);
    }
    // A few frames pass before the log is read, so that messages from the windows' start and first
    // updates are caught too.
    Step(3);
    for (LogType type : {LogType::Error, LogType::Warning}) {
        EXPECT_TRUE(log.Messages(type).empty()) << testing::PrintToString(log.Messages(type));
    }
    EXPECT_TRUE(m->m_Canvas && m->m_CanvasRect && m->m_RootWindow && m->m_RootOther && m->m_CrossPromoView &&
                m->m_CrossPromoView_Lumio && m->Root_FPS && m->Btn_GDPRWarning)
        << "every reference of the UI root resolves";
    EXPECT_FALSE(m->Btn_GDPRWarning->activeSelf());
}

}  // namespace
}  // namespace rv
