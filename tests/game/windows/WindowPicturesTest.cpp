// Every small window drawn headless in both languages; the pictures go to $RV_WINDOW_SHOTS when set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "game/windows/WindowsFixture.h"
#include "ui/UIMessageBox.h"
#include "ui/UINewAward.h"
#include "ui/UISetting.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

// Draws windows with a real render module and saves one picture for each window and language;
// apart from a window failing to open or a picture failing to save, the result is for the eye.
// Each pass starts a new run, sets the language, adds rendering and a backdrop, opens the window,
// lets it settle and saves. Rendering has to come after NewRun, which clears the `render` pointer
// that Save requires.
class WindowPicturesTest : public WindowsFixture {};

TEST_F(WindowPicturesTest, EveryWindowInBothLanguages) {
    struct Case {
        EUIName window;
        const char* name;
    };
    const std::vector<Case> cases = {{EUIName::Setting, "setting"},     {EUIName::MessageBox, "messagebox"},
                                     {EUIName::NetWarning, "netwarning"}, {EUIName::NewAward, "newaward"},
                                     {EUIName::ContactUs, "contactus"},   {EUIName::Test, "test"}};
    for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        for (const Case& c : cases) {
            const std::string shot = std::string(c.name) + (language == SystemLanguage::Chinese ? "_zh" : "_en");
            SCOPED_TRACE(shot);
            NewRun();
            // Set before the window opens, so it is built with its texts in this language.
            SettingAsset::SetCurrentLanguage(language);
            AddRendering();
            AddBackdrop();
            shell->answers.network = false;
            UIWindowBase* w = ui->OpenWindow(c.window);
            ASSERT_NE(w, nullptr);
            // Windows are opened by enum value alone, and these two need content before they are
            // drawn. The casts give null for the others, which are drawn as they open. The empty
            // button text brings the table's own OK in the current language.
            if (auto* box = dynamic_cast<UIMessageBox*>(w))
                box->Open(language == SystemLanguage::Chinese ? "金币不足，再过几关就够啦！" : "Not enough coins yet. A few more levels will do!", "");
            if (auto* award = dynamic_cast<UINewAward*>(w))
                award->Open(engine::Sprite::Load(Engine().assets(), "Texture/UI/GameOver/Coin"), false);
            harness->StepSeconds(0.6);
            // Gives names such as window_setting_zh; the suffix keeps the second language from
            // overwriting the first.
            Save("window_" + shot);
        }
    }
}

// Takes two pictures of one opening, 0.5 s and 1.5 s after the menu appears, so both the guide's
// entrance and its later look can be seen, as guide_start_zh_intro and guide_start_zh.
TEST_F(WindowPicturesTest, TheStartButtonGuideInBothLanguages) {
    for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        const std::string shot = std::string("guide_start") + (language == SystemLanguage::Chinese ? "_zh" : "_en");
        SCOPED_TRACE(shot);
        NewRun();
        SettingAsset::SetCurrentLanguage(language);
        // A main menu stand-in: a green start button low on the screen.
        assets.Write("UI/MainMenu.prefab.json",
                     R"({"id": 1, "name": "Window", "components": [)"
                     R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},)"
                     R"({"type": "Canvas"}, {"type": "CanvasGroup"}, {"type": "UIWindowBase"}],)"
                     R"("children": [{"id": 2, "name": "Btn_StartGame", "components": [)"
                     R"({"type": "RectTransform", "sizeDelta": [400, 130], "anchoredPosition": [0, -360]},)"
                     R"({"type": "Image", "sprite": "Texture/UI/GameOver/ButtonGreen", "imageType": 1}, {"type": "Button"}]}]})");
        WriteScene("HouseScene");
        AddRendering();
        // Loaded before the backdrop and the menu are made, so that both appear over the new scene
        // and not the one being left.
        ASSERT_TRUE(Engine().scenes().LoadSceneNow("HouseScene"));
        AddBackdrop();  // in the loaded scene
        ASSERT_NE(ui->OpenWindow(EUIName::MainMenu), nullptr);
        harness->StepSeconds(0.5);
        Save(shot + "_intro");
        harness->StepSeconds(1.0);
        Save(shot);
    }
}

}  // namespace
}  // namespace rv
