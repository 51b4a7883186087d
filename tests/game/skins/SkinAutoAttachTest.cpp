// Dressing the character's skeleton in a skin atlas: which slots each region dresses, blanking what
// the new skin leaves out, following the worn skin, and waiting for the skeleton to be built.
#include "skins/SkinAutoAttach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/core/LogType.h"

namespace skins_testing {
namespace {

using rv::SkinAutoAttach;

class SkinAutoAttachTest : public SkinFixture {
protected:
    std::vector<std::string> Errors() const { return log.Messages(engine::LogType::Error); }
};

TEST(SkinRegionNames, TheSlotIsThePartAfterTheLastUnderscore) {
    // Only the last underscore counts, so "a_b_shoes" gives "shoes". A name without one is its own
    // slot, and one that ends in an underscore gives an empty slot name. "clothes000" maps to
    // itself, which matches no slot of the figure, so dressing has to treat it separately.
    const std::pair<const char*, const char*> cases[] = {
        {"two_top", "top"}, {"a_b_shoes", "shoes"}, {"top", "top"}, {"clothes000", "clothes000"},
        {"_hair", "hair"},  {"hat_", ""},           {"", ""},
    };
    for (const auto& [region, slot] : cases) EXPECT_EQ(SkinAutoAttach::SlotNameOf(region), slot) << region;
}

// Outfit() lists the regions shown in the slots hair, top, shoes and hat; "-" stands for a slot
// without a picture.
TEST_F(SkinAutoAttachTest, TheWornSkinIsDressedAtStartAndEveryChangeIsFollowed) {
    rv::SkinManager& skins = CreateManager();
    auto& figure = CreateFigure();
    EXPECT_EQ(Outfit(figure), "hair top shoes -") << "the figure as built";
    SkinAutoAttach& attach = Attach(figure);
    EXPECT_EQ(Outfit(figure), "cloth01_hair cloth01_top cloth01_shoes -");

    // This skin has no hair region. The hair is blanked because the reference atlas put it in the
    // dressed set, while the hat was never in that set and stays "-" instead of turning blank.
    skins.SetUseSkin("two");
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -")
        << "the hair, dressed by the reference, is blanked";
    skins.SetUseSkin("topOnly");
    EXPECT_EQ(Outfit(figure), "clothes000 top clothes000 -") << "a region without a prefix dresses its slot";
    skins.SetUseSkin("cloth01");
    EXPECT_EQ(Outfit(figure), "cloth01_hair cloth01_top cloth01_shoes -");
    EXPECT_EQ(attach.dressedSlots(), (std::vector<std::string>{"hair", "top", "shoes"}));
    EXPECT_EQ(Shows(figure, "body"), "body") << "slots no skin names are left alone";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SkinAutoAttachTest, ASlotLeftOutByTheNewSkinIsBlankedAndTheDressedSetOnlyGrows) {
    rv::SkinManager& skins = CreateManager();
    // Chosen before the figure exists, so the attachment has to read the worn skin at its start
    // and not wait for a change.
    skins.SetUseSkin("hatter");
    auto& figure = CreateFigure();
    SkinAutoAttach& attach = Attach(figure);
    EXPECT_EQ(Outfit(figure), "clothes000 clothes000 clothes000 hatter_hat");
    skins.SetUseSkin("two");
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes clothes000") << "the hat goes";
    // The slots that "two" dresses come first and the blanked ones after them. All four stay in
    // the set although "two" fills only two, because a slot once dressed must be blanked by later
    // skins.
    EXPECT_EQ(attach.dressedSlots(), (std::vector<std::string>{"top", "shoes", "hat", "hair"}));

    // Blanking swaps only the region inside the existing picture, so its name and its 24 x 12 size
    // still come from the hat.
    const skeleton::RegionAttachment* hat = Picture(figure, "hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->name(), "hatter_hat") << "a blanked slot keeps its picture's placement";
    EXPECT_EQ(hat->width, 24.0f);
    EXPECT_EQ(hat->height, 12.0f);
}

TEST_F(SkinAutoAttachTest, InheritingKeepsThePicturesPlacementANewPictureTakesTheRegions) {
    // Inheriting keeps the name, position and size of the setup picture and changes only its
    // region. A new picture is named after the region, sits at 0, 0 and takes the region's size
    // times the skeleton's scale: at scale 2, the 16 x 24 region becomes 32 x 48.
    struct Case {
        const char* figure;
        bool inherit;
        const char* name;
        float x, y, width, height;
    };
    // The setup "top" is 32 x 16 at (2, 10) times the skeleton's scale; the region "two_top" is 16 x 24.
    const Case cases[] = {
        {"Figure/Doll", true, "top", 2, 10, 32, 16},
        {"Figure/Doll", false, "two_top", 0, 0, 16, 24},
        {"Figure/DollBig", true, "top", 4, 20, 64, 32},
        {"Figure/DollBig", false, "two_top", 0, 0, 32, 48},
    };
    CreateManager().SetUseSkin("two");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + (c.inherit ? " inheriting" : " new"));
        auto& figure = CreateFigure(c.figure);
        // The arguments after the figure are the forced skin (null for the worn one), whether to
        // follow changes, and whether to inherit.
        Attach(figure, nullptr, true, c.inherit);
        const skeleton::RegionAttachment* top = Picture(figure, "top");
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->region()->name, "two_top");
        EXPECT_EQ(top->name(), c.name);
        EXPECT_EQ((std::vector<float>{top->x, top->y, top->width, top->height, top->rotation}),
                  (std::vector<float>{c.x, c.y, c.width, c.height, 0}));
    }
}

TEST_F(SkinAutoAttachTest, AForcedSkinIgnoresTheWornOneAndSoDoesAFigureThatDoesNotFollow) {
    rv::SkinManager& skins = CreateManager();
    auto& forced = CreateFigure();
    Attach(forced, Skin("hatter"));
    auto& still = CreateFigure();
    // Not following still means being dressed once, at the start, in the skin worn at that moment;
    // only later changes are ignored.
    Attach(still, nullptr, false);
    auto& follower = CreateFigure();
    Attach(follower);
    EXPECT_EQ(Outfit(forced), "clothes000 clothes000 clothes000 hatter_hat");
    EXPECT_EQ(Outfit(still), "cloth01_hair cloth01_top cloth01_shoes -");

    skins.SetUseSkin("two");
    EXPECT_EQ(Outfit(forced), "clothes000 clothes000 clothes000 hatter_hat");
    EXPECT_EQ(Outfit(still), "cloth01_hair cloth01_top cloth01_shoes -");
    EXPECT_EQ(Outfit(follower), "clothes000 two_top two_shoes -");
}

// A rebuild replaces the skeleton and with it every picture set on its slots, so the attachment
// has to dress the new one without any change of skin.
TEST_F(SkinAutoAttachTest, EveryRebuildIsDressedAgain) {
    CreateManager().SetUseSkin("two");
    auto& figure = CreateFigure();
    Attach(figure);
    int rebuilds = 0;
    figure.OnRebuild.Connect([&rebuilds](skeleton::SkeletonAnimation&) { ++rebuilds; });
    figure.Initialize(true);
    ASSERT_NE(figure.skeleton(), nullptr);
    EXPECT_EQ(rebuilds, 1) << "a new skeleton in its setup pose";
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -");
    harness->Step(3);
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -") << "the frames' posing keeps the pictures";
}

TEST_F(SkinAutoAttachTest, ASkinChosenBeforeTheSkeletonIsBuiltIsDressedWhenItIs) {
    rv::SkinManager& skins = CreateManager();
    auto* figure = world().CreateObject("Figure")->AddComponent<skeleton::SkeletonAnimation>();
    SkinAutoAttach& attach = Attach(*figure);
    // The test depends on the skeleton not being built yet, so that the change below finds nothing
    // to dress.
    ASSERT_FALSE(figure->valid());
    skins.SetUseSkin("two");
    ASSERT_NE(attach.skinAtlas(), nullptr) << "the atlas is chosen and kept";
    EXPECT_TRUE(attach.dressedSlots().empty());

    figure->skeletonDataAsset = skeleton::SkeletonData::Load(harness->engine().assets(), "Figure/Doll");
    // The first build counts as a rebuild for the attachment, which then applies the atlas it has
    // kept.
    figure->Initialize(false);
    EXPECT_EQ(Outfit(*figure), "clothes000 two_top two_shoes -");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SkinAutoAttachTest, ASkinWithoutAnAtlasLeavesTheFigureAsItWas) {
    rv::SkinManager& skins = CreateManager();
    skins.SetUseSkin("two");
    auto& figure = CreateFigure();
    SkinAutoAttach& attach = Attach(figure);
    skins.SetUseSkin("ghost");
    // The atlas is dropped but the pictures stay, so a null skinAtlas() does not mean that the
    // figure is undressed.
    EXPECT_EQ(attach.skinAtlas(), nullptr);
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -");
    EXPECT_EQ(log.Count(engine::LogType::Error, "Skin/ghost_Atlas"), 1) << "the missing atlas is reported";
    skins.SetUseSkin("gone");
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -") << "a worn key that names no skin";
    skins.SetUseSkin("two");
    EXPECT_EQ(Outfit(figure), "clothes000 two_top two_shoes -");
}

// The slot name is cut from "hatter_cape", and the figure has no "cape". That region alone is
// skipped and the hat is still dressed. Comparing the whole error list also shows that it is
// reported once.
TEST_F(SkinAutoAttachTest, ARegionWithoutItsSlotIsReportedAndSkipped) {
    CreateManager();
    auto& figure = CreateFigure();
    Attach(figure, Skin("hatter"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"No Slot: hatter_cape===cape"})
        << "the blank region is no error";
    EXPECT_EQ(Shows(figure, "hat"), "hatter_hat");
    const skeleton::RegionAttachment* hat = Picture(figure, "hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->name(), "hatter_hat") << "a slot without a picture gets a new one";
    EXPECT_EQ((std::vector<float>{hat->x, hat->y, hat->width, hat->height}),
              (std::vector<float>{0, 0, 24, 12}));
}

TEST_F(SkinAutoAttachTest, ASkinWithoutTheBlankRegionHidesWhatItDoesNotDress) {
    rv::SkinManager& skins = CreateManager();
    auto& figure = CreateFigure();
    Attach(figure);
    skins.SetUseSkin("bare");
    EXPECT_EQ(Outfit(figure), "(no region) bare_top (no region) -");
    // Two slots, hair and shoes, lose their region here, but the missing blank region is warned
    // about once and not per slot.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "clothes000"), 1);
}

// No manager is created, and without one even a forced skin is not dressed, neither at the start
// nor after a rebuild.
TEST_F(SkinAutoAttachTest, WithoutASkinCollectionNothingIsDressed) {
    auto& figure = CreateFigure();
    SkinAutoAttach& attach = Attach(figure, Skin("two"));
    EXPECT_EQ(Outfit(figure), "hair top shoes -");
    EXPECT_EQ(attach.skinAtlas(), nullptr);
    figure.Initialize(true);
    EXPECT_EQ(Outfit(figure), "hair top shoes -");
    EXPECT_TRUE(attach.dressedSlots().empty()) << "no seeding from the reference either";
}

TEST_F(SkinAutoAttachTest, ADestroyedAttachmentStopsListening) {
    rv::SkinManager& skins = CreateManager();
    auto& figure = CreateFigure();
    SkinAutoAttach& attach = Attach(figure);
    // Makes sure the attachment was connected, since otherwise the empty signal after its
    // destruction would prove nothing.
    ASSERT_FALSE(skins.OnUseSkinChange.empty());
    world().DestroyImmediate(&attach);
    EXPECT_TRUE(skins.OnUseSkinChange.empty());
    skins.SetUseSkin("two");
    figure.Initialize(true);
    EXPECT_EQ(Outfit(figure), "hair top shoes -") << "neither a change nor a rebuild dresses it";

    auto& other = CreateFigure();
    Attach(other);
    // The opposite order: the manager goes first, so the attachment must not reach for it when it
    // is destroyed in turn. The skins reference is not valid after this line.
    world().DestroyImmediate(&skins.gameObject());
    world().DestroyImmediate(&other.gameObject());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SkinAutoAttachTest, AFigureWithoutARendererIsReported) {
    CreateManager();
    world().CreateObject("Plain")->AddComponent<SkinAutoAttach>();
    // The component looks for its renderer when it starts, which takes a frame.
    harness->Step();
    EXPECT_EQ(log.Count(engine::LogType::Error, "'Plain' has no SkeletonAnimation"), 1);
}

}  // namespace
}  // namespace skins_testing
