// The message box: its two modes and the floating notice's fade.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsFixture.h"
#include "localization/LocalizationSetting.h"
#include "ui/UIMessageBox.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

// Opens boxes through the UI manager or CreatFloat, then reads their texts, the alpha of their
// canvas group and the list of open windows while the harness moves the clock. The floating tests
// share one timeline: a second at full alpha, then a fade of half a second that ends with the box
// closed. A further notice reuses the open box and starts that timeline again.
class MessageBoxTest : public WindowsFixture {
protected:
    int OpenBoxes() const {
        int n = 0;
        for (const std::string& name : OpenNames()) n += name == "MessageBox";
        return n;
    }
    float Alpha(UIMessageBox& box) { return box.m_CanvasGroup->alpha; }
};

TEST_F(MessageBoxTest, AnEmptyButtonTextIsTheTablesOkAndOkClosesSilently) {
    for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        SettingAsset::SetCurrentLanguage(language);
        UIMessageBox* box = ui->OpenWindow<UIMessageBox>(EUIName::MessageBox, [](UIMessageBox& b) { b.Open("Hello", ""); });
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Text_Info->text, "Hello");
        EXPECT_EQ(box->Text_Btn->text, LocalizationSetting::GetString("1016"));
        EXPECT_TRUE(box->Btn_Sure->gameObject().activeInHierarchy());
        // Calling Open on a box that is already open replaces its texts in place.
        box->Open("Again", "Fine");
        EXPECT_EQ(box->Text_Btn->text, "Fine");
        harness->StepSeconds(0.5);
        // Drops the events of the opening, so Sounds() below can only hold what the tap caused.
        harness->ClearTrace();
        Tap(box->Btn_Sure->gameObject());
        harness->StepSeconds(0.5);
        EXPECT_EQ(OpenBoxes(), 0);
        EXPECT_EQ(Sounds(), std::vector<std::string>{}) << "OK plays no sound";
    }
}

TEST_F(MessageBoxTest, AFloatingNoticeHidesMaskAndButtonAndFadesOutAfterASecond) {
    UIMessageBox* box = UIMessageBox::CreatFloat("Saved");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Im_mask->gameObject().activeSelf());
    EXPECT_FALSE(box->Btn_Sure->gameObject().activeSelf());
    EXPECT_EQ(box->Text_Info->text, "Saved");
    harness->StepSeconds(0.9);
    EXPECT_FLOAT_EQ(Alpha(*box), 1.0f);
    harness->StepSeconds(0.35);  // 0.25 s into the fade: half-way
    EXPECT_NEAR(Alpha(*box), 0.5f, 0.05f);
    // 1.75 s in all, past the end of the fade at 1.5 s.
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(MessageBoxTest, CreatFloatTwiceWithinASecondKeepsOneBoxAndStartsTheFadeOver) {
    UIMessageBox* first = UIMessageBox::CreatFloat("One");
    ASSERT_NE(first, nullptr);
    harness->StepSeconds(0.8);
    UIMessageBox* second = UIMessageBox::CreatFloat("Two");
    EXPECT_EQ(second, first);
    EXPECT_EQ(OpenBoxes(), 1);
    EXPECT_EQ(first->Text_Info->text, "Two");
    // 1.6 s after the first call the first fade would be over; the second one holds until 1.8 s.
    harness->StepSeconds(0.8);
    ASSERT_EQ(OpenBoxes(), 1);
    EXPECT_FLOAT_EQ(Alpha(*first), 1.0f);
    // 2.1 s after the first call and 1.3 s after the second: 0.3 s into the new fade, so alpha is
    // near 0.4. The next 0.3 s pass its end at 2.3 s.
    harness->StepSeconds(0.5);
    EXPECT_EQ(OpenBoxes(), 1);
    EXPECT_LT(Alpha(*first), 0.5f);
    harness->StepSeconds(0.3);
    EXPECT_EQ(OpenBoxes(), 0);
    // A single open event for two calls proves that the box was reused, not closed and opened
    // again.
    EXPECT_EQ(harness->TraceEvents("window_open").size(), 1u);
}

TEST_F(MessageBoxTest, ANoticeDuringAFadeShowsAgainAtFullOpacity) {
    UIMessageBox* box = UIMessageBox::CreatFloat("One");
    harness->StepSeconds(1.3);
    ASSERT_LT(Alpha(*box), 1.0f);
    EXPECT_EQ(UIMessageBox::CreatFloat("Two"), box);
    // Alpha is read after a further frame, because an old fade still running would lower it again
    // in that frame.
    Step();
    EXPECT_FLOAT_EQ(Alpha(*box), 1.0f);
}

}  // namespace
}  // namespace rv
