// A UI scene loaded from its file: drawn against its committed picture, and used through an input
// script that names its widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "UiFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageComparison.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/GoldenPicture.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

// Draws the showcase scene in a fresh engine and compares its pixels with the committed picture,
// then drives the same scene through scripted input. The comparison is checked both ways: the
// untouched scene has to match, and three changed versions have to fail under the same tolerance,
// so the slack cannot hide them. The input test loads the scene into its fixture's engine and
// reads the outcome from the widgets, not from pixels.
const std::filesystem::path kGolden = ui_test::kUiRoot / "golden" / "UiShowcase.png";
// Software drawing is exact on one machine; the slack covers font and image library versions.
constexpr ImageComparison::Tolerance kTolerance{16, 0.002};

// The change is applied after the load and before the two steps, so the pixels read back already
// show it. An empty function leaves the scene as loaded. The engine is local to the call, so
// changes from separate calls do not add up.
PixelImage RenderShowcase(const std::function<void(Engine&)>& change = {}) {
    testing_support::EngineHarness h(ui_test::kUiRoot);
    h.engine().AddModule(std::make_unique<RenderModule>(h.engine()));
    EXPECT_TRUE(h.engine().scenes().LoadSceneNow("UiShowcase"));
    if (change) change(h.engine());
    h.Step(2);
    return h.engine().FindModule<RenderModule>()->screen().ReadPixels();
}

TEST(UiScene, ShowcaseMatchesItsPicture) {
    testing_support::LogCapture log;
    PixelImage actual = RenderShowcase();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
    EXPECT_TRUE(testing_support::MatchesGolden(actual, kGolden, kTolerance));
}

TEST(UiScene, ChangedShowcaseDoesNotMatch) {
    PixelImage expected;
    std::string error;
    // The test stops if the picture does not load, since a mismatch against a missing picture
    // would prove nothing.
    ASSERT_TRUE(ImageCodec::Load(kGolden, expected, error)) << error;
    const std::function<void(Engine&)> changes[] = {
        [](Engine& e) { e.world().Find("Canvas/Timer")->GetComponent<Image>()->fillAmount = 0.6f; },
        [](Engine& e) {
            e.world()
                .Find("Canvas/Btn_Play")
                ->GetComponent<RectTransform>()
                ->SetAnchoredPosition({-140, -180});
        },
        [](Engine& e) { e.world().Find("Canvas/Porthole")->GetComponent<Mask>()->SetEnabled(false); },
    };
    for (const auto& change : changes) {
        EXPECT_FALSE(ImageComparison::Compare(RenderShowcase(change), expected, kTolerance).matches);
    }
}

class UiSceneInput : public ui_test::UiFixture {};

TEST_F(UiSceneInput, ScriptStepsNamingWidgetsUseThem) {
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("UiShowcase"));
    auto* play = world().Find("Canvas/Btn_Play")->GetComponent<Button>();
    int clicks = 0;
    play->onClick.Connect([&] { ++clicks; });
    std::optional<std::string> scene;
    std::vector<ScriptedInput::Step> steps;
    std::string error;
    // The text step names no widget, so it depends on the earlier tap at 0.5 s to choose the field
    // that receives it.
    ASSERT_TRUE(ScriptedInput::Parse(nlohmann::ordered_json::parse(R"([
        {"t": 0.1, "tap": "Canvas/Btn_Play"},
        {"t": 0.3, "tap": "Canvas/Options/Music"},
        {"t": 0.5, "tap": "Canvas/Name Field"},
        {"t": 0.7, "text": "Ada Lovelace, 数学家"},
        {"t": 0.9, "drag": "Canvas/Volume/Handle Area/Handle", "to": [100, 110], "seconds": 0.3}])"),
                                     scene, steps, error))
        << error;
    h.engine().AddInputSource(std::make_unique<ScriptedInput>(scene, steps));
    // The last step starts at 0.9 s and drags for 0.3 s, ending at 1.2 s, so 1.5 s covers the
    // whole script.
    h.StepSeconds(1.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(world().Find("Canvas/Options/Music")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(world().Find("Canvas/Options/Sound")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(world().Find("Canvas/Options/Sound/Check")->GetComponent<Image>()->enabled());
    // Twelve characters at most.
    EXPECT_EQ(world().Find("Canvas/Name Field")->GetComponent<InputField>()->text(), "Ada Lovelace");
    EXPECT_NEAR(world().Find("Canvas/Volume")->GetComponent<Slider>()->value(), 0.0f, 1e-4f);
}

}  // namespace
