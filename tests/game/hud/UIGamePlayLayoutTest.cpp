// The HUD's layout over a level in both languages: what it shows fits and stays apart, taps reach the
// level where it has no buttons, and the drawn frame shows its art. RV_HUD_SHOTS=DIR keeps the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/HudFixture.h"
#include "level/ELevelMode.h"
#include "level/UIBranchChoice.h"
#include "localization/LocalizationSetting.h"
#include "support/UiScreen.h"

namespace rv {
namespace {

using testing_support::ScreenRect;

// Turns the parts of a running HUD into screen rectangles and compares them with the screen, with
// each other, with the dialogue bubbles and with pixels of a rendered frame. A second case moves a
// mechanic under the tip panel and taps it there. In these rectangles y grows upward, so y is the
// bottom edge and yMax the top. Containment allows half a pixel on each side, so rounding in the
// layout does not fail it. Both cases lean on the fixture: it loads the level, and the HUD exists
// once Play has returned.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

class UIGamePlayLayoutTest : public hud_testing::HudFixture {
protected:
    // The engine owns the module, and the returned pointer is borrowed. It is good until the
    // harness is replaced, so it has to be fetched again after each Fresh. The raw pointer is
    // taken before the move, which leaves the unique_ptr empty.
    engine::RenderModule* AddRendering() {
        auto module = std::make_unique<engine::RenderModule>(harness->engine());
        engine::RenderModule* raw = module.get();
        harness->engine().AddModule(std::move(module));
        return raw;
    }
};

TEST_F(UIGamePlayLayoutTest, EveryPartFitsTheScreenApartFromTheOthersInBothLanguages) {
    for (SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
        const std::string name = language == SystemLanguage::Chinese ? "chinese" : "english";
        SCOPED_TRACE(name);
        // Fresh throws away the harness with its engine and modules and empties the data folder,
        // so language, rendering and level are set up again in each pass. The language comes
        // before Play because the HUD fills in its texts while the level starts.
        Fresh();
        SettingAsset::SetCurrentLanguage(language);
        engine::RenderModule* render = AddRendering();
        Play(0);
        UIGamePlay& hud = *Hud();

        const engine::Rect screen{0, 0, 720, 1280};
        const engine::Rect level = ScreenRect(hud.Label_Level->transform().parent()->gameObject());
        const engine::Rect points = ScreenRect(hud.Root_LevelPoint->gameObject());
        const engine::Rect tips = ScreenRect(*TipsPanel());
        const std::vector<engine::Rect> buttons = {ScreenRect(hud.Btn_Replay->gameObject()),
                                                   ScreenRect(hud.Btn_Hint->gameObject()),
                                                   ScreenRect(hud.Btn_Skip->gameObject())};
        const std::vector<engine::Rect> parts = {level, points, tips, buttons[0], buttons[1], buttons[2]};
        // Starting j at i + 1 compares each pair once, 15 pairs for the six parts. The numbers in
        // a failure are positions in parts: 0 is the level number, 1 the points, 2 the tip, 3
        // replay, 4 hint and 5 skip.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(parts[i], screen)) << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " " << j;
        }
        EXPECT_GT(level.center().y, tips.center().y) << "the number above the tip";
        // The tip and the paid buttons keep to the bottom edge, below the dialogue box's line and choice,
        // which the script may show while a mechanic runs; the number, the points and replay keep to the top.
        UIBranchChoice* box = UIBranchChoice::Init();
        ASSERT_NE(box, nullptr);
        for (const engine::Object* bubble : {box->Root_DialogNormal.get(), box->Root_DialogChoice.get()}) {
            ASSERT_NE(bubble, nullptr);
            const engine::Rect r = ScreenRect(*bubble);
            for (const engine::Rect& part : {tips, buttons[1], buttons[2]}) EXPECT_FALSE(r.Overlaps(part));
            // The bubble's bottom edge must lie at or above the panel's top edge, which is
            // stricter than not overlapping: a bubble beside or under the panel fails here.
            EXPECT_GE(r.y, tips.yMax()) << "the tip below the dialogue box";
        }
        // The bottom edge of each part has to be above 1280 - 160 = 1120, so the whole part sits
        // in the top 160 pixels.
        for (const engine::Rect& part : {level, points, buttons[0]}) EXPECT_GT(part.y, 1280.0f - 160.0f);
        EXPECT_TRUE(Inside(ScreenRect(hud.Im_Tips->gameObject()), tips));
        EXPECT_TRUE(Inside(ScreenRect(hud.Label_Tips->gameObject()), tips));
        EXPECT_FALSE(
            ScreenRect(hud.Im_Tips->gameObject()).Overlaps(ScreenRect(hud.Label_Tips->gameObject())));

        // Every mechanic's tip and a long level number fit their places.
        engine::Text& tip = *hud.Label_Tips;
        // Tip texts are keyed by 3000 plus the mode, so mode 1 reads "3001" and mode 13 reads
        // "3013". A mechanic added at the end of the enum is covered as soon as kLastLevelMode
        // moves.
        for (int mode = 1; mode <= static_cast<int>(kLastLevelMode); ++mode) {
            tip.text = LocalizationSetting::GetString(std::to_string(3000 + mode));
            const engine::TextLayout& layout = tip.layout();
            EXPECT_FALSE(layout.overflowed()) << mode;
            EXPECT_EQ(layout.lineCount(), 1) << mode << ": " << tip.text;
            // Fitting is not enough: a tip has to stay on one line and at a readable size, so a
            // longer translation must be shortened when it fails here.
            EXPECT_GE(layout.fontSize(), 26) << mode << ": " << tip.text;
        }
        hud.Label_Level->text = language == SystemLanguage::Chinese ? "第188关" : "Level 188";
        EXPECT_FALSE(hud.Label_Level->layout().overflowed());
        EXPECT_EQ(hud.Label_Level->layout().lineCount(), 1);
        harness->Step(3);
        // Puts the first level's own texts back, so the drawn frame shows the HUD as it looks in
        // play and not with the last strings measured.
        tip.text = LocalizationSetting::GetString("3001");
        hud.Label_Level->text = language == SystemLanguage::Chinese ? "第1关" : "Level 1";

        render->Render();
        const engine::PixelImage frame = render->screen().ReadPixels();
        // The replay button's mint face at its centre, the card's cream under the tip text's right end.
        const engine::Vector2 replay = buttons[0].center();
        // Screen rectangles are in pixels of this render target, so a rectangle's centre, cut to
        // whole numbers, is directly the pixel to read.
        const engine::Color32 face =
            render->screen().GetPixel32(static_cast<int>(replay.x), static_cast<int>(replay.y));
        EXPECT_GT(face.g, face.r + 20) << "mint";
        // The sample lies 16 pixels in from the panel's right edge at half its height, where the
        // card itself should show.
        const engine::Color32 card = render->screen().GetPixel32(static_cast<int>(tips.xMax() - 16),
                                                                 static_cast<int>(tips.center().y));
        EXPECT_GT(card.r, 240);
        EXPECT_GT(card.g, 230);
        // Without the variable nothing is written and the checks above stand alone. With it, each
        // language writes its own file, such as hud_chinese.png.
        if (const char* dir = std::getenv("RV_HUD_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::ImageCodec::SavePng(std::filesystem::path(dir) / ("hud_" + name + ".png"),
                                                    frame, error))
                << error;
            // The icon sheet is an extra for viewing by eye: if the atlas does not load it is left
            // out without failing. Both languages write the same file name, so the second pass
            // replaces the first.
            if (auto atlas = engine::Texture2D::Load(harness->engine().assets(), hud.m_Atlas)) {
                engine::PixelImage sheet;
                sheet.width = atlas->width();
                sheet.height = atlas->height();
                sheet.pixels.assign(atlas->pixelData().begin(), atlas->pixelData().end());
                EXPECT_TRUE(
                    engine::ImageCodec::SavePng(std::filesystem::path(dir) / "tips_icons.png", sheet, error));
            }
        }
    }
}

TEST_F(UIGamePlayLayoutTest, TapsReachTheLevelThroughTheTipPanel) {
    Play(0);
    const engine::Rect tips = ScreenRect(*TipsPanel());
    // A hidden panel could not block anything, so the tap below would prove nothing without this.
    ASSERT_TRUE(Shown(TipsPanel()));
    // The first mechanic moved under the tip panel: 100 pixels a unit, the screen's centre at the origin.
    engine::Object* tap = harness->engine().world().Find("Tap1");
    ASSERT_NE(tap, nullptr);
    // Turns a pixel position into world units. A panel centred at (360, 140), for example, gives
    // (0, -5): no shift sideways and 500 pixels below the centre.
    tap->transform().SetPosition(
        {(tips.center().x - 360.0f) / 100.0f, (tips.center().y - 640.0f) / 100.0f, 0.0f});
    Tap("Tap1");
    // One ended mechanic shows that the tap went through the panel to the collider. The second
    // point is lit because stage two has begun; the third stays dark.
    EXPECT_EQ(harness->TraceEvents("mode_end").size(), 1u);
    EXPECT_EQ(Points(), (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace rv
