// Both layouts drawn headless in both languages. The pictures go to $RV_PICTURE_DIR when it is set
// (to look at them), else to the test's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameover/GameOverFixture.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"

namespace rv {
namespace {

// Adds a render module to the result window's fixture, so the screen can be read back and saved as
// a picture.
class GameOverPictureTest : public gameover_testing::GameOverFixture {
protected:
    // Called at the start of each Boot, before any object is created. Restart throws the old
    // engine away, so the module has to be added again for each case.
    void AddModules() override {
        harness->engine().AddModule(std::make_unique<engine::RenderModule>(harness->engine()));
    }

    // An empty variable counts as unset; it would otherwise give an empty path and write into the
    // working directory.
    std::filesystem::path PictureDir() const {
        const char* dir = std::getenv("RV_PICTURE_DIR");
        return dir && *dir ? std::filesystem::path(dir) : data.path();
    }

    // Pixels inside the text's rectangle that are near white: the title's letters on its ribbon.
    int WhitePixelsIn(const engine::Text& label) {
        // Maps two opposite corners of the label to the screen and counts the pixels between them,
        // which assumes a label that is not rotated. Without a canvas or rectangle the result is
        // -1, which fails the caller's check like a missing title.
        const engine::Canvas* canvas = engine::Canvas::Of(label.transform());
        const auto* rect = label.gameObject().GetComponent<engine::RectTransform>();
        if (!canvas || !rect) return -1;
        const engine::Affine2D toScreen = canvas->LocalToScreen(label.transform());
        const engine::Rect r = rect->rect();
        const engine::Vector2 lo = toScreen.Apply({r.x, r.y});
        const engine::Vector2 hi = toScreen.Apply({r.x + r.width, r.y + r.height});
        const auto& screen = harness->engine().FindModule<engine::RenderModule>()->screen();
        int count = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y) {
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                // The screen's rows run from the top; its points from the bottom.
                const engine::Color32 p = screen.GetPixel32(x, screen.height() - 1 - y);
                // All three channels must be above 235, so a strongly coloured ribbon does not
                // count.
                if (p.r > 235 && p.g > 235 && p.b > 235) ++count;
            }
        }
        return count;
    }
};

TEST_F(GameOverPictureTest, BothLayoutsInBothLanguages) {
    struct Case {
        const char* file;
        SystemLanguage language;
        bool win;
        const char* titleKey;
    };
    const Case cases[] = {
        {"GameOver_win_zh.png", SystemLanguage::ChineseSimplified, true, "2140"},
        {"GameOver_win_en.png", SystemLanguage::English, true, "2140"},
        {"GameOver_lose_zh.png", SystemLanguage::ChineseSimplified, false, "2141"},
        {"GameOver_lose_en.png", SystemLanguage::English, false, "2141"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Restart();
        // Set after Restart, which begins a new run, and before the result opens, so the window is
        // built in this language.
        SettingAsset::SetCurrentLanguage(c.language);
        // Level 0 adds 15, so the bar ends at 65%: it is partly filled in the picture, and no skin
        // offer opens over the window.
        SkinManager::Instance()->AddProgress(50);
        UIGameOver* window = c.win ? Result(0, true, true, 1) : Result(7, false, false, 7);
        ASSERT_TRUE(window);
        // For a win the bar has finished its run at 1 s. For the loss, 0.8 s is before the hint
        // light sets off at 1 s.
        StepSeconds(c.win ? 1.5 : 0.8);

        engine::Object* layout = c.win ? window->Root_Win.get() : window->Root_Lose.get();
        const engine::Text* title = nullptr;
        for (const engine::Text* t : layout->GetComponentsInChildren<engine::Text>(false)) {
            if (t->gameObject().name() == "Label_Title") title = t;
        }
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text, LocalizationSetting::GetString(c.titleKey));
        EXPECT_GT(WhitePixelsIn(*title), 150) << "the title is drawn";

        std::string error;
        // The drawn screen is copied out and saved under the case's name; a failed save reports
        // the codec's own message.
        const auto image = harness->engine().FindModule<engine::RenderModule>()->screen().ReadPixels();
        EXPECT_TRUE(engine::ImageCodec::SavePng(PictureDir() / c.file, image, error)) << error;
    }
}

}  // namespace
}  // namespace rv
