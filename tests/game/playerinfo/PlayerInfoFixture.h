#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/SystemLanguage.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiFixture.h"
#include "localization/SettingAsset.h"
#include "ui/CoinAnimation.h"
#include "ui/PlayerInfoCurrency.h"
#include "ui/PlayerInfoItem.h"
#include "ui/UIManager.h"

namespace playerinfo_testing {

using engine::Vector3;

constexpr float kDefaultFixedStep = 0.02f;

inline void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The UI root with the shipped assets (the test fixtures behind them), English, the default fixed step.
class PlayerInfoTest : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine().assets().AddFallbackRoot(std::filesystem::path(RV_TEST_FIXTURES) / "playerinfo");
        rv::SettingAsset::SetCurrentLanguage(rv::SystemLanguage::English);
        engine::Time::SetFixedDeltaTime(kDefaultFixedStep);
        root = CreateRoot();
        ASSERT_NE(root, nullptr);
    }

    // A bar made by the window manager under the UI root's other-things area.
    rv::PlayerInfoItem& MakeBar() {
        engine::Object* item = rv::UIManager::CreatPlayerInfoItem(&root->m_RootOther->transform());
        EXPECT_NE(item, nullptr) << "the bar's asset does not load";
        rv::PlayerInfoItem* bar = item ? item->GetComponent<rv::PlayerInfoItem>() : nullptr;
        EXPECT_NE(bar, nullptr) << "no PlayerInfoItem on the bar's root";
        EXPECT_TRUE(bar && bar->Cur_Coin && bar->Cur_Coin->Label_Num) << "the counter and its label";
        return *bar;
    }
    static rv::PlayerInfoCurrency& Counter(rv::PlayerInfoItem& bar) { return *bar.Cur_Coin; }
    static std::string Shown(rv::PlayerInfoItem& bar) { return Counter(bar).Label_Num->text; }

    // The flying coins under the bar's coin area, not counting those being destroyed.
    static std::vector<engine::Object*> Coins(rv::PlayerInfoItem& bar) {
        std::vector<engine::Object*> coins;
        if (!Counter(bar).Root_CoinAnime) return coins;
        for (engine::Transform* child : Counter(bar).Root_CoinAnime->children()) {
            engine::Object& obj = child->gameObject();
            if (!obj.IsDestroyed() && obj.GetComponent<rv::CoinAnimation>()) coins.push_back(&obj);
        }
        return coins;
    }

    // A place on the canvas, in world space, that a gain comes from.
    Vector3 PlaceOnCanvas(engine::Vector2 anchored) {
        engine::Object* o = Engine().world().CreateObject("Source", &root->m_RootOther->transform());
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({80, 80});
        rect->SetAnchoredPosition(anchored);
        return o->transform().position();
    }

    // Steps frames one at a time, noting the frame (counted from the call) at which each new coin
    // appeared; frame 0 is what the call itself made.
    struct CoinWatch {
        std::set<std::uint64_t> seen;
        std::vector<int> spawnFrames;
    };
    void Watch(rv::PlayerInfoItem& bar, CoinWatch& watch, int frame) {
        for (engine::Object* coin : Coins(bar)) {
            if (watch.seen.insert(coin->instanceId()).second) watch.spawnFrames.push_back(frame);
        }
    }

    int Traced(const std::string& key) {
        int n = 0;
        for (const auto& j : harness->TraceEvents("sound")) n += j.value("key", "") == key ? 1 : 0;
        return n;
    }

    rv::UIManager* root = nullptr;
};

}  // namespace playerinfo_testing
