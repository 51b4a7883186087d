#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "game/villa/VillaFixture.h"
#include "localization/SettingAsset.h"
#include "villa/RoomAreaUnit.h"

namespace rv {
namespace {

using villa_testing::Mode;

// The villa drawn headless into the 720 x 1280 screen, a few pieces of furniture bought. Pictures go to
// $RV_VILLA_SHOTS when it is set (for looking at), else to the case's temporary folder.
class RoomSceneRenderTest : public villa_testing::VillaFixture {
protected:
    engine::RenderModule* module = nullptr;

    void SetUp() override {
        VillaFixture::SetUp();
        auto m = std::make_unique<engine::RenderModule>(Engine());
        module = m.get();
        Engine().AddModule(std::move(m));
        for (const char* item : {"LivingSofa", "LivingRug", "LivingLamp", "LivingTeaTable", "LivingBookshelf",
                                 "KitchenStove", "KitchenKettle", "PetKitten", "PetGoldfish"})
            RoomDataManager::Instance()->AddItem(item);
    }
    void TearDown() override {
        SettingAsset::SetCurrentLanguage(SystemLanguage::Chinese);
        VillaFixture::TearDown();
    }
    engine::Color32 At(engine::Vector2 p) const {
        return module->screen().GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    void Save(const std::string& name) const {
        const char* dir = std::getenv("RV_VILLA_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : data.path();
        std::string error;
        EXPECT_TRUE(module->SaveScreenshot(folder / (name + ".png"), error)) << error;
    }
    // Distinct colours in a coarse grid over the screen: a flat or missing picture has few.
    std::size_t Colours() const {
        std::set<std::uint32_t> seen;
        for (int y = 4; y < 1280; y += 16) {
            for (int x = 4; x < 720; x += 16) {
                const engine::Color32 c = At({static_cast<float>(x), static_cast<float>(y)});
                seen.insert((static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
                            c.b);
            }
        }
        return seen.size();
    }
    // Where the unlock label of `area` sits on the screen: 140 units below its lock.
    static engine::Vector2 LabelCentre(const RoomAreaUnit& area) {
        const engine::Vector3 lock =
            engine::Camera::main()->WorldToScreenPoint(area.LockRoot->transform().position());
        return {lock.x, lock.y - RoomAreaUnit::kLabelBelow};
    }
};

// Each view in both languages: a full picture, the attic's unlock label drawn on its dark pill
// under the lock, its words changing with the language.
TEST_F(RoomSceneRenderTest, TheVillaInEveryViewAndBothLanguages) {
    struct Case {
        const char* name;
        Mode mode;
        bool firstShowOver;
        double seconds;
    };
    const Case cases[] = {{"villa_main", Mode::None, true, 0.5},
                          {"villa_sweep", Mode::None, true, 9.0},
                          {"villa_normal", Mode::Normal, true, 1.5},
                          {"villa_firstshow", Mode::Normal, false, 2.9}};
    for (const Case& c : cases) {
        std::uint64_t labelWords[2] = {0, 0};
        int n = 0;
        for (const SystemLanguage language : {SystemLanguage::Chinese, SystemLanguage::English}) {
            const std::string name =
                std::string(c.name) + (language == SystemLanguage::English ? "_en" : "_zh");
            SCOPED_TRACE(name);
            SettingAsset::SetCurrentLanguage(language);
            SetLevelIndex(6);
            engine::PlayerPrefs::SetInt("_FirstShowMuseum_", c.firstShowOver ? 1 : 0);
            RoomSceneManager* villa = Visit(c.mode);
            ASSERT_NE(villa, nullptr);
            harness->StepSeconds(c.seconds);
            Save(name);
            EXPECT_GT(Colours(), 60u);

            if (!c.firstShowOver) continue;  // the tour moves the camera in every frame
            // The attic's label, the attic brought to the middle of the screen.
            const RoomAreaUnit* attic = villa->FindArea("Attic");
            ASSERT_NE(attic, nullptr);
            villa->CameraMainMotion(false);
            engine::Vector3 cam = Cam().transform().position();
            cam.x = attic->transform().position().x;
            Cam().transform().SetPosition(cam);
            Step();
            const engine::Vector2 label = LabelCentre(*attic);
            ASSERT_GT(label.y, 60.0f);
            ASSERT_LT(label.y, 1220.0f);
            const engine::Color32 pill = At({label.x - 190.0f, label.y});
            EXPECT_LT(pill.r, 120) << "the pill is dark";
            EXPECT_LT(pill.g, 100);
            std::uint64_t words = 0;
            for (int dy = -14; dy <= 14; dy += 2) {
                for (int dx = -170; dx <= 170; dx += 2) {
                    const engine::Color32 p =
                        At({label.x + static_cast<float>(dx), label.y + static_cast<float>(dy)});
                    words = words * 1099511628211ULL + (p.r > 200 ? 1u : 0u);
                }
            }
            labelWords[n++] = words;
        }
        if (n == 2) {
            EXPECT_NE(labelWords[0], labelWords[1]) << c.name << ": the words follow the language";
        }
    }
}

}  // namespace
}  // namespace rv
