// What dressing a figure in another atlas needs: slots by name, their current attachment, an atlas's
// regions in order, new attachments from regions and copies re-pointed to other regions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace skeleton_test {
namespace {

using skeleton::RegionAttachment;

// The cast shares ownership with its argument and gives null for a null attachment or one of
// another kind, so a caller that dereferences the result at once must know it holds a region
// attachment.
std::shared_ptr<const RegionAttachment> AsRegion(const std::shared_ptr<const skeleton::Attachment>& a) {
    return std::dynamic_pointer_cast<const RegionAttachment>(a);
}

TEST_F(SkeletonFixture, SlotsAreFoundByNameAndTheirAttachmentReadAndSet) {
    auto data = Figure();
    skeleton::Skeleton figure(data);
    skeleton::Slot* eyes = figure.FindSlot("eyes");
    ASSERT_NE(eyes, nullptr);
    // Addresses are compared: the slot has to refer to this skeleton's own bone object, not to an
    // equal one elsewhere.
    EXPECT_EQ(&eyes->bone(), figure.FindBone("head"));
    EXPECT_EQ(figure.FindSlot("tail"), nullptr);
    // Names are matched with their case, so "Eyes" is as unknown as "tail" and also gives null.
    EXPECT_EQ(figure.FindSlot("Eyes"), nullptr);

    ASSERT_NE(eyes->attachment(), nullptr);
    EXPECT_EQ(eyes->attachment()->name(), "eyes-open");
    // Pointer equality again: a live slot starts out sharing the attachment held by the skeleton
    // data rather than owning a copy. That is why changes are made on copies in the tests below.
    EXPECT_EQ(eyes->attachment(), data->FindSlot("eyes")->FindAttachment("eyes-open"));
    EXPECT_EQ(figure.FindSlot("hat")->attachment(), nullptr) << "no default attachment";

    auto given = RegionAttachment::FromRegion(SkinAtlas()->FindRegion("skin_head"), 1.0f);
    eyes->SetAttachment(given);
    EXPECT_EQ(eyes->attachment(), given);
    eyes->SetAttachment(nullptr);
    EXPECT_EQ(eyes->attachment(), nullptr);
    EXPECT_EQ(AsRegion(figure.FindSlot("body")->attachment())->region()->name, "body")
        << "other slots keep theirs";
}

TEST_F(SkeletonFixture, ANewAttachmentFromARegionHasTheRegionsSizeAtTheScale) {
    auto atlas = SkinAtlas();
    std::vector<std::string> names;
    for (const auto& r : atlas->regions()) names.push_back(r->name);
    // This is the atlas's own order. Sorting by name would put clothes000 first.
    EXPECT_EQ(names, (std::vector<std::string>{"skin_body", "skin_head", "clothes000"}));

    auto region = atlas->FindRegion("skin_head");
    ASSERT_NE(region, nullptr);
    auto a = RegionAttachment::FromRegion(region, 0.5f);
    EXPECT_EQ(a->name(), "skin_head");
    EXPECT_EQ(a->region(), region);
    // The region is 16 pixels each way, so scale 0.5 gives 8 and scale 2 below gives 32. The size
    // goes into width and height, while scaleX and scaleY stay 1.
    EXPECT_EQ(a->width, 8.0f);
    EXPECT_EQ(a->height, 8.0f);
    EXPECT_EQ((std::vector<float>{a->x, a->y, a->rotation, a->scaleX, a->scaleY}),
              (std::vector<float>{0, 0, 0, 1, 1}));
    EXPECT_EQ(a->color, engine::Color::White());
    // A third argument names the attachment; without it the region's name is used, as above.
    EXPECT_EQ(RegionAttachment::FromRegion(region, 2.0f, "head")->name(), "head");
    EXPECT_EQ(RegionAttachment::FromRegion(region, 2.0f, "head")->width, 32.0f);
}

TEST_F(SkeletonFixture, CopiesAreIndependentAndKeepOrTakeTheRegionSize) {
    auto data = Figure();
    // The data hands out const attachments that its slots share, so the test changes a copy of its
    // own. The rotation, scale and colour set next differ from what a new attachment gets, so a
    // field lost in copying would show.
    auto original =
        std::make_shared<RegionAttachment>(*AsRegion(data->FindSlot("eyes")->FindAttachment("eyes-open")));
    original->rotation = 15;
    original->scaleX = 2;
    original->color = {1, 0, 0, 0.5f};
    const auto target = SkinAtlas()->FindRegion("skin_head");

    auto plain = std::dynamic_pointer_cast<RegionAttachment>(original->Copy());
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain.get(), original.get());
    plain->y = 99;
    EXPECT_EQ(original->y, 4.0f) << "changing the copy leaves the original";

    struct Case {
        bool keepOriginalSize;
        float scale;
        float width, height;
    };
    // No case uses scale 1: original and new region both measure 16 there, and a wrong
    // keepOriginalSize would go unnoticed.
    const std::vector<Case> cases = {
        {true, 3.0f, 16, 16},   // the original's 16 x 16, whatever the scale
        {false, 3.0f, 48, 48},  // the new region's 16 pixels at scale 3
        {false, 0.5f, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keepOriginalSize ? "keeping" : "not keeping") + " the size at " +
                     std::to_string(c.scale));
        auto copy = AsRegion(original->CopyWithRegion(target, c.scale, c.keepOriginalSize));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "eyes-open") << "the name stays";
        EXPECT_EQ(copy->region(), target);
        EXPECT_EQ(copy->width, c.width);
        EXPECT_EQ(copy->height, c.height);
        // The placement comes from the original in all cases, even where the size is taken from
        // the region. The 4 is the y of eyes-open in the figure.
        EXPECT_EQ((std::vector<float>{copy->x, copy->y, copy->rotation, copy->scaleX, copy->scaleY}),
                  (std::vector<float>{0, 4, 15, 2, 1}));
        EXPECT_EQ(copy->color, original->color);
        EXPECT_EQ(original->region()->name, "eyes-open") << "the original keeps its region";
    }
}

TEST_F(SkeletonFixture, AnAttachmentTimelineKeepsAGivenPictureOfTheNameItKeys) {
    auto data = Figure();
    skeleton::Skeleton figure(data);
    skeleton::Slot* eyes = figure.FindSlot("eyes");
    const auto skin = SkinAtlas()->FindRegion("skin_head");
    // The copy shows another region but is still named eyes-open, and the timeline goes by that
    // name.
    auto dressed = eyes->attachment()->CopyWithRegion(skin, data->scale(), true);
    eyes->SetAttachment(dressed);
    const auto& wave = *data->FindAnimation("wave");
    wave.Apply(figure, 0.1f, true);
    EXPECT_EQ(eyes->attachment(), dressed) << "the key names eyes-open, which the dressed copy is";

    // Here the name differs from the key's, so applying the same time replaces the attachment with
    // the data's own eyes-open.
    eyes->SetAttachment(RegionAttachment::FromRegion(skin, data->scale()));  // named skin_head
    wave.Apply(figure, 0.1f, true);
    EXPECT_EQ(eyes->attachment(), data->FindSlot("eyes")->FindAttachment("eyes-open"));
}

}  // namespace
}  // namespace skeleton_test
