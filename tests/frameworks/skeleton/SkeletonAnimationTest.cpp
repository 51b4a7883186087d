// The skeleton renderer component: fields from a prefab, building and rebuilding, playing on the game
// clock, missing assets, animation references, and what it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Color32.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Prefab.h"
#include "engine/view/Camera.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationReferenceAsset.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"

namespace skeleton_test {
namespace {

using skeleton::SkeletonAnimation;
using Strings = std::vector<std::string>;

// Shares the ways these tests get a figure, from a prefab or made in code, and a short text saying
// what a track plays.
class Component : public SkeletonFixture {
protected:
    engine::World& world() { return h.engine().world(); }

    SkeletonAnimation* Instantiate(const std::string& prefab) {
        // EXPECT is used because the ASSERT macros need a void function; a prefab that fails to
        // load is noted here and comes back as null, which the caller has to check before using
        // it.
        auto p = engine::Prefab::Load(assets(), prefab);
        EXPECT_NE(p, nullptr);
        engine::Object* o = p ? engine::Prefab::Instantiate(*p) : nullptr;
        return o ? o->GetComponent<SkeletonAnimation>() : nullptr;
    }
    // A figure made in code; built when `data` is given.
    SkeletonAnimation* Make(std::shared_ptr<const skeleton::SkeletonData> data) {
        // The data is set after the component is added, so the build is asked for by hand; with
        // null data the component stays unbuilt and valid() is false.
        auto* c = world().CreateObject("Figure")->AddComponent<SkeletonAnimation>();
        c->skeletonDataAsset = std::move(data);
        c->Initialize(false);
        return c;
    }
    std::string Playing(const SkeletonAnimation& c, int track = 0) {
        // A component with no state and a track with no entry read the same here, so a test that
        // must tell them apart checks valid() first.
        auto entry = c.state() ? c.state()->GetCurrent(track) : nullptr;
        return entry ? entry->animation().name() + (entry->loop() ? " looping" : "") : "(nothing)";
    }
};

TEST_F(Component, APrefabGivesItsFieldsAndTheFigureIsBuiltWhenItWakes) {
    SkeletonAnimation* c = Instantiate("Prefabs/Figure");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
    ASSERT_NE(c->skeletonData(), nullptr);
    EXPECT_EQ(c->skeletonData()->name(), "Skeleton/Figure");
    EXPECT_EQ(c->AnimationName(), "wave");
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->timeScale, 2.0f);
    EXPECT_EQ(c->sortingOrder, 3);
    ASSERT_TRUE(c->valid());
    ASSERT_NE(c->skeleton(), nullptr);
    EXPECT_EQ(&c->skeleton()->data(), c->skeletonData().get());
    EXPECT_EQ(Playing(*c), "wave looping");
    EXPECT_EQ(c->skeleton()->FindSlot("eyes")->attachment()->name(), "eyes-open");
}

TEST_F(Component, ItPlaysOnTheGameClockTimesItsTimeScale) {
    SkeletonAnimation* c = Instantiate("Prefabs/Figure");  // wave, looping, time scale 2
    ASSERT_TRUE(c && c->valid());
    // The harness runs 60 frames a second, so 15 frames are 0.25 s; at the component's time scale
    // of 2 the track reaches 0.5 s.
    h.Step(15);  // 0.25 s of game time
    auto entry = c->state()->GetCurrent(0);
    EXPECT_TRUE(Near(entry->trackTime(), 0.5f));
    EXPECT_TRUE(Near(c->skeleton()->FindBone("head")->rotation, 30)) << "posed in the same frame";
    EXPECT_EQ(c->skeleton()->FindSlot("eyes")->attachment()->name(), "eyes-closed");

    engine::Time::SetTimeScale(0.5f);
    c->timeScale = 1.0f;
    // The two scales multiply: 30 frames are 0.5 s, times 0.5 for the game and 1 for the component
    // is 0.25 s, which takes the same entry from 0.5 to 0.75 s.
    h.Step(30);  // 0.5 s of frames at half speed
    EXPECT_TRUE(Near(entry->trackTime(), 0.75f));
    EXPECT_TRUE(Near(c->skeleton()->FindBone("head")->rotation, 0));
    // The game's time scale is set through a static call, so it is put back; the checks above are
    // EXPECTs, which let the test reach this line even when one fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(Component, EveryBuildIsAnnouncedAndAKeptSkeletonIsNotRebuilt) {
    SkeletonAnimation* c = Make(nullptr);
    std::vector<skeleton::Skeleton*> built;
    c->OnRebuild.Connect([&](SkeletonAnimation& r) {
        EXPECT_EQ(&r, c);
        EXPECT_TRUE(r.valid()) << "announced once ready";
        built.push_back(r.skeleton());
    });
    EXPECT_FALSE(c->valid());
    EXPECT_EQ(c->skeleton(), nullptr);
    EXPECT_EQ(c->state(), nullptr);

    c->skeletonDataAsset = Figure();
    c->SetAnimationName("nod");
    c->Initialize(false);
    ASSERT_TRUE(c->valid());
    EXPECT_EQ(Playing(*c), "nod");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0], c->skeleton());

    c->Initialize(false);
    EXPECT_EQ(built.size(), 1u) << "a built skeleton is kept";

    // Moves the track off zero, and the next line takes the eyes away, so that the checks after
    // the forced rebuild can tell a fresh figure from a kept one.
    h.Step(6);
    c->skeleton()->FindSlot("eyes")->SetAttachment(nullptr);
    c->Initialize(true);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1], c->skeleton());
    EXPECT_EQ(c->state()->GetCurrent(0)->trackTime(), 0.0f) << "the rebuilt figure starts again";
    EXPECT_EQ(c->skeleton()->FindSlot("eyes")->attachment()->name(), "eyes-open") << "in its setup pose";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Component, SettingTheAnimationNamePlaysItOnTrackZero) {
    SkeletonAnimation* c = Make(Figure());
    ASSERT_TRUE(c->valid());
    EXPECT_EQ(Playing(*c), "(nothing)");
    c->loop = true;
    c->SetAnimationName("idle");
    EXPECT_EQ(c->AnimationName(), "idle");
    EXPECT_EQ(Playing(*c), "idle looping");
    // A failed lookup must not clear the track: the error is logged and the idle entry started
    // before stays current.
    c->SetAnimationName("dance");
    EXPECT_EQ(Errors(), Strings{"skeleton 'Skeleton/Figure' has no animation 'dance'"});
    EXPECT_EQ(Playing(*c), "idle looping") << "the track goes on";
    c->SetAnimationName("");
    EXPECT_EQ(Playing(*c), "(nothing)");
}

TEST_F(Component, AMissingSkeletonOrAtlasIsReportedOnceAndNothingIsBuilt) {
    h.engine().AddModule(std::make_unique<engine::RenderModule>(h.engine()));
    struct Case {
        const char* prefab;
        Strings errors;
    };
    const std::string under = " under " + kFixtures;
    // The errors are listed in the order they are logged. In the second case one missing file sets
    // off a chain: the atlas is not found, so the skeleton is refused, so the prefab's field has
    // nothing to hold.
    const std::vector<Case> cases = {
        {"Prefabs/Nobody",
         {"missing asset 'Skeleton/Nobody' (SkeletonData)" + under,
          kFixtures + "/Prefabs/Nobody.prefab.json: object 'Nobody' component 'SkeletonAnimation' field "
                      "'skeletonDataAsset': missing asset 'Skeleton/Nobody'"}},
        {"Prefabs/NoAtlas",
         {"missing asset 'Skeleton/Nowhere' (SkeletonAtlas)" + under,
          kFixtures + "/Skeleton/NoAtlas.skeleton.json: the atlas 'Skeleton/Nowhere' is missing or bad",
          kFixtures + "/Prefabs/NoAtlas.prefab.json: object 'NoAtlas' component 'SkeletonAnimation' field "
                      "'skeletonDataAsset': missing asset 'Skeleton/NoAtlas'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        log.Clear();
        SkeletonAnimation* r = Instantiate(c.prefab);
        // A field that fails to load does not stop the prefab: the object and its component still
        // exist, unbuilt.
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->valid());
        EXPECT_EQ(r->skeleton(), nullptr);
        h.Step(10);
        EXPECT_EQ(Errors(), c.errors) << "reported once, not every frame";
    }
}

TEST_F(Component, AnAnimationReferenceGivesItsSkeletonsAnimation) {
    auto wave = skeleton::AnimationReferenceAsset::Load(assets(), "Anim/Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->animationName, "wave");
    // The pointers match because loading "Skeleton/Figure" again gives the cached data object, so
    // both sides look in the same skeleton.
    EXPECT_EQ(wave->Animation(), Figure()->FindAnimation("wave"));

    auto missing = skeleton::AnimationReferenceAsset::Load(assets(), "Anim/Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Animation(), nullptr);
    // Asked a second time on the same asset: the list below still holds one message, so a failed
    // lookup is reported once and not repeated.
    EXPECT_EQ(missing->Animation(), nullptr);
    EXPECT_EQ(Errors(), Strings{"animation reference 'Anim/Missing': the skeleton 'Skeleton/Figure' has no "
                                "animation 'dance'"});
    log.Clear();
    skeleton::AnimationReferenceAsset empty;
    EXPECT_EQ(empty.Animation(), nullptr);
    EXPECT_EQ(Errors(), Strings{"animation reference '': no skeleton data"});
}

class Drawn : public Component {
protected:
    void SetUp() override {
        auto m = std::make_unique<engine::RenderModule>(h.engine());
        // The plain pointer is taken before the move, since the unique_ptr is null afterwards and
        // the engine owns the module.
        module = m.get();
        h.engine().AddModule(std::move(m));
        engine::Object* cam = world().CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Black();
        figure = Make(Figure());  // at the origin: 100 units to the world unit, 100 pixels to the world unit
    }
    engine::Color32 At(int x, int y) { return module->screen().GetPixel32(x, y); }

    engine::RenderModule* module = nullptr;
    SkeletonAnimation* figure = nullptr;
};

constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kGreen{0, 255, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};
constexpr engine::Color32 kOrange{255, 128, 0, 255};
constexpr engine::Color32 kBlack{0, 0, 0, 255};

// The screen's centre (360, 640) is the figure's origin: the body (red, 32 x 32) is drawn at (410, 640),
// the head (green, 32 x 32) at (410, 740) and the eyes (blue, 16 x 16) over it at (410, 744).
TEST_F(Drawn, SlotsAreDrawnInOrderAtTheirBonesAndMirroredByScaleX) {
    struct Case {
        const char* what;
        float scaleX;
        int x;      // of the bones
        int other;  // where nothing is drawn
    };
    // The body bone is 50 units from the origin, so mirroring moves it from 360 + 50 = 410 to 360
    // - 50 = 310, and the unmirrored place must then be empty.
    for (const Case& c : {Case{"plain", 1.0f, 410, 310}, Case{"mirrored", -1.0f, 310, 410}}) {
        SCOPED_TRACE(c.what);
        figure->skeleton()->ScaleX = c.scaleX;
        h.Step();
        EXPECT_EQ(At(c.x, 640), kRed);
        // A 32-pixel square around 410 spans 394 to 426, so 395 is inside and 393, checked next,
        // is outside.
        EXPECT_EQ(At(c.x - 15, 625), kRed);
        EXPECT_EQ(At(c.x - 17, 640), kBlack) << "the body is 32 pixels wide";
        // The head spans 724 to 756 in y and the eyes 736 to 752, so 728 shows the head below the
        // eyes.
        EXPECT_EQ(At(c.x, 728), kGreen);
        EXPECT_EQ(At(c.x, 744), kBlue) << "the eyes are drawn over the head";
        EXPECT_EQ(At(c.other, 640), kBlack);
        EXPECT_EQ(At(c.other, 740), kBlack);
    }
}

TEST_F(Drawn, ARePointedAttachmentShowsTheNewRegionAtTheOldSize) {
    skeleton::Slot* head = figure->skeleton()->FindSlot("head");
    head->SetAttachment(head->attachment()->CopyWithRegion(SkinAtlas()->FindRegion("skin_head"), 1.0f, true));
    // The eyes cover the point (410, 744) that is read below, so they are removed to show the head
    // under them.
    figure->skeleton()->FindSlot("eyes")->SetAttachment(nullptr);
    h.Step();
    EXPECT_EQ(At(410, 744), kOrange);
    // Unstretched, 16 pixels around (410, 740) would span 402 to 418 by 732 to 748 and leave this
    // point black; at the head's size the span is 394 to 426 by 724 to 756.
    EXPECT_EQ(At(396, 726), kOrange) << "the 16-pixel region stretched over the head's 32";
    EXPECT_EQ(At(392, 740), kBlack);
}

TEST_F(Drawn, TheBoundsCoverEveryShownAttachment) {
    h.Step();
    const engine::Bounds b = figure->bounds();
    // In skeleton units the body spans 34 to 66 in x and starts at -16 in y, and the head ends at
    // 100 + 16 = 116; divided by 100 these give the four limits. The eyes end at 112, inside the
    // head.
    EXPECT_TRUE(Near(b.min().x, 0.34f));
    EXPECT_TRUE(Near(b.max().x, 0.66f));
    EXPECT_TRUE(Near(b.min().y, -0.16f));
    EXPECT_TRUE(Near(b.max().y, 1.16f));
    // No frame is stepped after this, so bounds() has to work from the current attachments; 100 +
    // 24 + 8 = 132 units gives 1.32.
    figure->skeleton()->FindSlot("hat")->SetAttachment(
        figure->skeletonData()->FindSlot("hat")->FindAttachment("hat"));
    EXPECT_TRUE(Near(figure->bounds().max().y, 1.32f)) << "the hat reaches 24 + 8 above the head";
}

}  // namespace
}  // namespace skeleton_test
