// The selected UI object: taken by pressed selectables, lost by presses elsewhere, set from code,
// gone with its object; select and deselect reach their handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "support/LogCapture.h"

namespace ui_selection {

// Writes "name.select" / "name.deselect" to a shared log; may run a hook from its handler.
class SelectLog : public engine::Component, public engine::ISelectHandler, public engine::IDeselectHandler {
    RV_COMPONENT(SelectLog, engine::Component)
public:
    // Borrowed, and used without a null check, so it has to be set before the object can be
    // selected.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onSelect;
    void OnSelect(engine::BaseEventData& e) override {
        // The suffix appears only if the event names some other object, so the plain "A.select"
        // strings expected below also check the event's data.
        log->push_back(gameObject().name() + ".select" +
                       (e.selectedObject.get() == &gameObject() ? "" : " (selected is another)"));
        if (onSelect) onSelect();
    }
    void OnDeselect(engine::BaseEventData& e) override {
        // On a deselect the event must still name the object that is losing the selection, not the
        // one about to gain it.
        log->push_back(gameObject().name() + ".deselect" +
                       (e.selectedObject.get() == &gameObject() ? "" : " (selected is another)"));
    }
};

RV_REGISTER_TYPE(SelectLog)
void SelectLog::Describe(engine::TypeBuilder<SelectLog>&) {}

}  // namespace ui_selection

namespace {

using namespace engine;
using ui_selection::SelectLog;

// Two buttons write to one shared list, which therefore shows the order of events across objects
// as well as within each one.
class Selection : public ui_test::UiFixture {
protected:
    Selection() : UiFixture(false) {}

    void SetUp() override {
        canvas = MakeCanvas();
        a = MakeButton("A", {-200, 0});
        b = MakeButton("B", {200, 0});
        // A picture that takes pointers but selects nothing.
        MakeImage("Picture", &canvas->gameObject(), {0, 400}, {200, 200}, Color::White());
    }

    Button* MakeButton(const std::string& name, Vector2 at) {
        Image* img = MakeImage(name, &canvas->gameObject(), at, {160, 160}, Color::White());
        auto* log = img->gameObject().AddComponent<SelectLog>();
        // The list belongs to the fixture; the pointer is set here, before a test can press the
        // button.
        log->log = &events;
        return img->gameObject().AddComponent<Button>();
    }
    EventSystem& system() { return h.engine().events(); }
    Object* selected() { return system().currentSelectedGameObject(); }

    // Screen points for the layout made in SetUp, whose positions count from the middle at (360,
    // 640): A at -200 gives x = 160, B at 200 gives 560, and the picture at y = 400 gives 1040.
    // kNothing lies 440 below the middle, clear of all three.
    static constexpr Vector2 kA{160, 640}, kB{560, 640}, kPicture{360, 1040}, kNothing{360, 200};
    Canvas* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> events;
};

TEST_F(Selection, PressesMoveTheSelection) {
    EXPECT_EQ(selected(), nullptr);
    Down(kA);
    EXPECT_EQ(selected(), &a->gameObject()) << "taken at the press, before the release";
    Up(kA);
    EXPECT_EQ(selected(), &a->gameObject()) << "kept after the click";
    Tap(kA);
    EXPECT_EQ(events, (std::vector<std::string>{"A.select"})) << "pressing it again sends nothing";

    Tap(kB);
    EXPECT_EQ(selected(), &b->gameObject());
    Tap(kPicture);
    EXPECT_EQ(selected(), nullptr) << "a press on an object that selects nothing clears it";
    // B is selected again so that the press on nothing has a selection to take away.
    Tap(kB);
    Tap(kNothing);
    EXPECT_EQ(selected(), nullptr) << "so does a press on nothing at all";
    // When the selection is cleared between two buttons, the old one's deselect comes before the
    // new one's select.
    EXPECT_EQ(events, (std::vector<std::string>{"A.select", "A.deselect", "B.select", "B.deselect", "B.select",
                                                "B.deselect"}));
}

TEST_F(Selection, ANonInteractableSelectableIsNotSelectedAndTakesTheSelectionAway) {
    b->interactable = false;
    Tap(kA);
    Tap(kB);
    EXPECT_EQ(selected(), nullptr);
    // B leaves no entry at all: the press on it only takes the selection from A.
    EXPECT_EQ(events, (std::vector<std::string>{"A.select", "A.deselect"}));
}

TEST_F(Selection, CodeSetsTheSelectionWithTheSameEvents) {
    system().SetSelectedGameObject(&a->gameObject());
    // Setting the object that is already selected sends nothing, hence the single "A.select" in
    // the list below.
    system().SetSelectedGameObject(&a->gameObject());
    system().SetSelectedGameObject(&b->gameObject());
    EXPECT_EQ(selected(), &b->gameObject());
    system().SetSelectedGameObject(nullptr);
    EXPECT_EQ(selected(), nullptr);
    // Any object can hold it; an inactive one cannot.
    Object* plain = world().CreateObject("Plain");
    system().SetSelectedGameObject(plain);
    EXPECT_EQ(selected(), plain);
    b->gameObject().SetActive(false);
    // Asking for an inactive object is not simply ignored: "Plain" loses the selection and nothing
    // takes its place.
    system().SetSelectedGameObject(&b->gameObject());
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"A.select", "A.deselect", "B.select", "B.deselect"}));
}

TEST_F(Selection, ADestroyedOrDeactivatedObjectIsNoLongerSelected) {
    // `lose` receives both the selected object and its parent; each case uses the one it needs.
    struct Case {
        const char* name;
        std::function<void(Object& lost, Object& holder)> lose;
    };
    const Case cases[] = {
        {"destroyed", [this](Object& o, Object&) { world().Destroy(&o); }},
        {"deactivated", [](Object& o, Object&) { o.SetActive(false); }},
        {"its parent deactivated", [](Object&, Object& holder) { holder.SetActive(false); }},
        {"deactivated and active again at once",
         [](Object& o, Object&) {
             // The object is active again before the next frame, so a check of its state made only
             // then would miss the change.
             o.SetActive(false);
             o.SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // In front of the fixture's buttons: the one to lose where A is.
        Canvas* front = MakeCanvas("Front", 1);
        RectTransform* holder = MakeRect("Holder", &front->gameObject(), {0, 0}, {0, 0});
        // Anchors from corner to corner with no extra size make the holder fill its canvas, so
        // "Lost" at -200 lands exactly on kA, over button A.
        holder->SetAnchors({0, 0}, {1, 1});
        Image* img = MakeImage("Lost", &holder->gameObject(), {-200, 0}, {160, 160}, Color::White());
        img->gameObject().AddComponent<SelectLog>()->log = &events;
        img->gameObject().AddComponent<Button>();
        Ref<Object> lost(&img->gameObject());

        Tap(kA);
        ASSERT_EQ(selected(), lost.get());
        c.lose(*lost, holder->gameObject());
        Frame();
        // Matters for the case that deactivated the parent: becoming active again must not bring
        // the selection back.
        holder->gameObject().SetActive(true);
        EXPECT_EQ(selected(), nullptr);
        // Selecting something else is when a late deselect for the lost object would show up in
        // the list.
        Tap(kB);
        EXPECT_EQ(events, (std::vector<std::string>{"Lost.select", "B.select"}))
            << "no deselect reaches the lost object, then or later";
        // Each turn has to start with nothing selected. The "B.deselect" this writes is dropped by
        // the clear at the top of the loop.
        system().SetSelectedGameObject(nullptr);
        world().DestroyImmediate(&front->gameObject());
    }
}

TEST_F(Selection, TheSelectionCannotChangeFromInsideItsHandlers) {
    // Runs inside A's OnSelect, while the change to A is still being announced.
    a->GetComponent<SelectLog>()->onSelect = [this] { system().SetSelectedGameObject(&b->gameObject()); };
    testing_support::LogCapture log;
    Tap(kA);
    EXPECT_EQ(selected(), &a->gameObject());
    EXPECT_EQ(log.Count(LogType::Error, "cannot change from inside a select or deselect handler"), 1);
    // The flag must drop once the handlers are done, even after a refused request.
    EXPECT_FALSE(system().alreadySelecting());
}

}  // namespace
