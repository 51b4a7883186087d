#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skins/SkinAutoAttach.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"

namespace skins_testing {

// A run over tests/fixtures/skins: the catalogue "Skin Setting" (default cloth01; skins cloth01, two,
// topOnly, hatter, ghost, bare in that order), their atlases (cloth01 is the reference: hair, top,
// shoes; two: top, shoes; topOnly: the region "top" without a prefix; hatter: hat and a region "cape"
// that dresses no slot; ghost has no atlas; bare lacks "clothes000"), and the figures "Figure/Doll"
// and "Figure/DollBig" (scale 2): slots body, shoes, top (at 2, 10), hair, and hat without a picture.
class SkinFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Fallback();
    }
    void Fallback() { harness->engine().assets().AddFallbackRoot(std::string(RV_TEST_FIXTURES) + "/skins"); }
    // A new run on the same store.
    void Restart() {
        Start();
        Fallback();
    }

    engine::World& world() { return harness->engine().world(); }

    // The collection as start-up adds it: created, and so loaded.
    rv::SkinManager& CreateManager() {
        return *world().CreateObject("ApplicationScene")->AddComponent<rv::SkinManager>();
    }
    std::string Stored() { return engine::PlayerPrefs::GetString(rv::SkinManager::kStoreKey, "<none>"); }

    std::shared_ptr<rv::SkinConfig> Skin(const std::string& key) {
        auto skin = rv::SkinConfig::Load(harness->engine().assets(), "Skin/Config/" + key);
        EXPECT_NE(skin, nullptr) << key;
        return skin;
    }

    // A figure whose skeleton is built before the attachment is added (as in a scene).
    skeleton::SkeletonAnimation& CreateFigure(const std::string& data = "Figure/Doll") {
        auto* figure = world().CreateObject("Figure")->AddComponent<skeleton::SkeletonAnimation>();
        figure->skeletonDataAsset = skeleton::SkeletonData::Load(harness->engine().assets(), data);
        figure->Initialize(true);
        EXPECT_TRUE(figure->valid()) << data;
        return *figure;
    }
    // Adds the attachment component; it starts at the next frame.
    rv::SkinAutoAttach& Attach(skeleton::SkeletonAnimation& figure,
                               std::shared_ptr<rv::SkinConfig> forced = nullptr, bool autoUpdate = true,
                               bool inherit = true) {
        auto* attach = figure.gameObject().AddComponent<rv::SkinAutoAttach>();
        attach->forceSetSkin = std::move(forced);
        attach->autoUpdate = autoUpdate;
        attach->inheritProperties = inherit;
        harness->Step();
        return *attach;
    }

    static const skeleton::RegionAttachment* Picture(skeleton::SkeletonAnimation& figure, const char* slot) {
        skeleton::Slot* s = figure.skeleton()->FindSlot(slot);
        return s ? dynamic_cast<const skeleton::RegionAttachment*>(s->attachment().get()) : nullptr;
    }
    // The region a slot shows: "-" for no picture.
    static std::string Shows(skeleton::SkeletonAnimation& figure, const char* slot) {
        const skeleton::RegionAttachment* a = Picture(figure, slot);
        if (!a) return "-";
        return a->region() ? a->region()->name : "(no region)";
    }
    // "hair top shoes hat" as the regions they show.
    static std::string Outfit(skeleton::SkeletonAnimation& figure) {
        std::string out;
        for (const char* slot : {"hair", "top", "shoes", "hat"}) {
            if (!out.empty()) out += ' ';
            out += Shows(figure, slot);
        }
        return out;
    }
};

}  // namespace skins_testing
