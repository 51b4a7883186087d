#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/skinunlock/SkinUnlockFixture.h"
#include "skeleton/SkeletonAnimation.h"

namespace rv {
namespace {

using skinunlock_testing::SkinUnlockFixture;

bool Near(engine::Color32 a, engine::Color32 b) {
    auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}
std::string Show(engine::Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// The window drawn headless into the 720 x 1280 screen. Pictures go to $RV_SKINUNLOCK_SHOTS when it is
// set (for looking at), else to the case's temporary folder.
class SkinUnlockRenderTest : public SkinUnlockFixture {
protected:
    engine::RenderModule* module = nullptr;

    void SetUp() override {
        SkinUnlockFixture::SetUp();
        AddRendering();
    }
    void AddRendering() {
        auto m = std::make_unique<engine::RenderModule>(Engine());
        module = m.get();
        Engine().AddModule(std::move(m));
    }
    engine::Color32 At(engine::Vector2 p) const {
        return module->screen().GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    void Save(const std::string& name) const {
        const char* dir = std::getenv("RV_SKINUNLOCK_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : data.path();
        std::string error;
        EXPECT_TRUE(module->SaveScreenshot(folder / (name + ".png"), error)) << error;
    }
    // The figure's chest on the screen, 160 skeleton units (1.6 world units) above its feet.
    static engine::Vector2 Chest(const UISkinUnlock& w) {
        const engine::Transform& figure = w.m_Figure->transform();
        const engine::Canvas* canvas = engine::Canvas::Of(figure);
        EXPECT_NE(canvas, nullptr);
        return canvas ? canvas->RendererToScreen(figure).Apply({0.0f, 1.6f}) : engine::Vector2{};
    }
    // Where a hat sits, on its bone 324 units up: above the bare head of the worn skin.
    static engine::Vector2 HatTop(const UISkinUnlock& w) {
        const engine::Transform& figure = w.m_Figure->transform();
        return engine::Canvas::Of(figure)->RendererToScreen(figure).Apply({0.0f, 3.3f});
    }
};

TEST_F(SkinUnlockRenderTest, TheFigureIsDrawnOverItsWindowAndUnderAWindowOpenedAbove) {
    UISkinUnlock* w = Open("cloth05", false);
    ASSERT_NE(w, nullptr);
    harness->StepSeconds(1.0);
    const engine::Vector2 chest = Chest(*w);
    const engine::Color32 figure = At(chest);
    w->m_Figure->gameObject().SetActive(false);
    Step();
    const engine::Color32 card = At(chest);
    EXPECT_NE(figure, card) << "the figure shows over the card";
    w->m_Figure->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(At(chest), figure);

    // A window above covers the figure too.
    WriteWindow("MessageBox", "", "UIWindowBase", R"({"type": "Image", "color": [0, 0, 1, 1]})");
    ASSERT_NE(ui->OpenWindow(EUIName::MessageBox), nullptr);
    Step();
    EXPECT_EQ(At(chest), (engine::Color32{0, 0, 255, 255}));
}

TEST_F(SkinUnlockRenderTest, BothOffersInBothLanguages) {
    struct Case {
        const char* name;
        SystemLanguage language;
        bool isLevelSkin;
        bool maskWhite;
    };
    const std::vector<Case> cases = {
        {"skinunlock_level_en", SystemLanguage::English, true, false},
        {"skinunlock_level_zh", SystemLanguage::Chinese, true, false},
        {"skinunlock_progress_en", SystemLanguage::English, false, true},
        {"skinunlock_progress_zh", SystemLanguage::Chinese, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        AddRendering();
        SetLanguage(c.language);
        UISkinUnlock* w = Open("cloth04", c.isLevelSkin);
        ASSERT_NE(w, nullptr);
        harness->StepSeconds(6.0);
        // A level skin's mask lets the scene (black here) through, a progress skin's is white; either
        // way the figure stands on the card wearing the offered outfit (the chef's white jacket and
        // tall hat), not the worn one.
        const engine::Color32 dimmed{22, 18, 29, 255};
        EXPECT_EQ(Near(At({20, 640}), dimmed), !c.maskWhite) << Show(At({20, 640}));
        const engine::Color32 card = At(Chest(*w) + engine::Vector2{-150, 0});
        const engine::Color32 chest = At(Chest(*w));
        EXPECT_FALSE(Near(chest, card)) << Show(chest) << " the figure is drawn on the card";
        EXPECT_FALSE(Near(chest, dimmed)) << Show(chest);
        const engine::Color32 hat = At(HatTop(*w));
        EXPECT_FALSE(Near(hat, card)) << Show(hat) << " the offered hat is worn";
        Save(c.name);

        w->ButtonEvent_VideoGet();
        FinishVideo(c.isLevelSkin ? "LevelGetSkin" : "ProgressGetSkin", true);
        harness->StepSeconds(2.0);
        Save(std::string(c.name) + "_gain");
    }
}

}  // namespace
}  // namespace rv
