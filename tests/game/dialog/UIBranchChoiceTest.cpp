// The dialogue box: its creation, the typing of lines and questions, the pointers, the picture choices
// through real pointer input, its layout in both languages and the box's failures.
#include "level/UIBranchChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/GameData.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/UiScreen.h"

namespace rv {
namespace {

using dialog_testing::Strings;

// The helpers below measure objects in screen space, so a button, its bubble and the label can be
// compared although they hang under different parents.
class UIBranchChoiceTest : public dialog_testing::DialogFixture {
protected:
    static engine::Rect ScreenRect(const engine::Object& obj) { return testing_support::ScreenRect(obj); }
    // Edges count as inside, so a rect passes against an equal one: a bubble spanning x 0 to 720
    // still fits a screen of 0 to 720.
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
               inner.yMax() <= outer.yMax();
    }
    // Searches the direct children and takes the first one named "Icon". The result is null when
    // there is none, so a caller has to check it before reading the sprite.
    static engine::Image* IconOf(const engine::Object& button) {
        for (engine::Transform* child : button.transform().children()) {
            if (child->gameObject().name() == "Icon")
                return child->gameObject().GetComponent<engine::Image>();
        }
        return nullptr;
    }
    // The choice buttons under Root_Choice, the template left out.
    int ButtonsUnderRow() {
        // Counted from the hierarchy and not from List_Choice, so a button dropped from the list
        // but left alive under the row is still noticed.
        int n = 0;
        for (engine::Transform* child : Box().Root_Choice->children()) {
            if (&child->gameObject() != Box().Obj_BtnChoice.get()) ++n;
        }
        return n;
    }
    // The three sizes differ, so a button that took another picture's size fails the natural-size
    // check. The order matters: the position in this vector is the index a choice reports.
    std::vector<std::shared_ptr<engine::Sprite>> ThreePictures() {
        return {Picture("A", 100, 100, "#d9534f"), Picture("B", 120, 80, "#5cb85c"),
                Picture("C", 90, 140, "#428bca")};
    }
};

TEST_F(UIBranchChoiceTest, TheBoxIsMadeOnceAtItsPlaceAboveTheGameAndOutlivesSceneLoads) {
    EXPECT_EQ(UIBranchChoice::Instance(), nullptr);
    UIBranchChoice* box = UIBranchChoice::Init();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(UIBranchChoice::Instance(), box);
    // A second Init hands back the existing box instead of building another.
    EXPECT_EQ(UIBranchChoice::Init(), box);
    EXPECT_FALSE(SpeechShown());
    EXPECT_FALSE(ChoiceShown());

    Step(3);  // layout passes keep the place
    const engine::Vector3 at = box->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 200.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    engine::Canvas* canvas = engine::Canvas::Of(box->transform());
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->drawOrder(), 50) << "drawn above the windows";

    assets.Write("Scenes/Next.scene.json", R"({"objects": [{"id": 1, "name": "Thing"}]})");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("Next"));
    Step();
    EXPECT_EQ(UIBranchChoice::Instance(), box);
    // Counting over the whole world finds a duplicate box that the Instance() pointer alone would
    // not reveal.
    int boxes = 0;
    for (engine::Object* obj : engine().world().AllObjects(true)) {
        if (obj->GetComponent<UIBranchChoice>()) ++boxes;
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Errors(), Strings{});
}

// A replay or the way on loads another scene: the line and the choice the old scene's script put up go
// with it, and the next scene's choice works.
TEST_F(UIBranchChoiceTest, ASceneLoadTakesDownTheLineAndTheChoiceOfTheSceneBefore) {
    assets.Write("Scenes/Level.scene.json", R"({"objects": [{"id": 1, "name": "Thing"}]})");
    // The scene is loaded before anything is shown, so the line and the choice belong to it when
    // the next load comes.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("Level"));
    // Both callbacks write into this one list, so a late report from either the line or the choice
    // shows up in it.
    Strings heard;
    UIBranchChoice::ShowDialog("Someone is at the door.", true, 1.0f, [&] { heard.push_back("line"); });
    UIBranchChoice::CreatChoice("Who is it?", true, ThreePictures(),
                                [&](int i) { heard.push_back("pick " + std::to_string(i)); });
    Step(3);
    ASSERT_TRUE(SpeechShown());
    ASSERT_TRUE(ChoiceShown());
    // A copy of the references, because the load empties List_Choice. Each copied reference turns
    // false once its button is destroyed.
    std::vector<engine::Ref<engine::Object>> old = Box().List_Choice;
    // The screen point is taken while the button still exists; after the load there is no object
    // left to ask.
    const auto second = engine::UIModule::Of(engine()).ScreenPointOf(*old[1]);
    ASSERT_TRUE(second.has_value());

    // Loading the scene that is already active counts as a change too, as in a replay. The checks
    // that follow run without a step in between, so the takedown has to happen within the load
    // itself.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("Level"));
    EXPECT_FALSE(SpeechShown());
    EXPECT_FALSE(ChoiceShown());
    EXPECT_TRUE(Box().List_Choice.empty());
    EXPECT_FALSE(Box().OnSelect);
    // Long enough for the old line to have ended had it gone on: 23 characters at 0.05 s plus the
    // delay of 1 s make 2.15 s.
    harness->StepSeconds(3.0);
    for (const auto& button : old) EXPECT_FALSE(button) << "the old buttons are destroyed";
    EXPECT_EQ(ButtonsUnderRow(), 0);
    TapAt(*second);
    EXPECT_EQ(heard, Strings{}) << "the old scene's line and choice report nothing";
    EXPECT_FALSE(SpeechShown()) << "the old line does not type on";

    UIBranchChoice::CreatChoice("Who is it?", true, ThreePictures(),
                                [&](int i) { heard.push_back("pick " + std::to_string(i)); });
    Step(2);
    ASSERT_EQ(Box().List_Choice.size(), 3u);
    Tap(*Box().List_Choice[1]);
    EXPECT_EQ(heard, Strings{"pick 1"});
    EXPECT_EQ(Errors(), Strings{});
}

// When the callback runs, counted from the call, and whether the bubble is still up afterwards.
TEST_F(UIBranchChoiceTest, ALineEndsItsCharactersTimesTheSpeedPlusTheDelayAfterItStarts) {
    // The expected end is the number of characters times 0.05 s plus overDelay. A delay above zero
    // also hides the bubble at that moment, while a delay of zero leaves it up until HideDialog.
    struct Case {
        const char* name;
        std::string text;
        float overDelay;
        bool callback;
        double endsAfter;  // the callback, or the bubble's hiding without one
        bool shownAfter;
    };
    // Worked out: 20 x 0.05 + 2 = 3.0, 20 x 0.05 = 1.0, 0 x 0.05 = 0, 5 x 0.05 + 0.5 = 0.75 and 3
    // x 0.05 + 2 = 2.15. The Chinese line counts five characters, not its fifteen UTF-8 bytes.
    const std::vector<Case> cases = {
        {"20 letters with a delay of 2", "abcdefghijklmnopqrst", 2.0f, true, 3.0, false},
        {"20 letters without a delay", "abcdefghijklmnopqrst", 0.0f, true, 1.0, true},
        {"an empty line without a delay", "", 0.0f, true, 0.0, true},
        {"5 Chinese characters with a delay of 0.5", "谜题很有趣", 0.5f, true, 0.75, false},
        {"3 letters, a delay of 2 and no callback", "abc", 2.0f, false, 2.15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is made and given a frame before the clock is read, so its creation does not
        // count towards the measured time.
        Box();
        Step();
        const double start = Now();
        // Stays unset when the callback does not run, which keeps "not called" apart from "called
        // at time zero".
        std::optional<double> calledAt;
        std::optional<bool> shownInCallback;
        int calls = 0;
        // Left empty for the case without a callback; ShowDialog has to accept an empty function
        // and still hide the bubble on time.
        std::function<void()> onOver;
        if (c.callback) {
            onOver = [&] {
                ++calls;
                calledAt = Now();
                shownInCallback = SpeechShown();
            };
        }
        UIBranchChoice::ShowDialog(c.text, true, c.overDelay, onOver);
        // With no characters and no delay the callback runs inside ShowDialog, before any frame
        // passes. For the other cases the first operand makes this check pass.
        EXPECT_TRUE(c.endsAfter > 0 || calls == 1) << "an empty line ends at once";
        std::optional<double> hiddenAt;
        // Runs one second past the expected end, so a second call, a late hiding or a bubble that
        // hides when it should stay is still caught.
        while (Now() < start + c.endsAfter + 1.0) {
            // Keeps the first moment the bubble is seen hidden; later passes leave the value
            // alone.
            if (!SpeechShown() && !hiddenAt) hiddenAt = Now();
            // The callback saw the bubble still up, yet by the time the step that ran it is over
            // the bubble must be gone.
            if (calledAt && !c.shownAfter) {
                EXPECT_FALSE(SpeechShown()) << "hidden right after the callback";
            }
            Step();
        }
        if (c.callback) {
            ASSERT_TRUE(calledAt.has_value());
            EXPECT_EQ(calls, 1);
            // A frame lasts about 0.0167 s, so this tolerance does not let the end slip by even
            // one frame.
            EXPECT_NEAR(*calledAt - start, c.endsAfter, 1e-6);
            // Comparing the optional with true also fails when it was left unset.
            EXPECT_EQ(shownInCallback, true) << "the bubble goes after the callback";
        }
        if (c.shownAfter) {
            EXPECT_FALSE(hiddenAt.has_value());
            EXPECT_TRUE(SpeechShown());
            UIBranchChoice::HideDialog();
            EXPECT_FALSE(SpeechShown());
        } else {
            ASSERT_TRUE(hiddenAt.has_value());
            EXPECT_NEAR(*hiddenAt - start, c.endsAfter, 1e-6);
        }
        // Hiding the bubble does not clear the label, so the full text can be read in both
        // outcomes.
        EXPECT_EQ(SpeechText(), c.text);
    }
}

TEST_F(UIBranchChoiceTest, ANewLineReplacesOneStillTyping) {
    Box();
    Step();
    int first = 0;
    int second = 0;
    UIBranchChoice::ShowDialog("aaaaaaaa", true, 0.0f, [&] { ++first; });
    // The first letter shows at once and another follows every 3 frames, so 6 frames give 1 + 2 =
    // 3 letters of the 8.
    Step(6);
    EXPECT_EQ(SpeechText(), "aaa");
    const double start = Now();
    std::optional<double> secondAt;
    UIBranchChoice::ShowDialog("bb", false, 0.0f, [&] {
        ++second;
        secondAt = Now();
    });
    // The first line needed 0.4 s in all, so a callback that survived the replacement would have
    // run within this second.
    harness->StepSeconds(1.0);
    EXPECT_EQ(SpeechText(), "bb");
    EXPECT_EQ(first, 0) << "the replaced line's callback is dropped";
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(secondAt.has_value());
    // Two letters at 0.05 s, counted from the second call: the new line starts its own timing and
    // does not take over the old one's.
    EXPECT_NEAR(*secondAt - start, 0.1, 1e-6);
}

// The texts mix characters of different UTF-8 lengths, for example "€" with three bytes and "😀"
// with four. Typing by bytes would put broken characters in the label between steps.
TEST_F(UIBranchChoiceTest, ALineTypesWholeCharactersOneAStep) {
    struct Case {
        std::string text;
        Strings steps;  // the label after the start and after each further step of typing
    };
    const std::vector<Case> cases = {
        {"谜题很有趣", {"谜", "谜题", "谜题很", "谜题很有", "谜题很有趣"}},
        {"Hi,你好!", {"H", "Hi", "Hi,", "Hi,你", "Hi,你好", "Hi,你好!"}},
        {"€😀é", {"€", "€😀", "€😀é"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Box();
        Step();
        UIBranchChoice::ShowDialog(c.text, true, 0.0f, nullptr);
        // Read before any frame runs: the first character is set by ShowDialog itself.
        Strings seen = {SpeechText()};
        // Starts at 1 because the first entry is already collected; five characters therefore take
        // four rounds, or 12 frames.
        for (std::size_t i = 1; i < c.steps.size(); ++i) {
            Step(3);  // 0.05 s at 60 frames a second
            seen.push_back(SpeechText());
        }
        EXPECT_EQ(seen, c.steps);
    }
}

TEST_F(UIBranchChoiceTest, ThePointerShowsOnTheSideAsked) {
    const auto icons = std::vector<std::shared_ptr<engine::Sprite>>{Picture("A", 100, 100)};
    // Going left, right and left again on the same box proves that the arrow of the previous side
    // is switched off in both directions.
    for (bool isLeft : {true, false, true}) {
        SCOPED_TRACE(isLeft ? "left" : "right");
        const std::string side = isLeft ? "left" : "right";
        UIBranchChoice::ShowDialog("line", isLeft, 0.0f, nullptr);
        // Pointer names both arrows when both show, so equality with one side also proves that the
        // other is hidden.
        EXPECT_EQ(Pointer(Box().DialogNormalArrow), side);
        UIBranchChoice::CreatChoice("question", isLeft, icons, [](int) {});
        EXPECT_EQ(Pointer(Box().DialogChoiceArrow), side);
        Step();
    }
}

TEST_F(UIBranchChoiceTest, ThreePicturesGiveThreeButtonsAndPressingTheSecondReportsOne) {
    const auto icons = ThreePictures();
    Strings picks;
    UIBranchChoice::CreatChoice("Which one?", false, icons,
                                [&](int i) { picks.push_back(std::to_string(i)); });
    UIBranchChoice& box = Box();
    EXPECT_TRUE(ChoiceShown());
    ASSERT_EQ(box.List_Choice.size(), 3u);
    EXPECT_EQ(ButtonsUnderRow(), 3);
    Step(2);
    // Lies left of the screen, so the first button's centre passes the order check.
    float lastX = -1.0f;
    const engine::Rect bubble = ScreenRect(*box.Root_DialogChoice);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Object* button = box.List_Choice[i].get();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->activeInHierarchy());
        engine::Image* icon = IconOf(*button);
        ASSERT_NE(icon, nullptr);
        // Compares the sprite objects themselves, so the button at position i must carry exactly
        // the picture passed at position i.
        EXPECT_EQ(icon->sprite, icons[i]);
        EXPECT_EQ(icon->rect().size(), icons[i]->rect().size()) << "the picture at its natural size";
        const engine::Rect r = ScreenRect(*button);
        EXPECT_GT(r.center().x, lastX) << "left to right in order";
        lastX = r.center().x;
        EXPECT_TRUE(Inside(r, bubble)) << "inside the choice bubble";
    }
    EXPECT_NEAR(ScreenRect(*box.List_Choice[1]).center().x, bubble.center().x, 0.5f) << "the row is centred";
    // The question types like a line does: its 10 characters need 0.5 s, well within this second.
    harness->StepSeconds(1.0);
    EXPECT_EQ(QuestionText(), "Which one?");

    // Copied before the tap, since the pick clears the box's own list while the test still has to
    // see the buttons destroyed.
    std::vector<engine::Ref<engine::Object>> buttons = box.List_Choice;
    const auto second = engine::UIModule::Of(engine()).ScreenPointOf(*buttons[1]);
    ASSERT_TRUE(second.has_value());
    TapAt(*second);
    // Indices start at zero, so the second button reports 1.
    EXPECT_EQ(picks, Strings{"1"});
    EXPECT_TRUE(box.List_Choice.empty());
    EXPECT_FALSE(ChoiceShown());
    Step();
    for (const auto& button : buttons) EXPECT_FALSE(button) << "every button is destroyed";
    EXPECT_EQ(ButtonsUnderRow(), 0);
    EXPECT_EQ(Sounds(), Strings{"Common:button"});
    EXPECT_EQ(Vibrations(), (std::vector<shell::ScriptedShell::Call>{{"PlayUIImpactFeedback", {"1"}}}));

    TapAt(*second);  // where the button was
    EXPECT_EQ(picks, Strings{"1"});
    // The repeated tap adds neither a pick nor a sound, so nothing pressable is left at that
    // point.
    EXPECT_EQ(Sounds(), Strings{"Common:button"});
}

TEST_F(UIBranchChoiceTest, ARowTooWideForTheBubbleIsShrunkToFitIt) {
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    // The right operand is a std::string, so the character is joined to it and the names are P0 to
    // P4.
    for (int i = 0; i < 5; ++i) icons.push_back(Picture('P' + std::to_string(i), 100, 100));
    // Five buttons at their normal width of 180 would take 900, more than the 720 of the whole
    // screen, so the row has to shrink.
    UIBranchChoice::CreatChoice("", true, icons, [](int) {});
    Step(2);
    const engine::Rect bubble = ScreenRect(*Box().Root_DialogChoice);
    ASSERT_EQ(Box().List_Choice.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const engine::Rect r = ScreenRect(*Box().List_Choice[i]);
        EXPECT_TRUE(Inside(r, bubble));
        if (i > 0) {
            EXPECT_FALSE(r.Overlaps(ScreenRect(*Box().List_Choice[i - 1])));
        }
    }

    // Replaces the wide row on the same box, which shows that the shrinking is worked out anew for
    // each choice and does not carry over.
    UIBranchChoice::CreatChoice("", true, {icons[0]}, [](int) {});
    Step(2);
    ASSERT_EQ(Box().List_Choice.size(), 1u);
    const engine::Rect single = ScreenRect(*Box().List_Choice[0]);
    EXPECT_NEAR(single.width, 180.0f, 0.5f) << "a row that fits keeps the buttons' size";
    // Uses the bubble measured with five buttons, so the bubble's centre must not have moved
    // either.
    EXPECT_NEAR(single.center().x, bubble.center().x, 0.5f);
}

TEST_F(UIBranchChoiceTest, WithTheVibrationSettingOffAChoiceOnlySounds) {
    GameData::SetVibrate(false);
    // No valid index is negative, so a choice that reports nothing cannot be mistaken for a pick
    // of 0.
    int picked = -1;
    UIBranchChoice::CreatChoice("", true, ThreePictures(), [&](int i) { picked = i; });
    Step(2);
    Tap(*Box().List_Choice[2]);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(Sounds(), Strings{"Common:button"});
    EXPECT_TRUE(Vibrations().empty());
}

TEST_F(UIBranchChoiceTest, AChoiceIsMadeOnceAndANewOneReplacesTheOneShown) {
    Strings picks;
    const auto icons = ThreePictures();
    // Two pictures here against three in the replacement: buttons left over from this choice would
    // bring the count under the row to five.
    UIBranchChoice::CreatChoice("old", true, {icons[0], icons[1]},
                                [&](int i) { picks.push_back("old " + std::to_string(i)); });
    Step();
    UIBranchChoice::CreatChoice("new", true, icons, [&](int i) {
        // The box must be done clearing the answered choice before it calls this; clearing
        // afterwards would wipe out the question opened here. The references captured stay valid
        // because picks and icons are locals of the test.
        picks.push_back("new " + std::to_string(i));
        // The next question, asked from inside the answer.
        UIBranchChoice::CreatChoice("next", false, {icons[2], icons[0]},
                                    [&](int k) { picks.push_back("next " + std::to_string(k)); });
    });
    Step(2);
    EXPECT_EQ(Box().List_Choice.size(), 3u);
    EXPECT_EQ(ButtonsUnderRow(), 3) << "the old buttons are gone";

    std::vector<engine::Ref<engine::Object>> first = Box().List_Choice;
    Tap(*first[0]);
    EXPECT_EQ(picks, Strings{"new 0"});
    EXPECT_TRUE(ChoiceShown()) << "the next question is up";
    ASSERT_EQ(Box().List_Choice.size(), 2u);
    // The follow-up question lists icons[2] first, so this tells its buttons from those of the
    // choice just answered.
    EXPECT_EQ(IconOf(*Box().List_Choice[0])->sprite, icons[2]);

    Tap(*Box().List_Choice[1]);
    EXPECT_EQ(picks, (Strings{"new 0", "next 1"}));
    EXPECT_FALSE(ChoiceShown());
    // One sound for each of the two taps; replacing the first choice makes none.
    EXPECT_EQ(Sounds(), (Strings{"Common:button", "Common:button"}));
}

TEST_F(UIBranchChoiceTest, ALineAndAChoiceShowTogetherWithoutOverlapping) {
    UIBranchChoice::ShowDialog("a line", true, 0.0f, nullptr);
    UIBranchChoice::CreatChoice("a question", false, ThreePictures(), [](int) {});
    Step(2);
    EXPECT_TRUE(SpeechShown());
    EXPECT_TRUE(ChoiceShown());
    const engine::Rect speech = ScreenRect(*Box().Root_DialogNormal);
    const engine::Rect choice = ScreenRect(*Box().Root_DialogChoice);
    EXPECT_FALSE(speech.Overlaps(choice));
    const engine::Rect screen{0, 0, 720, 1280};
    EXPECT_TRUE(Inside(speech, screen));
    EXPECT_TRUE(Inside(choice, screen));
    // y grows upwards from the bottom edge, so a centre below 640 of 1280 lies in the lower half.
    EXPECT_LT(speech.center().y, 640.0f) << "the line sits in the lower half";
}

// A line is sized once for its whole text: it fits its bubble and the size does not change while typing.
TEST_F(UIBranchChoiceTest, LinesFitTheirBubbleInBothLanguages) {
    // maxLines and minSize bound how far a text may wrap and shrink. The upper limit of 30 is
    // shared by all cases, so a minSize of 30 means that text may not shrink at all.
    struct Case {
        const char* name;
        std::string text;
        int maxLines;
        int minSize;
    };
    // Neighbouring literals join into one string without a line break, so the wrapping comes from
    // the label's layout alone.
    const std::vector<Case> cases = {
        {"two lines of 20 Chinese characters",
         "这里有一把小钥匙你能帮我找到打开门的办法吗"
         "请仔细看看房间里的每一个角落好吗谢谢你",
         2, 30},
        {"two lines of English", "Look around the room, there is a key hidden somewhere. Can you find it?", 2,
         28},
        {"a long English line",
         std::string("The cat is sleeping on the sofa and the dog wants to play, "
                     "but the ball rolled under the cupboard. Help the dog get it back without waking "
                     "the cat!"),
         4, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBranchChoice::ShowDialog(c.text, false, 0.0f, nullptr);
        engine::Text& label = *Box().Label_DialogNormal;
        // Read straight after the call, when the label holds just the first character.
        const int sizeAtStart = label.layout().fontSize();
        // size() counts bytes, so a Chinese character of three bytes is given 0.18 s and an
        // English letter 0.06 s. Both exceed the 0.05 s that typing needs.
        harness->StepSeconds(0.06 * static_cast<double>(c.text.size()));
        // Stops here if the line is incomplete, since the line count and fit below would then
        // describe a partial text.
        ASSERT_EQ(label.text, c.text);
        const engine::TextLayout& layout = label.layout();
        EXPECT_EQ(layout.fontSize(), sizeAtStart) << "the size is settled before typing";
        EXPECT_FALSE(layout.overflowed());
        EXPECT_LE(layout.lineCount(), c.maxLines);
        EXPECT_GE(layout.fontSize(), c.minSize);
        EXPECT_LE(layout.fontSize(), 30);
        EXPECT_TRUE(Inside(ScreenRect(label.gameObject()), ScreenRect(*Box().Root_DialogNormal)));
    }
}

TEST_F(UIBranchChoiceTest, WithoutABoxTheFailureIsLoggedAndTheLineStillEnds) {
    struct Case {
        const char* name;
        // A prefab without the component tests a different failure from a missing asset: the
        // object is created first and has to be removed again.
        std::string prefab;  // written as the temporary folder's "UI/UIBranchChoice"; empty: no box asset
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no asset", "", "cannot create the dialogue box 'UI/UIBranchChoice'"},
        {"no box in the asset", R"({"id": 1, "name": "Empty", "components": [{"type": "Canvas"}]})",
         "'UI/UIBranchChoice' holds no UIBranchChoice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();  // a run without the shipped assets behind the test's own
        // Drops the messages logged so far, so an earlier case cannot satisfy the error count of
        // this one.
        log.Clear();
        if (!c.prefab.empty()) assets.Write("UI/UIBranchChoice.prefab.json", c.prefab);
        int over = 0;
        UIBranchChoice::ShowDialog("line", true, 2.0f, [&] { ++over; });
        // The callback runs inside ShowDialog and the delay of 2 s is skipped, as there is no
        // bubble to keep up.
        EXPECT_EQ(over, 1) << "a script waiting for the line goes on";
        UIBranchChoice::CreatChoice("question", true, {}, [](int) {});
        // Hiding with no box must pass quietly, because scripts may call it after a line that
        // could not be shown.
        UIBranchChoice::HideDialog();
        Step(2);
        EXPECT_EQ(UIBranchChoice::Instance(), nullptr);
        EXPECT_EQ(engine().world().Find("Empty"), nullptr) << "nothing of the asset is left";
        // At least one and not exactly one, since several of the calls above may each try to make
        // the box and log.
        EXPECT_GE(log.Count(engine::LogType::Error, c.error), 1) << testing::PrintToString(Errors());
        // Keeps the prefab from leaking into a later run over the same folder. Removing a file
        // that does not exist just returns false, so the case that wrote none needs no check.
        std::filesystem::remove(assets.path() / "UI/UIBranchChoice.prefab.json");
    }
}

TEST_F(UIBranchChoiceTest, ABoxWithoutAButtonTemplateLogsAndShowsTheQuestion) {
    // The test's folder comes before the shipped assets, so this prefab replaces the real box. The
    // numbers refer to the ids of the children; object 2 serves as both bubble and row, and
    // Obj_BtnChoice is left unset.
    assets.Write("UI/UIBranchChoice.prefab.json", R"({"id": 1, "name": "Box", "components": [
        {"type": "Canvas"},
        {"type": "UIBranchChoice", "Root_DialogChoice": 2, "Label_DialogChoice": 3, "Root_Choice": 2}],
      "children": [{"id": 2, "name": "Choice", "children": [
        {"id": 3, "name": "Question", "components": [{"type": "Text"}]}]}]})");
    int picked = -1;
    // This call is the first to make the box, so the prefab has to be written before it.
    UIBranchChoice::CreatChoice("q", true, ThreePictures(), [&](int i) { picked = i; });
    EXPECT_TRUE(ChoiceShown());
    EXPECT_TRUE(Box().List_Choice.empty());
    // Logged once for the whole choice, not once for each of the three pictures.
    EXPECT_EQ(log.Count(engine::LogType::Error, "no choice button template (Obj_BtnChoice)"), 1);
    Step(3);
    EXPECT_EQ(QuestionText(), "q");
    EXPECT_EQ(picked, -1);
}

}  // namespace
}  // namespace rv
