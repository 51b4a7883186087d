// The interactive widgets driven by pointer and text input: toggles and their groups, sliders, input
// fields and scroll views.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using namespace engine;

// Base of the widget fixtures below: it puts a canvas in place, and each derived fixture builds
// its widget under root(). A widget placed at offset (0, 0) takes its taps at pointer position
// (360, 640).
class Widgets : public ui_test::UiFixture {
protected:
    Widgets() : UiFixture(false) { canvas = MakeCanvas(); }
    Object& root() { return canvas->gameObject(); }
    Canvas* canvas;
};

// ---- Toggles ----

struct ToggleRow {
    Toggle* toggle;
    Image* check;
    std::vector<bool> changes;
};

class Toggles : public Widgets {
protected:
    // Builds three toggles in a row and puts them in one group. An onIndex of -1 matches no i, so
    // the three start off and the group has to pick one itself when switching off is not allowed.
    void MakeGroup(bool allowSwitchOff, int onIndex) {
        Object* g = world().CreateObject("Group", &root().transform());
        group = g->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            Image* box = MakeImage("Toggle" + std::to_string(i), g, {-200.0f + 200.0f * i, 0}, {100, 100},
                                   Color::White());
            Image* check = MakeImage("Check", &box->gameObject(), {0, 0}, {50, 50}, Color::Black());
            // Rows live behind unique_ptr because the listener keeps a raw pointer to its row:
            // growing the vector moves the pointers but leaves the rows where they are.
            auto row = std::make_unique<ToggleRow>();
            row->check = check;
            row->toggle = box->gameObject().AddComponent<Toggle>();
            row->toggle->graphic = check;
            row->toggle->SetIsOnWithoutNotify(i == onIndex);
            row->toggle->SetGroup(group);
            ToggleRow* raw = row.get();
            row->toggle->onValueChanged.Connect([raw](bool on) { raw->changes.push_back(on); });
            rows.push_back(std::move(row));
        }
        Frame();  // the group's Start
    }
    // Pointer position of toggle i: MakeGroup's offset of -200 + 200 * i counted from x 360, so
    // toggle 0 is at 160, toggle 1 at 360 and toggle 2 at 560. Change both together.
    Vector2 Centre(int i) const { return {160.0f + 200.0f * i, 640}; }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (const auto& r : rows) s.push_back(r->toggle->isOn());
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<std::unique_ptr<ToggleRow>> rows;
};

TEST_F(Toggles, AGroupKeepsOneOn) {
    MakeGroup(false, 0);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    Tap(Centre(1));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(rows[0]->changes, std::vector<bool>{false});
    EXPECT_EQ(rows[1]->changes, std::vector<bool>{true});
    EXPECT_FALSE(rows[0]->check->enabled());
    EXPECT_TRUE(rows[1]->check->enabled());
    // Clicking the one that is on leaves it on.
    Tap(Centre(1));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // Still the single entry from the first tap: a tap that leaves the state as it was must not
    // notify again.
    EXPECT_EQ(rows[1]->changes, std::vector<bool>{true});
    // Turning one on from code turns the others off too.
    rows[2]->toggle->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(Toggles, AGroupThatAllowsSwitchingOffCanHaveNoneOn) {
    MakeGroup(true, 2);
    Tap(Centre(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
    Tap(Centre(0));
    Tap(Centre(1));
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

TEST_F(Toggles, AGroupStartsWithOneOnWhenNoneIs) {
    MakeGroup(false, -1);
    // No tap has happened; the group turned on its first toggle during the Frame at the end of
    // MakeGroup.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(Toggles, AToggleOutsideAGroupFlips) {
    Image* box = MakeImage("Solo", &root(), {0, 0}, {100, 100}, Color::White());
    auto* t = box->gameObject().AddComponent<Toggle>();
    std::vector<bool> changes;
    t->onValueChanged.Connect([&](bool on) { changes.push_back(on); });
    Tap({360, 640});
    Tap({360, 640});
    // The third tap must leave no trace: the expected list ends with the two flips made while the
    // toggle was interactable, off to on and back.
    t->interactable = false;
    Tap({360, 640});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// ---- Sliders ----

class Sliders : public Widgets {
protected:
    // A 400 × 40 slider at the centre (x 160..560, y 620..660) with a stretched fill area and handle area.
    Slider* MakeSlider() {
        Image* back = MakeImage("Slider", &root(), {0, 0}, {400, 40}, Color::White());
        slider = back->gameObject().AddComponent<Slider>();
        RectTransform* fillArea = MakeRect("Fill Area", &back->gameObject(), {0, 0}, {0, 0});
        // Anchors at opposite corners with zero size make the area as large as the slider, so an
        // anchor fraction inside it is the same fraction of the 400 pixel bar. The later checks on
        // anchorMin and anchorMax rest on that.
        fillArea->SetAnchors({0, 0}, {1, 1});
        fill = MakeImage("Fill", &fillArea->gameObject(), {0, 0}, {0, 0}, Color::Green());
        RectTransform* handleArea = MakeRect("Handle Area", &back->gameObject(), {0, 0}, {0, 0});
        handleArea->SetAnchors({0, 0}, {1, 1});
        handle = MakeImage("Handle", &handleArea->gameObject(), {0, 0}, {20, 0}, Color::Red());
        slider->fillRect = &fill->rectTransform();
        slider->handleRect = &handle->rectTransform();
        slider->onValueChanged.Connect([this](float v) { values.push_back(v); });
        return slider;
    }
    Slider* slider = nullptr;
    Image* fill = nullptr;
    Image* handle = nullptr;
    std::vector<float> values;
};

struct SliderCase {
    const char* name;
    Slider::Direction direction;
    float min, max;
    bool whole;
    Vector2 press;
    float pressed;  // value after the press
    Vector2 dragTo;
    float dragged;  // value after the drag
};

TEST_F(Sliders, PressAndDragSetTheValue) {
    using D = Slider::Direction;
    // The bar runs from x 160 to 560. Right to left, x 260 is 1 - 100 / 400 = 0.75. For whole
    // numbers, x 275 gives 115 / 400 * 10 = 2.875, rounded to 3, and x 330 gives 4.25, rounded to
    // 4. Beyond the end, x 700 would be 1.35 and is clamped to 1.
    const SliderCase cases[] = {
        {"left to right", D::LeftToRight, 0, 1, false, {260, 640}, 0.25f, {460, 640}, 0.75f},
        {"beyond the end", D::LeftToRight, 0, 1, false, {360, 640}, 0.5f, {700, 640}, 1.0f},
        {"right to left", D::RightToLeft, 0, 1, false, {260, 640}, 0.75f, {200, 650}, 0.9f},
        {"whole numbers", D::LeftToRight, 0, 10, true, {275, 640}, 3.0f, {330, 640}, 4.0f},
        {"a range", D::LeftToRight, -50, 50, false, {160, 640}, -50.0f, {560, 630}, 50.0f},
    };
    MakeSlider();
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves the whole table, so a case has to set these four fields afresh. New
        // cases should press away from the handle: there the value jumps to the pointer, on the
        // handle it would not.
        slider->direction = c.direction;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        Down(c.press);
        EXPECT_NEAR(slider->value(), c.pressed, 1e-3f);
        Move(c.dragTo);
        EXPECT_NEAR(slider->value(), c.dragged, 1e-3f);
        Up(c.dragTo);
        EXPECT_NEAR(slider->value(), c.dragged, 1e-3f);
        // The fill reaches to the value, the handle sits on it.
        const float n = slider->normalizedValue();
        const bool reversed = c.direction == D::RightToLeft;
        // The fill grows from the end where the minimum lies. Reversed, that is the right end, so
        // the left edge is the one that moves: at 0.9 anchorMin.x is 0.1.
        EXPECT_NEAR(reversed ? fill->rectTransform().anchorMin().x : fill->rectTransform().anchorMax().x,
                    reversed ? 1 - n : n, 1e-4f);
        EXPECT_NEAR(handle->rectTransform().anchorMin().x, reversed ? 1 - n : n, 1e-4f);
    }
    EXPECT_FALSE(values.empty());
}

TEST_F(Sliders, DraggingTheHandleKeepsItsGrip) {
    MakeSlider();
    slider->SetValue(0.5f);  // the handle's centre at x 360
    // 6 pixels right of the handle's centre but still on the 20 pixel handle. Jumping to the
    // pointer would give (366 - 160) / 400 = 0.515; keeping the grip leaves 0.5.
    Down({366, 640});
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    Move({406, 640});
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
    Up({406, 640});
    // Values from code are clamped and notify once per change.
    values.clear();
    // 7 is clamped to the maximum of 1, which is one change from 0.6. The second call clamps to
    // the same value and stays silent, as does SetValueWithoutNotify.
    slider->SetValue(7);
    slider->SetValue(7);
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(values, std::vector<float>{1.0f});
    EXPECT_NEAR(slider->value(), 0.2f, 1e-6f);
}

// ---- Input fields ----

class InputFields : public Widgets {
protected:
    // The field outlives the test's members; a field focused at the end would report into them.
    ~InputFields() override {
        if (field) {
            field->onValueChanged.DisconnectAll();
            field->onEndEdit.DisconnectAll();
        }
    }
    InputField* MakeField() {
        Image* box = MakeImage("Field", &root(), {0, 0}, {300, 60}, Color::White());
        field = box->gameObject().AddComponent<InputField>();
        RectTransform* label = MakeRect("Text", &box->gameObject(), {0, 0}, {280, 50});
        shown = label->gameObject().AddComponent<Text>();
        RectTransform* hint = MakeRect("Placeholder", &box->gameObject(), {0, 0}, {280, 50});
        placeholder = hint->gameObject().AddComponent<Text>();
        placeholder->text = "Type here";
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.Connect([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Connect([this](const std::string& s) { ended.push_back(s); });
        return field;
    }
    // Queues the text and runs a frame to deliver it. With no field focused the text is dropped,
    // not held back for the next focus, as PressingElsewhereEndsTheEdit shows.
    void Type(const std::string& text) {
        h.engine().input().PushText(text);
        Frame();
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFields, ScriptedTextGoesIntoTheFocusedField) {
    MakeField();
    std::optional<std::string> scene;
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    // The raw string leaves the escapes to the JSON parser, which turns \b into a backspace: a, b,
    // x, backspace, c ends as abc. The first text comes before the tap at 0.2 and finds no focused
    // field.
    ASSERT_TRUE(ScriptedInput::Parse(nlohmann::ordered_json::parse(R"([
        {"t": 0.1, "text": "ignored"},
        {"t": 0.2, "tap": "Canvas/Field"},
        {"t": 0.5, "text": "abx\bc"},
        {"t": 0.7, "text": "\n"}])"),
                                     scene, steps, error))
        << error;
    h.engine().AddInputSource(std::make_unique<ScriptedInput>(scene, steps));
    // At 0.4 s the tap has happened and the text at 0.5 has not: an empty field keeps its
    // placeholder even while focused.
    h.StepSeconds(0.4);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(placeholder->enabled());
    h.StepSeconds(0.2);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(shown->text, "abc");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changes, std::vector<std::string>{"abc"});
    h.StepSeconds(0.2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
}

// typed is sent in one go; text is what the field must hold afterwards and shown what its Text
// component displays, which differs for the masked types. A limit of 0 means no limit.
struct TypingCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* text;
    const char* shown;
};

TEST_F(InputFields, ContentTypesAndLimitsFilterTyping) {
    using T = InputField::ContentType;
    // Rejected characters are skipped and the rest goes on: for integers -12a-3.4 loses the a, the
    // second minus and the dot, giving -1234. Limits and backspace work on characters, not bytes:
    // ab你 counts as 3 although it takes 5 bytes in UTF-8.
    const TypingCase cases[] = {
        {"standard", T::Standard, 0, "Hi 你好!", "Hi 你好!", "Hi 你好!"},
        {"backspace over a Chinese character", T::Standard, 0, "你好\b", "你", "你"},
        {"backspace on nothing", T::Standard, 0, "\b\ba", "a", "a"},
        {"integer", T::IntegerNumber, 0, "-12a-3.4", "-1234", "-1234"},
        {"decimal", T::DecimalNumber, 0, "1.2.3x", "1.23", "1.23"},
        {"alphanumeric", T::Alphanumeric, 0, "a b_1é", "ab1", "ab1"},
        {"e-mail", T::EmailAddress, 0, "a b@c.d", "ab@c.d", "ab@c.d"},
        {"password", T::Password, 0, "abc", "abc", "***"},
        {"pin", T::Pin, 0, "12ab34", "1234", "****"},
        {"limit in characters", T::Standard, 3, "ab你好c", "ab你", "ab你"},
        {"colour tags stay text", T::Standard, 0, "<color=red>x", "<color=red>x", "<color=red>x"},
    };
    MakeField();
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        Tap({360, 640});
        ASSERT_TRUE(field->isFocused());
        Type(c.typed);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(shown->text, c.shown);
        EXPECT_FALSE(shown->richText);
    }
}

TEST_F(InputFields, PressingElsewhereEndsTheEdit) {
    MakeField();
    Type("lost");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap({360, 640});
    Type("kept");
    Tap({360, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"kept"});
    Type("more");
    EXPECT_EQ(field->text(), "kept");
    // A press on the field's own children keeps it focused.
    Tap({360, 640});
    Tap({300, 640});
    EXPECT_TRUE(field->isFocused());
}

// ---- Scroll views ----

class ScrollViews : public Widgets {
protected:
    // A 200 × 200 view at the centre (y 540..740) holding a 200 × 600 list hanging from its top.
    ScrollRect* MakeScroll(ScrollRect::MovementType type) {
        Image* view = MakeImage("Scroll", &root(), {0, 0}, {200, 200}, Color::White());
        scroll = view->gameObject().AddComponent<ScrollRect>();
        Image* list = MakeImage("Content", &view->gameObject(), {0, 0}, {0, 600}, Color::Blue());
        // Anchored along the view's top edge with the pivot at its own top, the list is as wide as
        // the view and its anchoredPosition.y is the distance scrolled: 0 at the top, 600 - 200 =
        // 400 at the end.
        list->rectTransform().SetAnchors({0, 1}, {1, 1});
        list->rectTransform().SetPivot({0.5f, 1});
        scroll->content = &list->rectTransform();
        scroll->horizontal = false;
        scroll->movementType = type;
        scroll->inertia = false;
        return scroll;
    }
    float ContentY() const { return scroll->content->anchoredPosition().y; }
    void Drag(Vector2 from, Vector2 to) {
        Down(from);
        Move(Vector2::Lerp(from, to, 0.5f));
        Move(to);
        Up(to);
    }
    ScrollRect* scroll = nullptr;
};

struct ScrollCase {
    const char* name;
    float dragBy;  // pointer movement upwards
    float contentY;
};

TEST_F(ScrollViews, ClampedContentStaysWithinTheView) {
    // The cases share one view and build on each other: 0 + 100 = 100, then 100 + 700 is held at
    // 400, then 400 - 900 is held at 0. Reordering them changes the expected values.
    const ScrollCase cases[] = {
        {"up a little", 100, 100},
        {"past the end", 700, 400},
        {"back down past the start", -900, 0},
    };
    MakeScroll(ScrollRect::MovementType::Clamped);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Presses near the bottom for an upward drag and near the top for a downward one, so that
        // both presses land inside the view's y 540..740.
        const float from = c.dragBy > 0 ? 560 : 720;
        Drag({360, from}, {360, from + c.dragBy});
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3f);
        Frame(5);
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3f);
    }
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);  // at the top
    // Normalized y runs from 1 at the top to 0 at the end, so the offset is (1 - y) * 400 and 0.25
    // gives 300.
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(ContentY(), 400, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(ContentY(), 300, 1e-3f);
}

TEST_F(ScrollViews, ElasticContentSpringsBack) {
    MakeScroll(ScrollRect::MovementType::Elastic);
    Down({360, 720});
    Move({360, 620});
    Move({360, 540});  // 180 past the start
    // Past the edge the content follows the pointer with resistance: the 180 pixel pull gives an
    // offset somewhere between 0 and -180.
    const float pulled = ContentY();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -180);
    Up({360, 540});
    Frame(60);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollViews, InertiaCarriesTheContentOn) {
    MakeScroll(ScrollRect::MovementType::Clamped);
    scroll->inertia = true;
    Down({360, 560});
    Move({360, 590});
    Move({360, 620});
    Up({360, 620});
    const float released = ContentY();
    Frame(10);
    EXPECT_GT(ContentY(), released + 10);
    Frame(600);
    EXPECT_NEAR(scroll->velocity().y, 0, 1e-4f);
    EXPECT_LE(ContentY(), 400.0f + 1e-3f);

    // A press on the view stops a glide.
    scroll->SetNormalizedPosition({0, 1});
    Down({360, 560});
    Move({360, 600});
    Up({360, 640});
    ASSERT_GT(scroll->velocity().y, 0);
    // The press alone has to zero the velocity, before a move or a release; the position held from
    // then on is compared exactly.
    Down({360, 600});
    EXPECT_EQ(scroll->velocity().y, 0);
    const float held = ContentY();
    Frame(5);
    EXPECT_EQ(ContentY(), held);
    Up({360, 600});
}

TEST_F(ScrollViews, ClickOnlyHandlersInTheContentStillGetClicks) {
    MakeScroll(ScrollRect::MovementType::Clamped);
    struct Clicks : Component, IPointerClickHandler {
        int count = 0;
        void OnPointerClick(PointerEventData&) override { ++count; }
    };
    Image* item = MakeImage("Item", &scroll->content->gameObject(), {0, -50}, {100, 60}, Color::Red());
    // Anchored to the list's top centre, the item has its middle 50 below the top of the view at y
    // 740, so the tap at y 690 hits it.
    item->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    auto* clicks = item->gameObject().AddComponent<Clicks>();
    Tap({360, 690});
    EXPECT_EQ(clicks->count, 1);
}

}  // namespace
