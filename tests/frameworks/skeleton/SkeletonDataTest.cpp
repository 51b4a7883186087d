// Skeleton and atlas files: what a good file gives, the scale applied to lengths, and a clear error
// (and nothing loaded) for every kind of bad file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/BoneTimeline.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"

namespace skeleton_test {
namespace {

using Strings = std::vector<std::string>;
using skeleton::RegionAttachment;

std::vector<std::string> RegionNames(const skeleton::Atlas& atlas) {
    Strings names;
    for (const auto& r : atlas.regions()) names.push_back(r->name);
    return names;
}

TEST_F(SkeletonFixture, TheFigureLoadsWithItsBonesSlotsAttachmentsAndAnimations) {
    auto data = Figure();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), "Skeleton/Figure");
    EXPECT_EQ(data->scale(), 1.0f);
    ASSERT_NE(data->atlas(), nullptr);
    EXPECT_EQ(data->atlas()->name(), "Skeleton/Figure");

    // A bone's parent is an index into this list, with -1 for none. The order root, body, head
    // gives body the parent 0 and head the parent 1; it also keeps the rule that the bad-file
    // cases test, that a parent comes before its children.
    ASSERT_EQ(data->bones().size(), 3u);
    EXPECT_EQ(data->bones()[0].name, "root");
    EXPECT_EQ(data->bones()[0].parent, -1);
    EXPECT_EQ(data->FindBone("body")->parent, 0);
    EXPECT_EQ(data->FindBone("body")->x, 50.0f);
    EXPECT_EQ(data->FindBone("head")->parent, 1);
    EXPECT_EQ(data->FindBone("head")->y, 100.0f);
    EXPECT_EQ(data->FindBone("tail"), nullptr);

    Strings slots, defaults;
    // The slot list's order is the order of drawing, so it is compared as a list; the default
    // attachment names are gathered in step, so entry 2 of both lists belongs to the eyes.
    for (const auto& s : data->slots()) {
        slots.push_back(s.name);
        defaults.push_back(s.attachmentName);
    }
    EXPECT_EQ(slots, (Strings{"body", "head", "eyes", "hat"}));
    EXPECT_EQ(defaults, (Strings{"body", "head", "eyes-open", ""}));
    // Index 2 is the head in the bone list root, body, head, so the eyes follow the head.
    EXPECT_EQ(data->FindSlot("eyes")->bone, 2);
    EXPECT_EQ(data->FindSlot("eyes")->attachments.size(), 2u);

    // FindAttachment gives the base type; the cast yields null both for a missing attachment and
    // for one of another kind, so the one check below covers both.
    auto closed = std::dynamic_pointer_cast<const RegionAttachment>(
        data->FindSlot("eyes")->FindAttachment("eyes-closed"));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->region()->name, "eyes-closed");
    EXPECT_EQ(closed->width, 16.0f) << "the size of the region when none is given";
    EXPECT_EQ(closed->height, 16.0f);
    EXPECT_EQ(closed->y, 4.0f);
    auto hat =
        std::dynamic_pointer_cast<const RegionAttachment>(data->FindSlot("hat")->FindAttachment("hat"));
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->width, 32.0f);
    EXPECT_EQ(hat->height, 16.0f);

    Strings animations;
    for (const auto& a : data->animations()) animations.push_back(a->name());
    EXPECT_EQ(animations, (Strings{"idle", "wave", "nod"}));
    EXPECT_EQ(data->FindAnimation("idle")->duration(), 2.0f) << "the duration given";
    EXPECT_EQ(data->FindAnimation("wave")->duration(), 1.0f) << "the last key of any timeline";
    EXPECT_EQ(data->FindAnimation("nod")->duration(), 0.5f);
    EXPECT_EQ(data->FindAnimation("dance"), nullptr);
    EXPECT_TRUE(Errors().empty());
    // This compares pointers. `data` is still held here, so it shows that loading a name in use
    // shares one object; it does not show whether the cache itself keeps an unused one alive.
    EXPECT_EQ(skeleton::SkeletonData::Load(assets(), "Skeleton/Figure"), data) << "cached";
}

TEST_F(SkeletonFixture, TheScaleMultipliesEveryLengthButNotAnglesOrScales) {
    // The text mixes lengths with angles and scales in the bone, the attachments and the
    // timelines. A factor of 0.5 keeps the expected values exact in binary, so floats can be
    // compared with plain equality. Attachment a gives no size and b gives one, which covers both
    // sources of a size.
    auto data = Parse(R"({"scale": 0.5, "atlas": "Skeleton/Figure",
        "bones": [{"name": "root", "x": 50, "y": -20, "rotation": 30, "scaleX": 2}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a",
                   "attachments": [{"name": "a", "region": "hat", "x": 10, "y": 6, "rotation": 45},
                                   {"name": "b", "region": "hat", "width": 40, "height": 8}]}],
        "animations": {"m": {"bones": {"root": {"translate": [[1, 10, 20]], "rotate": [[1, 90]],
                                                "scale": [[1, 3, 3]]}}}}})");
    ASSERT_NE(data, nullptr) << testing::PrintToString(Errors());
    EXPECT_EQ(data->scale(), 0.5f);
    const auto& root = data->bones()[0];
    // 50 x 0.5 = 25 and -20 x 0.5 = -10, while the rotation of 30 and the scaleX of 2 pass through
    // unchanged.
    EXPECT_EQ(root.x, 25.0f);
    EXPECT_EQ(root.y, -10.0f);
    EXPECT_EQ(root.rotation, 30.0f);
    EXPECT_EQ(root.scaleX, 2.0f);
    auto a = std::dynamic_pointer_cast<const RegionAttachment>(data->slots()[0].FindAttachment("a"));
    auto b = std::dynamic_pointer_cast<const RegionAttachment>(data->slots()[0].FindAttachment("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x, 5.0f);
    EXPECT_EQ(a->y, 3.0f);
    EXPECT_EQ(a->rotation, 45.0f);
    EXPECT_EQ(a->width, 16.0f) << "the region's 32 pixels at half scale";
    EXPECT_EQ(a->height, 8.0f);
    // The size written in the file, 40 x 8, replaces the region's 32 x 16 and is then scaled the
    // same way: 40 x 0.5 = 20 and 8 x 0.5 = 4.
    EXPECT_EQ(b->width, 20.0f);
    EXPECT_EQ(b->height, 4.0f);
    using P = skeleton::BoneTimeline::Property;
    // Switching on the property leaves the order of the timelines open. Reading at 1.0, the time
    // of the single key, gives the key's own value: the translation (10, 20) becomes (5, 10),
    // while the angle 90, held in x, and the scale (3, 3) stay.
    for (const auto& t : data->FindAnimation("m")->boneTimelines()) {
        const auto v = t.ValueAt(1.0f);
        switch (t.property()) {
            case P::Translate:
                EXPECT_EQ(std::make_pair(v.x, v.y), std::make_pair(5.0f, 10.0f));
                break;
            case P::Rotate:
                EXPECT_EQ(v.x, 90.0f);
                break;
            case P::Scale:
                EXPECT_EQ(std::make_pair(v.x, v.y), std::make_pair(3.0f, 3.0f));
                break;
        }
    }
}

// A small good skeleton with one part replaced by the case's text.
std::string Skeleton(const std::string& bones, const std::string& slots, const std::string& animations = "{}",
                     const std::string& head = R"("atlas": "Skeleton/Figure")") {
    // Joins the pieces as they are, so bones, slots and animations must each be JSON text on their
    // own, while `head` is a run of members without braces. That lets a case add a member such as
    // "scale" or "skins", or name another atlas, by passing a different `head`.
    return "{" + head + R"(, "bones": )" + bones + R"(, "slots": )" + slots + R"(, "animations": )" +
           animations + "}";
}
const std::string kBones = R"([{"name": "root"}, {"name": "arm", "parent": "root"}])";
// No "region" is given, so the attachment's own name picks the region "body" from the atlas. The
// slot has no attachment "hat", which the attachment key case below relies on.
const std::string kSlots =
    R"([{"name": "s", "bone": "arm", "attachment": "body", "attachments": [{"name": "body"}]}])";

TEST_F(SkeletonFixture, EveryKindOfBadSkeletonIsReportedWithItsPlaceAndNotLoaded) {
    // If the base itself failed, a case below could pass its null check for a reason other than
    // its own fault.
    ASSERT_NE(Parse(Skeleton(kBones, kSlots)), nullptr) << "the base the cases change is good";
    struct Case {
        const char* what;
        std::string text;
        Strings errors;
    };
    // A parent that does not exist and one listed too late give the same message, as a bone may
    // refer only to bones above it. An attachment without "region" is looked up under its own
    // name, so 'cap' appears twice in that message; with "region" the two names differ, 'a' and
    // 'cap'. Key numbers count from 0, so the second of two keys at 0.5 is key 1. A missing atlas
    // gives two messages, the asset's and then the skeleton's.
    const std::vector<Case> cases = {
        {"unknown parent",
         Skeleton(R"([{"name": "root"}, {"name": "arm", "parent": "leg"}])", "[]"),
         {"mem.skeleton.json: bone 'arm': unknown parent bone \"leg\" (a parent is listed before its "
          "children)"}},
        {"parent listed after its child",
         Skeleton(R"([{"name": "arm", "parent": "root"}, {"name": "root"}])", "[]"),
         {"mem.skeleton.json: bone 'arm': unknown parent bone \"root\" (a parent is listed before its "
          "children)"}},
        {"two bones of one name",
         Skeleton(R"([{"name": "root"}, {"name": "root"}])", "[]"),
         {"mem.skeleton.json: bone 'root': a second bone of this name"}},
        {"unknown bone member",
         Skeleton(R"([{"name": "root", "angle": 3}])", "[]"),
         {"mem.skeleton.json: bone 'root': unknown member 'angle'"}},
        {"bone value not a number",
         Skeleton(R"([{"name": "root", "x": "left"}])", "[]"),
         {"mem.skeleton.json: bone 'root': \"x\" must be a number"}},
        {"no bones", Skeleton("[]", "[]"), {"mem.skeleton.json: \"bones\" must be a non-empty list"}},
        {"slot naming a missing bone",
         Skeleton(kBones, R"([{"name": "s", "bone": "leg"}])"),
         {"mem.skeleton.json: slot 's': unknown bone 'leg'"}},
        {"attachment naming a missing region",
         Skeleton(kBones, R"([{"name": "s", "bone": "arm", "attachments": [{"name": "cap"}]}])"),
         {"mem.skeleton.json: slot 's' attachment 'cap': the atlas 'Skeleton/Figure' has no region 'cap'"}},
        {"attachment naming a missing region by \"region\"",
         Skeleton(kBones,
                  R"([{"name": "s", "bone": "arm", "attachment": "a",
                       "attachments": [{"name": "a", "region": "cap"}]}])"),
         {"mem.skeleton.json: slot 's' attachment 'a': the atlas 'Skeleton/Figure' has no region 'cap'"}},
        {"default attachment that is not the slot's",
         Skeleton(
             kBones,
             R"([{"name": "s", "bone": "arm", "attachment": "hat", "attachments": [{"name": "body"}]}])"),
         {"mem.skeleton.json: slot 's': the default attachment \"hat\" is not one of the slot's "
          "attachments"}},
        {"bad slot colour",
         Skeleton(kBones, R"([{"name": "s", "bone": "arm", "color": "red"}])"),
         {"mem.skeleton.json: slot 's': expected a colour [r, g, b, a] or \"#RRGGBB\""}},
        {"missing atlas",
         Skeleton(kBones, "[]", "{}", R"("atlas": "Skeleton/Nowhere")"),
         {"missing asset 'Skeleton/Nowhere' (SkeletonAtlas) under " + kFixtures,
          "mem.skeleton.json: the atlas 'Skeleton/Nowhere' is missing or bad"}},
        {"zero scale",
         Skeleton(kBones, kSlots, "{}", R"("atlas": "Skeleton/Figure", "scale": 0)"),
         {"mem.skeleton.json: \"scale\" must be a number above 0"}},
        {"unknown member",
         Skeleton(kBones, kSlots, "{}", R"("atlas": "Skeleton/Figure", "skins": [])"),
         {"mem.skeleton.json: unknown member 'skins'"}},
        {"timeline of a missing bone",
         Skeleton(kBones, kSlots, R"({"a": {"bones": {"leg": {"rotate": [[0, 1]]}}}})"),
         {"mem.skeleton.json: animation 'a' bone 'leg': unknown bone"}},
        {"timeline of a missing slot",
         Skeleton(kBones, kSlots, R"({"a": {"slots": {"t": {"attachment": [[0, null]]}}}})"),
         {"mem.skeleton.json: animation 'a' slot 't': unknown slot"}},
        {"key times that do not increase",
         Skeleton(kBones, kSlots, R"({"a": {"bones": {"arm": {"rotate": [[0.5, 1], [0.5, 2]]}}}})"),
         {"mem.skeleton.json: animation 'a' bone 'arm': rotate key 1: key times must increase"}},
        {"negative key time",
         Skeleton(kBones, kSlots, R"({"a": {"bones": {"arm": {"scale": [[-1, 1, 1]]}}}})"),
         {"mem.skeleton.json: animation 'a' bone 'arm': scale key 0: key times must not be negative"}},
        {"translate key of one value",
         Skeleton(kBones, kSlots, R"({"a": {"bones": {"arm": {"translate": [[0, 1]]}}}})"),
         {"mem.skeleton.json: animation 'a' bone 'arm': translate key 0: expected [time, x, y] or "
          "[time, x, y, \"stepped\"]"}},
        {"unknown interpolation",
         Skeleton(kBones, kSlots, R"({"a": {"bones": {"arm": {"rotate": [[0, 1, "smooth"]]}}}})"),
         {"mem.skeleton.json: animation 'a' bone 'arm': rotate key 0: the interpolation is \"linear\" or "
          "\"stepped\""}},
        {"attachment key naming an attachment the slot lacks",
         Skeleton(kBones, kSlots, R"({"a": {"slots": {"s": {"attachment": [[0, "hat"]]}}}})"),
         {"mem.skeleton.json: animation 'a' slot 's': attachment key 0: the slot has no attachment 'hat'"}},
        {"negative duration",
         Skeleton(kBones, kSlots, R"({"a": {"duration": -1}})"),
         {"mem.skeleton.json: animation 'a': \"duration\" must not be negative"}},
        {"not an object",
         "[1, 2]",
         {"mem.skeleton.json: a skeleton is a JSON object with \"atlas\", \"bones\" and \"slots\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log gathers messages across cases, so without this a case would also see the errors
        // of those before it.
        log.Clear();
        EXPECT_EQ(Parse(c.text), nullptr);
        // The whole list is compared, so an extra follow-on error fails the case just as a missing
        // one does.
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(SkeletonFixture, AJsonSyntaxErrorNamesTheFileAndPlace) {
    // The stray "}" comes after a line break, so the reported line has to be 2; a reader that did
    // not count line breaks would say 1.
    EXPECT_EQ(Parse("{\"atlas\": \"Skeleton/Figure\",\n \"bones\": [}"), nullptr);
    const Strings errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // With start 0, rfind can match at the front alone, which makes this a test of the prefix; the
    // column and the rest of the message are left open.
    EXPECT_EQ(errors[0].rfind("mem.skeleton.json: line 2, column ", 0), 0u) << errors[0];
}

TEST_F(SkeletonFixture, AMissingSkeletonAssetIsReportedOnce) {
    EXPECT_EQ(skeleton::SkeletonData::Load(assets(), "Skeleton/Nobody"), nullptr);
    // Loading the same missing name again still gives null but adds no second message to the list
    // below.
    EXPECT_EQ(skeleton::SkeletonData::Load(assets(), "Skeleton/Nobody"), nullptr);
    EXPECT_EQ(Errors(), Strings{"missing asset 'Skeleton/Nobody' (SkeletonData) under " + kFixtures});
}

TEST_F(SkeletonFixture, AnAtlasListsItsRegionsInFileOrderWithTheirRectangles) {
    auto atlas = skeleton::Atlas::Load(assets(), "Skeleton/Figure");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(RegionNames(*atlas), (Strings{"body", "head", "eyes-open", "eyes-closed", "hat", "white"}));
    auto hat = atlas->FindRegion("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ((std::vector<int>{hat->x, hat->y, hat->width, hat->height}),
              (std::vector<int>{32, 32, 32, 16}));
    EXPECT_EQ(hat->texture, atlas->texture());
    // The rectangle is divided by the 64 x 64 picture: 32 / 64 = 0.5 for x, y and width, and 16 /
    // 64 = 0.25 for the height. Counted from the opposite edge, y would be 1 - 0.5 - 0.25 = 0.25,
    // so the check also fixes the direction of y.
    const engine::Rect uv = hat->uv();
    EXPECT_EQ((std::vector<float>{uv.x, uv.y, uv.width, uv.height}),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(atlas->FindRegion("cap"), nullptr);
    EXPECT_EQ(atlas->FindRegion("Hat"), nullptr) << "names match exactly";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SkeletonFixture, EveryKindOfBadAtlasIsReportedAndNotLoaded) {
    struct Case {
        const char* what;
        std::string text;
        Strings errors;
    };
    // Wraps a regions list in an otherwise good atlas file; the second argument names another
    // picture, which one case uses. The text is joined as it is, so `regions` must be valid JSON.
    const auto atlas = [](const std::string& regions, const std::string& texture = "Texture/Figure") {
        return R"({"texture": ")" + texture + R"(", "regions": )" + regions + "}";
    };
    // In the first case 60 + 8 = 68 passes the edge at 64, and a corner at -1 gets the same
    // message. A fraction and a zero width share another one, since both break the rule of whole
    // sizes above 0. A region without a name is reported by its index, 0. A missing picture logs
    // the asset's error and then the atlas's, and its empty regions list leaves nothing else to be
    // at fault. The last case skips the helper, because that one writes a "regions" member.
    const std::vector<Case> cases = {
        {"region leaving the picture",
         atlas(R"([{"name": "a", "x": 60, "y": 0, "w": 8, "h": 8}])"),
         {"mem.atlas.json: region 'a': the rectangle leaves the 64 x 64 picture"}},
        {"negative corner",
         atlas(R"([{"name": "a", "x": 0, "y": -1, "w": 8, "h": 8}])"),
         {"mem.atlas.json: region 'a': the rectangle leaves the 64 x 64 picture"}},
        {"fractional pixels",
         atlas(R"([{"name": "a", "x": 0.5, "y": 0, "w": 8, "h": 8}])"),
         {"mem.atlas.json: region 'a': \"x\", \"y\", \"w\" and \"h\" are whole pixels, \"w\" and \"h\" above "
          "0"}},
        {"empty region",
         atlas(R"([{"name": "a", "x": 0, "y": 0, "w": 0, "h": 8}])"),
         {"mem.atlas.json: region 'a': \"x\", \"y\", \"w\" and \"h\" are whole pixels, \"w\" and \"h\" above "
          "0"}},
        {"two regions of one name",
         atlas(R"([{"name": "a", "x": 0, "y": 0, "w": 8, "h": 8},
                   {"name": "a", "x": 8, "y": 0, "w": 8, "h": 8}])"),
         {"mem.atlas.json: region 'a': a second region of this name"}},
        {"region without a name",
         atlas(R"([{"x": 0, "y": 0, "w": 8, "h": 8}])"),
         {"mem.atlas.json: region 0: a region is {\"name\", \"x\", \"y\", \"w\", \"h\"} with a non-empty "
          "name"}},
        {"unknown region member",
         atlas(R"([{"name": "a", "x": 0, "y": 0, "w": 8, "h": 8, "rotate": true}])"),
         {"mem.atlas.json: region 'a': unknown member 'rotate'"}},
        {"missing picture",
         atlas("[]", "Texture/None"),
         {"missing asset 'Texture/None' (Texture) under " + kFixtures,
          "mem.atlas.json: the picture 'Texture/None' is missing"}},
        {"no regions list",
         R"({"texture": "Texture/Figure"})",
         {"mem.atlas.json: an atlas is {\"texture\": picture name, \"regions\": [...]}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // The atlas text comes from memory under the name that the messages carry, while the
        // pictures it names are still looked up in the fixture's assets.
        EXPECT_EQ(skeleton::Atlas::Parse(c.text, "mem.atlas.json", "Mem", assets()), nullptr);
        EXPECT_EQ(Errors(), c.errors);
    }
}

}  // namespace
}  // namespace skeleton_test
