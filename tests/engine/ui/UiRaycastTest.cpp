// Which widget the pointer reaches: the UI raycaster's front order, groups, targets, masks and
// canvases; clicks, interactability and input scripts that name UI objects.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "support/LogCapture.h"

namespace ui_calls {

// What a scene wires a button to.
class ClickTarget : public engine::Component {
    RV_COMPONENT(ClickTarget, engine::Component)
public:
    // Kept in call order, so a test can check the sequence and the arguments as well as which
    // methods ran.
    std::vector<std::string> calls;
    void Count() { calls.push_back("Count"); }
    void Say(const std::string& what) { calls.push_back("Say " + what); }
};

RV_REGISTER_TYPE(ClickTarget)

void ClickTarget::Describe(engine::TypeBuilder<ClickTarget>& b) {
    // These are the names that a button's wired calls are looked up by. One that is not listed
    // here, such as "Missing" in the test below, is reported as an error when the button is
    // clicked.
    b.Method("Count", &ClickTarget::Count).Method("Say", &ClickTarget::Say);
}

}  // namespace ui_calls

namespace {

using namespace engine;

class UiRaycast : public ui_test::UiFixture {
protected:
    // Runs without a render module: these tests go by clicks, states and raycast hits. `module` is
    // therefore null and At cannot be used in them.
    UiRaycast() : UiFixture(false) {}

    // Pairs a button with its click count. Each one lives on the heap, because the click handler
    // keeps its address and that address must hold while `buttons_` grows.
    struct Clickable {
        Button* button;
        int clicks = 0;
    };
    Clickable* MakeButton(const std::string& name, Object* parent, Vector2 position, Vector2 size) {
        Image* img = MakeImage(name, parent, position, size, Color::White());
        auto c = std::make_unique<Clickable>();
        c->button = img->gameObject().AddComponent<Button>();
        Clickable* raw = c.get();
        // The handler captures the plain pointer; the unique_ptr itself goes into `buttons_` on
        // the next line.
        c->button->onClick.Connect([raw] { ++raw->clicks; });
        buttons_.push_back(std::move(c));
        return raw;
    }

private:
    // Owns the counters until the fixture ends, so they outlast the buttons that a test destroys
    // on its way.
    std::vector<std::unique_ptr<Clickable>> buttons_;
};

// One row of the table: `change` alters the finished tree before the tap, and `frontClicked` says
// which of the two buttons must get the click.
struct FrontCase {
    const char* name;
    std::function<void(Object& canvas, Object& holder, Object& front)> change;
    Vector2 tap;
    bool frontClicked;
};

// Each row builds Canvas > Back and Canvas > Holder > Front. Back is 300 × 300 and covers x
// 210..510; Front is 100 × 100 and covers x 310..410. A tap at the centre lies in both, while one
// at x 450 lies in Back alone.
TEST_F(UiRaycast, ClickGoesToTheTopmostWidgetOnly) {
    const Vector2 centre{360, 640};
    const FrontCase cases[] = {
        {"later sibling is on top", [](Object&, Object&, Object&) {}, centre, true},
        {"outside the front one", [](Object&, Object&, Object&) {}, {360 + 90, 640}, false},
        {"front group does not block",
         [](Object&, Object&, Object& f) { f.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, centre,
         false},
        {"a group above does not block",
         [](Object&, Object& holder, Object&) { holder.AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         centre, false},
        {"a group ignoring its parents blocks again",
         [](Object&, Object& holder, Object& f) {
             // The holder's group would let the pointer through to Back, as in the row before.
             // Front's own group stops that setting from reaching it, so it takes the click again.
             holder.AddComponent<CanvasGroup>()->blocksRaycasts = false;
             f.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         centre, true},
        {"front is no raycast target",
         [](Object&, Object&, Object& f) { f.GetComponent<Image>()->raycastTarget = false; }, centre, false},
        {"front is inactive", [](Object&, Object&, Object& f) { f.SetActive(false); }, centre, false},
        {"front's graphic is disabled",
         [](Object&, Object&, Object& f) { f.GetComponent<Image>()->SetEnabled(false); }, centre, false},
        {"a mask above cuts the front one off",
         [](Object&, Object& holder, Object&) {
             holder.AddComponent<Mask>();
             holder.GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
             holder.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
             holder.GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
         },
         centre, false},
        {"a clip rect above cuts the front one off",
         [](Object&, Object& holder, Object&) {
             holder.AddComponent<RectMask2D>();
             holder.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.2f, 1});
         },
         centre, false},
        {"front in a canvas sorted below",
         [](Object&, Object& holder, Object&) {
             // The nested canvas sorts by its own order once `overrideSorting` is set. At -1 it
             // falls behind the outer canvas's 0, so Back wins although Front comes later in the
             // tree.
             auto* c = holder.AddComponent<Canvas>();
             c->overrideSorting = true;
             c->sortingOrder = -1;
         },
         centre, false},
        {"front in a canvas sorted above",
         [](Object&, Object& holder, Object&) {
             // Front wins here as in the unchanged tree, which shows that a button inside a nested
             // canvas still gets its click.
             auto* c = holder.AddComponent<Canvas>();
             c->overrideSorting = true;
             c->sortingOrder = 1;
         },
         centre, true},
    };
    for (const FrontCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        Clickable* back = MakeButton("Back", &canvas->gameObject(), {0, 0}, {300, 300});
        RectTransform* holder = MakeRect("Holder", &canvas->gameObject(), {0, 0}, {0, 0});
        // Anchored to opposite corners with a zero size delta, the holder fills the canvas, so
        // Front is still centred on the screen.
        holder->SetAnchors({0, 0}, {1, 1});
        Clickable* front = MakeButton("Front", &holder->gameObject(), {0, 0}, {100, 100});
        c.change(canvas->gameObject(), holder->gameObject(), front->button->gameObject());
        Tap(c.tap);
        Frame();
        // Both counters are checked, so a click that reaches both buttons or neither one fails the
        // row.
        EXPECT_EQ(front->clicks, c.frontClicked ? 1 : 0);
        EXPECT_EQ(back->clicks, c.frontClicked ? 0 : 1);
        // Removes the whole tree before the next row. Otherwise its buttons would lie under the
        // same tap at the same canvas order.
        world().DestroyImmediate(&canvas->gameObject());
    }
}

// The canvas with the higher order is created first, so creation order and sorting order disagree:
// at 5 against 0 the order decides and A is clicked.
TEST_F(UiRaycast, HigherCanvasOrderIsInFront) {
    Canvas* high = MakeCanvas("High", 5);
    Clickable* a = MakeButton("A", &high->gameObject(), {0, 0}, {100, 100});
    Canvas* low = MakeCanvas("Low", 0);
    Clickable* b = MakeButton("B", &low->gameObject(), {0, 0}, {100, 100});
    Tap({360, 640});
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 0);
    // At equal orders the canvas drawn last is on top.
    high->sortingOrder = 0;
    // Now both orders are 0 and Low, created later, is on top, so the click goes to B and A's
    // count stays at 1.
    Tap({360, 640});
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 1);

    // The list holds covered objects too, sorted front to back; the first entry is the one that a
    // tap would reach.
    auto hits = h.engine().events().RaycastAll({360, 640});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &b->button->gameObject());
    EXPECT_EQ(hits[1].object, &a->button->gameObject());
}

TEST_F(UiRaycast, ChildGraphicsClickTheirButton) {
    Canvas* canvas = MakeCanvas();
    Clickable* play = MakeButton("Play", &canvas->gameObject(), {0, 0}, {200, 80});
    // The label lies over the tap point and has no button of its own, so the click has to pass up
    // to its parent.
    MakeImage("Label", &play->button->gameObject(), {0, 0}, {180, 60}, Color::Black());
    Tap({360, 640});
    EXPECT_EQ(play->clicks, 1);
    // Pressing, then moving off before the release, is no click.
    Down({360, 640});
    // The button covers y 600..680, so the release at 900 falls outside it and the count stays at
    // 1 from the earlier tap.
    Move({360, 900});
    Up({360, 900});
    EXPECT_EQ(play->clicks, 1);
}

TEST_F(UiRaycast, NonInteractableButtonsDoNotClick) {
    Canvas* canvas = MakeCanvas();
    Clickable* own = MakeButton("Own", &canvas->gameObject(), {-200, 0}, {100, 100});
    // Two ways to switch a button off: Own by its own flag, Grouped by a group on its parent.
    // Their centres are at x 160 and x 560.
    own->button->interactable = false;
    RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {200, 0}, {200, 200});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Clickable* grouped = MakeButton("Grouped", &panel->gameObject(), {0, 0}, {100, 100});
    Tap({160, 640});
    Tap({560, 640});
    EXPECT_EQ(own->clicks, 0);
    EXPECT_EQ(grouped->clicks, 0);
    // The group's setting shows in the button's state although the button's own flag was not
    // touched.
    EXPECT_EQ(grouped->button->currentState(), Selectable::State::Disabled);
    // The group is read anew for later input, so the same button clicks without being rebuilt.
    group->interactable = true;
    Tap({560, 640});
    EXPECT_EQ(grouped->clicks, 1);
}

TEST_F(UiRaycast, InputScriptsTapUiObjectsByName) {
    Canvas* canvas = MakeCanvas();
    // The two buttons are at (510, 240) and (210, 240). The script gives a path rather than a
    // place, so the tap point has to come from the named object.
    Clickable* play = MakeButton("Btn_Play", &canvas->gameObject(), {150, -400}, {120, 60});
    Clickable* other = MakeButton("Btn_Other", &canvas->gameObject(), {-150, -400}, {120, 60});
    std::optional<std::string> scene;
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse(
        nlohmann::ordered_json::parse(R"([{"t": 0.1, "tap": "Canvas/Btn_Play"}])"), scene, steps, error))
        << error;
    h.engine().AddInputSource(std::make_unique<ScriptedInput>(scene, steps));
    // Half a second runs past the step at 0.1 s and leaves time for both the press and the
    // release.
    h.StepSeconds(0.5);
    EXPECT_EQ(play->clicks, 1);
    EXPECT_EQ(other->clicks, 0);
}

TEST_F(UiRaycast, ButtonsMakeTheCallsWiredToThem) {
    Canvas* canvas = MakeCanvas();
    Clickable* play = MakeButton("Play", &canvas->gameObject(), {0, 0}, {100, 100});
    Object* target = world().CreateObject("Target");
    auto* t = target->AddComponent<ui_calls::ClickTarget>();
    // Each entry holds a target, a method name and an argument. They are called in list order,
    // which the recorded calls confirm.
    play->button->onClickCalls = {{target, "Count", ""}, {target, "Say", "hi"}, {target, "Missing", ""}};
    // Created before the tap, so that it catches the errors logged while the click is handled.
    testing_support::LogCapture log;
    Tap({360, 640});
    EXPECT_EQ(play->clicks, 1);
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Count", "Say hi"}));
    EXPECT_EQ(log.Count(LogType::Error, "Button 'Canvas/Play' onClick: 'Target' has no method 'Missing'"), 1);
    // Once the target is destroyed `t` dangles, so its calls are not read again. The second tap
    // still raises onClick, taking the count to 2, and the wired call reports the missing target
    // instead of running.
    world().DestroyImmediate(target);
    Tap({360, 640});
    EXPECT_EQ(play->clicks, 2);
    EXPECT_EQ(log.Count(LogType::Error, "the target of 'Count' is gone"), 1);
}

}  // namespace
