// Event triggers authored in content: each entry makes its calls when its event reaches the object.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/EventTrigger.h"
#include "support/LogCapture.h"

namespace ui_trigger {

// What the authored calls reach.
class TriggerTarget : public engine::Component {
    RV_COMPONENT(TriggerTarget, engine::Component)
public:
    std::vector<std::string> calls;
    void Note(const std::string& what) { calls.push_back(what); }
    // Needs a parent with a child named "Mask". In the test that calls it, Mask carries the very
    // trigger whose calls are being made, so the trigger's object goes inactive halfway through
    // its list.
    void Hide() {
        calls.push_back("Hide");
        gameObject().transform().parent()->Find("Mask")->gameObject().SetActive(false);
    }
};

RV_REGISTER_TYPE(TriggerTarget)
void TriggerTarget::Describe(engine::TypeBuilder<TriggerTarget>& b) {
    // The "method" strings in the authored JSON are matched against these registered names, so
    // renaming one here breaks the trees below.
    b.Method("Note", &TriggerTarget::Note).Method("Hide", &TriggerTarget::Hide);
}

}  // namespace ui_trigger

namespace {

using namespace engine;
using ui_trigger::TriggerTarget;

// A screen-wide panel with a trigger listening to every kind of event; its entries note the event's
// name on "Target", the click one twice (two calls in its list).
constexpr const char* kPanel = R"({"id": 1, "name": "Guide", "components": [
    {"type": "Canvas"}],
  "children": [
    {"id": 2, "name": "Mask", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": [0, 0, 0, 0.7]},
       {"type": "EventTrigger", "triggers": [
          {"eventID": 2, "callback": [{"target": 3, "method": "Note", "argument": "PointerDown"}]},
          {"eventID": 3, "callback": [{"target": 3, "method": "Note", "argument": "PointerUp"}]},
          {"eventID": 4, "callback": [{"target": 3, "method": "Note", "argument": "PointerClick"},
                                      {"target": 3, "method": "Note", "argument": "again"}]},
          {"eventID": 13, "callback": [{"target": 3, "method": "Note", "argument": "BeginDrag"}]},
          {"eventID": 5, "callback": [{"target": 3, "method": "Note", "argument": "Drag"}]},
          {"eventID": 14, "callback": [{"target": 3, "method": "Note", "argument": "EndDrag"}]},
          {"eventID": 0, "callback": [{"target": 3, "method": "Note", "argument": "PointerEnter"}]},
          {"eventID": 1, "callback": [{"target": 3, "method": "Note", "argument": "PointerExit"}]},
          {"eventID": 9, "callback": [{"target": 3, "method": "Note", "argument": "Select"}]},
          {"eventID": 10, "callback": [{"target": 3, "method": "Note", "argument": "Deselect"}]}]}]},
    {"id": 3, "name": "Target", "components": [{"type": "TriggerTarget"}]}]})";

// Builds object trees from JSON and keeps plain pointers to the trigger under test and to the
// component that records its calls. Both stay null until Load or the test itself looks them up,
// and Calls reads through `target`, so a tree must be built first.
class Triggers : public ui_test::UiFixture {
protected:
    Triggers() : UiFixture(false) {}

    Object* Build(const std::string& tree) {
        // The prefab is local to this function, while the returned tree goes on being used after
        // it is gone.
        Prefab prefab("Guide", std::make_unique<Json>(Json::parse(tree)), "test");
        Object* root = Prefab::Instantiate(prefab);
        EXPECT_TRUE(root);
        return root;
    }
    void Load() {
        root = Build(kPanel);
        ASSERT_TRUE(root);
        mask = root->transform().Find("Mask")->gameObject().GetComponent<EventTrigger>();
        target = root->transform().Find("Target")->gameObject().GetComponent<TriggerTarget>();
        ASSERT_TRUE(mask && target);
    }
    // Takes the calls noted so far.
    std::vector<std::string> Calls() { return std::exchange(target->calls, {}); }

    Object* root = nullptr;
    EventTrigger* mask = nullptr;
    TriggerTarget* target = nullptr;
};

TEST_F(Triggers, AuthoredEntriesAreRead) {
    Load();
    ASSERT_EQ(mask->triggers.size(), 10u);
    // Entries keep their authored order, not the order of their ids: index 2 is the third entry,
    // with eventID 4, and index 3 is the one with eventID 13, though 5 comes later in the list.
    EXPECT_EQ(mask->triggers[2].eventID, EventTriggerType::PointerClick);
    ASSERT_EQ(mask->triggers[2].callback.size(), 2u);
    // The authored target 3 is an id within the tree; after instantiation it has become a
    // reference to the live "Target" object.
    EXPECT_EQ(mask->triggers[2].callback[1].target.get(), &target->gameObject());
    EXPECT_EQ(mask->triggers[2].callback[1].argument, "again");
    EXPECT_EQ(mask->triggers[3].eventID, EventTriggerType::BeginDrag);
}

TEST_F(Triggers, EachEventMakesTheCallsOfItsEntries) {
    Load();
    std::vector<EventTriggerType> raised;
    // Records events, not authored calls, so a click counts once here although its entry makes two
    // calls.
    mask->onTrigger.Connect([&](EventTriggerType t, BaseEventData&) { raised.push_back(t); });

    // Hovering first puts PointerEnter in a list of its own. Calls empties the record as it
    // returns it, so each expectation below covers only the steps since the previous one.
    Move({100, 100});  // the mouse hovers in
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PointerEnter"}));
    Tap({100, 100});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PointerDown", "PointerUp", "PointerClick", "again"}));
    Down({100, 100});
    // The first move while pressed gives both BeginDrag and Drag, the second only another Drag.
    // The release still counts as a click because it happens over the object that was pressed, and
    // EndDrag comes after that click.
    Move({200, 100});
    Move({300, 120});
    Up({300, 120});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PointerDown", "BeginDrag", "Drag", "Drag", "PointerUp",
                                                 "PointerClick", "again", "EndDrag"}));

    // The presses above brought no Select, so the selection is set from code to reach the last two
    // entries.
    h.engine().events().SetSelectedGameObject(&mask->gameObject());
    h.engine().events().SetSelectedGameObject(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Select", "Deselect"}));
    // One for the hover, three for the tap (down, up, click), seven for the drag (down, begin, two
    // drags, up, click, end) and two for the selection make 13.
    EXPECT_EQ(raised.size(), 13u) << "code hears every event that arrives, one raise an event";
    EXPECT_EQ(raised.front(), EventTriggerType::PointerEnter);
}

TEST_F(Triggers, EntriesOfOneEventOnlyAndNothingWhileDisabled) {
    // Three entries share the click. The second hides the trigger's own object before its last
    // call, and the third names a method that TriggerTarget does not register.
    root = Build(R"({"id": 1, "name": "Guide", "components": [{"type": "Canvas"}], "children": [
        {"id": 2, "name": "Mask", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image"},
           {"type": "EventTrigger", "triggers": [
              {"eventID": 4, "callback": [{"target": 3, "method": "Note", "argument": "first"}]},
              {"eventID": 4, "callback": [{"target": 3, "method": "Hide"},
                                          {"target": 3, "method": "Note", "argument": "after hiding"}]},
              {"eventID": 4, "callback": [{"target": 3, "method": "Missing"}]}]}]},
        {"id": 3, "name": "Target", "components": [{"type": "TriggerTarget"}]}]})");
    ASSERT_TRUE(root);
    mask = root->transform().Find("Mask")->gameObject().GetComponent<EventTrigger>();
    target = root->transform().Find("Target")->gameObject().GetComponent<TriggerTarget>();

    mask->SetEnabled(false);
    Tap({360, 640});
    EXPECT_TRUE(Calls().empty()) << "a disabled trigger reacts to nothing";

    mask->SetEnabled(true);
    // Created after the tap on the disabled trigger, so the count below covers the second tap
    // alone.
    testing_support::LogCapture log;
    Tap({360, 640});
    // Every entry of the click runs in order, even once a call has hidden the trigger's object.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "Hide", "after hiding"}));
    // The error also proves that the third entry was reached after the object had been hidden,
    // since that entry leaves nothing in the recorded calls.
    EXPECT_EQ(log.Count(LogType::Error, "EventTrigger 'Guide/Mask' PointerClick: 'Target' has no method 'Missing'"),
              1);
    EXPECT_FALSE(mask->gameObject().activeInHierarchy());
}

TEST_F(Triggers, AnUnknownEventIsReportedWhenTheTriggerWakes) {
    // Must exist before the tree is built, because the warning is logged while Build instantiates
    // it.
    testing_support::LogCapture log;
    root = Build(R"({"name": "Odd", "components": [{"type": "Canvas"},
        {"type": "EventTrigger", "triggers": [{"eventID": 4}, {"eventID": 77}]}]})");
    ASSERT_TRUE(root);
    // The message counts entries from one: eventID 77 sits at index 1 and is reported as entry 2.
    EXPECT_EQ(log.Count(LogType::Warning, "EventTrigger 'Odd': entry 2 has an unknown eventID 77; it never runs"), 1);
    EXPECT_EQ(EventTriggerTypeName(EventTriggerType::EndDrag), "EndDrag");
}

}  // namespace
