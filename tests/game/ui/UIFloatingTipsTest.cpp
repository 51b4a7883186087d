/*
 * Opens a floating tip through the UI manager, then steps the engine frame by frame to check its
 * text, its movement and the frame in which it disappears. One test writes its own prefab and
 * clip, so the lifetime can be compared with known numbers. The other takes the shipped asset and
 * derives its frame counts from the clip length the tip reports. Both watch the window through a
 * Ref, which turns false once the window is destroyed.
 */
#include "ui/UIFloatingTips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/UiFixture.h"

namespace rv {
namespace {

class UIFloatingTipsTest : public ui_testing::UiFixture {
protected:
    // The tip open now, made through the window manager.
    UIFloatingTips* Tip() const {
        return UIManager::Instance()->GetOpenWindow<UIFloatingTips>(EUIName::FloatingTips);
    }

    // Steps until the window is gone; the frames it took (-1 past `limit`).
    int FramesUntilGone(const engine::Ref<UIFloatingTips>& tip, int limit) {
        // The check follows the step, so the frame that removes the window is counted: a tip gone
        // after the first Step gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!tip) return frame;
        }
        return -1;
    }
};

TEST_F(UIFloatingTipsTest, ClosesAfterTheLengthOfItsClip) {
    struct Case {
        const char* what;
        std::string clip;  // "" for no Animation
        int frames;        // until the window is gone, at 60 frames a second
    };
    const Case cases[] = {
        {"a half-second clip", "Anim/TipHalf", 30},
        {"no clip", "", 1},
    };
    assets.Write(
        "Anim/TipHalf.anim.json",
        R"({"length": 0.5, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [0.5, 60]]}]})");
    for (const Case& c : cases) {
        Restart();
        // With no clip the whole component is left out, and the comma before it too, so the JSON
        // stays valid. Label_Info names its Text by the child's id, 2.
        const std::string animation =
            c.clip.empty() ? "" : R"({"type": "Animation", "clip": ")" + c.clip + "\"}";
        assets.Write("UI/FloatingTips.prefab.json",
                     R"({"name": "Tip", "components": [{"type": "Canvas"}, )"
                     R"({"type": "UIFloatingTips", "Label_Info": 2})" +
                         (animation.empty() ? "" : ", " + animation) +
                         R"(], "children": [{"id": 2, "name": "Label", "components": [{"type": "Text"}]}]})");
        UIManager* m = CreateRoot();
        ASSERT_TRUE(m);
        m->CreatFloatingTips("Not enough coins");
        engine::Ref<UIFloatingTips> tip(Tip());
        ASSERT_TRUE(tip) << c.what;
        EXPECT_EQ(tip->Label_Info->text, "Not enough coins") << c.what;
        EXPECT_EQ(FramesUntilGone(tip, 200), c.frames) << c.what;
        EXPECT_TRUE(OpenNames().empty()) << c.what;
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no animation clip"), 1);
}

TEST_F(UIFloatingTipsTest, ShippedTipFloatsAndFadesWithinTwoSeconds) {
    UIManager* m = CreateRoot();
    ASSERT_TRUE(m);
    m->CreatFloatingTips("金币不足");
    engine::Ref<UIFloatingTips> tip(Tip());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->Label_Info->text, "金币不足");
    const float length = tip->ClipLength();
    EXPECT_GE(length, 1.5f);
    EXPECT_LE(length, 2.0f);
    EXPECT_FALSE(tip->m_CanvasGroup->blocksRaycasts) << "a tip never takes the player's taps";

    auto* group =
        tip->Label_Info->gameObject().transform().parent()->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group) << "the pill fades through its own group";
    const float startY = tip->Label_Info->transform().position().y;
    Step(static_cast<int>(std::lround(length * 60.0f / 2.0f)));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "fully shown halfway";
    EXPECT_GT(tip->Label_Info->transform().position().y, startY) << "floats up";

    // Subtracting two rounded counts makes both parts add up to the whole clip. For a length of
    // 1.75 the total is 105 frames, 52.5 rounds to 53 for the first half, and 52 remain.
    const int rest =
        static_cast<int>(std::lround(length * 60.0f)) - static_cast<int>(std::lround(length * 30.0f));
    EXPECT_EQ(FramesUntilGone(tip, 200), rest);
}

}  // namespace
}  // namespace rv
