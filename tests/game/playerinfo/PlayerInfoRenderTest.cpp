// How the player-info bar looks: the gold coin and a number that reads on the pill, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PlayerInfoFixture.h"
#include "core/GameData.h"
#include "core/SystemLanguage.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/SettingAsset.h"
#include "ui/PlayerInfoCurrency.h"
#include "ui/PlayerInfoItem.h"
#include "support/UiScreen.h"

namespace rv {
namespace {

using playerinfo_testing::PlayerInfoTest;

// Where a UI object is on the screen, in pixels of the screen picture (row 0 at the bottom).
struct PixelRect {
    // The upper edges x1 and y1 lie one past the last pixel touched, because OnScreen rounds them
    // up.
    int x0, y0, x1, y1;
};
// Rounds outward on all four sides, so a pixel the object only partly covers still counts as
// inside: an edge pair of 10.3 and 20.2 becomes 10 and 21.
PixelRect OnScreen(const engine::Object& obj) {
    const engine::Rect r = testing_support::ScreenRect(obj);
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::ceil(r.xMax())), static_cast<int>(std::ceil(r.yMax()))};
}

TEST_F(PlayerInfoTest, TheBarDrawsItsGoldCoinAndAReadableNumberInBothLanguages) {
    auto module = std::make_unique<engine::RenderModule>(Engine());
    // The reference is taken before the pointer is moved away, since module is null afterwards.
    // Moving a unique_ptr leaves the object where it is, so render still refers to it.
    engine::RenderModule& render = *module;
    Engine().AddModule(std::move(module));
    // Null when the variable is not set, and then no pictures are written; the pixel checks run
    // either way.
    const char* shots = std::getenv("RV_PLAYERINFO_SHOTS");
    // A pale window behind the bar, as the windows that carry it have.
    engine::Object* backdrop = Engine().world().CreateObject("Backdrop", &root->m_RootOther->transform());
    auto* rect = backdrop->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size make the backdrop fill its parent.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    backdrop->AddComponent<engine::Image>()->color = {0.97f, 0.93f, 0.87f, 1.0f};
    backdrop->transform().SetAsFirstSibling();

    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Chinese}) {
        const std::string name = language == SystemLanguage::English ? "english" : "chinese";
        SCOPED_TRACE(name);
        SettingAsset::SetCurrentLanguage(language);
        // Set before the bar exists, so the new bar shows the whole number at once instead of
        // counting up to it.
        GameData::SetCoin(1234567, std::nullopt, false);
        PlayerInfoItem& bar = MakeBar();
        Step(2);
        if (shots) {
            std::string error;
            EXPECT_TRUE(
                render.SaveScreenshot(std::filesystem::path(shots) / ("playerinfo_" + name + ".png"), error))
                << error;
        }
        // Rows count from the bottom, so a bar at the top has its upper edge close to the full
        // height.
        const int height = render.screen().height();
        const PixelRect whole = OnScreen(bar.gameObject());
        EXPECT_GT(whole.y1, height - 140) << "at the top of the screen";
        const PixelRect icon = OnScreen(Counter(bar).Im_Icon->gameObject());
        const engine::Color32 middle =
            render.screen().GetPixel32((icon.x0 + icon.x1) / 2, (icon.y0 + icon.y1) / 2);
        EXPECT_GT(middle.r, 220);
        EXPECT_GT(middle.g, 150);
        EXPECT_LT(middle.b, 120) << "a gold coin";

        // The digits: dark ink, all of it on the pill, wide enough to read.
        const PixelRect label = OnScreen(Counter(bar).Label_Num->gameObject());
        // The bounds start inside out, so the first ink pixel sets all four; inkX1 stays at -1 if
        // none is found.
        int inkX0 = 10000, inkX1 = -1, inkY0 = 10000, inkY1 = -1;
        // The search reaches 20 pixels beyond the bar, so digits spilling over its edge are seen
        // and fail the label checks below.
        for (int y = whole.y0 - 20; y < whole.y1 + 20; ++y) {
            for (int x = std::max(0, whole.x0 - 20); x < whole.x1 + 20; ++x) {
                const engine::Color32 p = render.screen().GetPixel32(x, y);
                // All three channels must be dark, which rules out the pale backdrop (red about
                // 247) and the gold of the icon (red above 220).
                if (p.r < 140 && p.g < 100 && p.b < 80) {
                    inkX0 = std::min(inkX0, x);
                    inkX1 = std::max(inkX1, x);
                    inkY0 = std::min(inkY0, y);
                    inkY1 = std::max(inkY1, y);
                }
            }
        }
        // Stops here when nothing was found, as the starting bounds would make the comparisons
        // below meaningless.
        ASSERT_GE(inkX1, 0) << "no digits drawn";
        EXPECT_GE(inkX0, label.x0);
        EXPECT_LE(inkX1, label.x1);
        EXPECT_GE(inkY0, label.y0);
        EXPECT_LE(inkY1, label.y1);
        EXPECT_GT(inkX1 - inkX0, 80) << "seven digits";
        EXPECT_GT(inkY1 - inkY0, 18) << "tall enough to read";
        // The bar has to be gone before the next language makes its own, or two bars would lie on
        // top of each other in the picture.
        Engine().world().Destroy(&bar.gameObject());
        Step();
    }
}

}  // namespace
}  // namespace rv
