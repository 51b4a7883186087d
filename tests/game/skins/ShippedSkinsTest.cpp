// The shipped skin catalogue and its art: every skin has a name in both languages, an icon and an
// atlas whose regions fit the shipped character figure.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/core/LogType.h"
#include "engine/render/Sprite.h"
#include "localization/LocalizatoinConfig.h"
#include "skeleton/Atlas.h"
#include "skeleton/SlotData.h"
#include "skins/SkinSetting.h"

namespace skins_testing {
namespace {

constexpr const char* kFigure = "Character/Role";

// Runs against the real shipped assets instead of small test ones, so a failure here usually means
// that the data needs changing, not the code.
class ShippedSkinsTest : public game_testing::GameFixture {
protected:
    engine::World& world() { return harness->engine().world(); }
    void SetUp() override {
        GameFixture::SetUp();
        // The root is added before a test asks for the skin settings or loads any art, so that
        // those lookups can fall through to the shipped files.
        assetsDb().AddFallbackRoot(RV_DEFAULT_ASSETS);
    }
    engine::AssetDatabase& assetsDb() { return harness->engine().assets(); }
    // Errors come first and warnings after them, not in the order they were logged. Tests compare
    // the result with an empty list at their end, so a single warning while loading is enough to
    // fail them.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out = log.Messages(engine::LogType::Error);
        for (const std::string& w : log.Messages(engine::LogType::Warning)) out.push_back(w);
        return out;
    }
};

TEST_F(ShippedSkinsTest, TheCatalogueLoadsWhole) {
    const auto setting = rv::SkinSetting::Instance();
    ASSERT_NE(setting->DefaultSkin, nullptr);
    ASSERT_GE(setting->Skins.size(), 6u);
    EXPECT_EQ(setting->DefaultSkin->AtlasName(), rv::SkinAutoAttach::kReferenceAtlas)
        << "the default skin dresses every clothing slot";
    // Pointers are compared: looking up the default key must give the very object at the head of
    // the list, not merely a skin with an equal key.
    EXPECT_EQ(setting->FindSkin(setting->DefaultKey()), setting->Skins[0])
        << "the default is one of the skins";

    // insert() reports false in its second member for a value already present, so the later one of
    // two skins sharing a key or a position is the one that fails.
    std::set<std::string> keys;
    std::set<int> positions;
    int videoSkins = 0;
    for (const auto& skin : setting->Skins) {
        ASSERT_NE(skin, nullptr);
        SCOPED_TRACE(skin->Key());
        EXPECT_TRUE(keys.insert(skin->Key()).second) << "keys are unique";
        EXPECT_TRUE(positions.insert(skin->IndexUI).second) << "screen positions are unique";
        ASSERT_NE(skin->Name, nullptr);
        EXPECT_FALSE(skin->Name->English.empty());
        EXPECT_FALSE(skin->Name->Chinese.empty());
        EXPECT_NE(engine::Sprite::Load(assetsDb(), skin->Icon()), nullptr);
        if (skin->IsVideoGet) ++videoSkins;
        // The default skin and the skins earned by video are exempt, because neither is bought
        // with coins.
        if (skin != setting->DefaultSkin && !skin->IsVideoGet) {
            EXPECT_GT(skin->Price, 0) << "a bought skin costs coins";
        }
    }
    EXPECT_GT(videoSkins, 0);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedSkinsTest, EveryAtlasFitsTheFiguresSlots) {
    const auto figure = skeleton::SkeletonData::Load(assetsDb(), kFigure);
    ASSERT_NE(figure, nullptr);
    for (const auto& skin : rv::SkinSetting::Instance()->Skins) {
        SCOPED_TRACE(skin->Key());
        const auto atlas = skeleton::Atlas::Load(assetsDb(), skin->AtlasName());
        ASSERT_NE(atlas, nullptr);
        EXPECT_NE(atlas->FindRegion(rv::SkinAutoAttach::kBlankRegion), nullptr);
        for (const auto& region : atlas->regions()) {
            // The blank region is shared by name between atlases; it carries no skin key and
            // belongs to no slot, so the checks below do not apply to it.
            if (region->name == rv::SkinAutoAttach::kBlankRegion) continue;
            SCOPED_TRACE(region->name);
            // Searching backwards from position 0 can match only at the very start, so this is a
            // "starts with" test.
            EXPECT_EQ(region->name.rfind(skin->Key() + "_", 0), 0u) << "regions are named after their skin";
            const skeleton::SlotData* slot = figure->FindSlot(rv::SkinAutoAttach::SlotNameOf(region->name));
            ASSERT_NE(slot, nullptr);
            // An inherited picture keeps the setup size, so a skin's picture must have the same one.
            if (const auto setup = figure->atlas()->FindRegion(slot->name)) {
                // Slots without a region of their own name in the figure's atlas have no setup
                // size to keep and skip this check.
                EXPECT_EQ(region->width, setup->width);
                EXPECT_EQ(region->height, setup->height);
            }
        }
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedSkinsTest, TheFigureWearsEverySkinWithoutComplaint) {
    // The attachment takes its skin from the manager, so the manager has to exist before the
    // attachment starts.
    auto& skins = *world().CreateObject("ApplicationScene")->AddComponent<rv::SkinManager>();
    auto* figure = world().CreateObject("Figure")->AddComponent<skeleton::SkeletonAnimation>();
    figure->skeletonDataAsset = skeleton::SkeletonData::Load(assetsDb(), kFigure);
    figure->SetAnimationName("idle");
    figure->Initialize(true);
    ASSERT_TRUE(figure->valid());
    auto* attach = figure->gameObject().AddComponent<rv::SkinAutoAttach>();
    harness->Step();
    for (const auto& skin : rv::SkinSetting::Instance()->Skins) {
        SCOPED_TRACE(skin->Key());
        skins.SetUseSkin(skin->Key());
        // A frame of the idle animation runs after each change, so the check also covers pictures
        // that posing might replace.
        harness->Step();
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(attach->dressedSlots().empty());
        for (const std::string& slot : attach->dressedSlots()) {
            const auto* picture = dynamic_cast<const skeleton::RegionAttachment*>(
                figure->skeleton()->FindSlot(slot)->attachment().get());
            // The cast gives null for an empty slot or another kind of attachment, and those have
            // no region to compare.
            if (!picture) continue;
            const std::string& region = picture->region()->name;
            // The dressed slots include those of skins worn earlier. A slot this skin has no
            // picture for must therefore show the blank region, never a leftover from another
            // skin.
            EXPECT_TRUE(region == skin->Key() + "_" + slot || region == rv::SkinAutoAttach::kBlankRegion)
                << region;
        }
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace skins_testing
