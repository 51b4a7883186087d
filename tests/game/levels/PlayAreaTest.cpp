// The check behind the level table's clear play area, on a planted scene: what it must find under the
// HUD and what it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "PlayArea.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace level_testing {
namespace {

// Plants a scene whose objects sit under measured HUD parts, then checks that the scan reports
// exactly the two that matter. The HUD is laid out first, its rectangle centres are converted to
// world positions, and those are spliced into the scene text, so the planted objects follow the
// layout when it changes. The helpers do the name lookup and the conversion.
class PlayAreaTest : public LevelScriptFixture {
protected:
    // The world point (camera of size 6.4 at the origin: 100 pixels a unit) under a HUD part's centre.
    static std::string WorldAt(const HudPart& part) {
        // Inverts the camera's projection for a 720 by 1280 screen, whose centre (360, 640) is the
        // world origin: a size of 6.4 shows 12.8 units over 1280 pixels. A centre at (460, 1240)
        // becomes "[1.000000, 6.000000, 0]", ready to paste as a JSON array.
        const engine::Vector2 c = part.rect.center();
        return '[' + std::to_string((c.x - 360.0f) / 100.0f) + ", " + std::to_string((c.y - 640.0f) / 100.0f) +
               ", 0]";
    }
    static const HudPart& Part(const std::vector<HudPart>& hud, const std::string& name) {
        for (const HudPart& p : hud)
            if (p.name == name) return p;
        // Static, because a reference to it is returned. The failure is non-fatal, so the caller
        // goes on with an empty rectangle.
        static const HudPart none{"none", {}};
        ADD_FAILURE() << "no HUD part " << name;
        return none;
    }
};

TEST_F(PlayAreaTest, APlantedColliderAndClueUnderTheHudAreFoundAndNothingElse) {
    const std::vector<HudPart> hud = LayOutHud(harness->engine());
    // Catches any part the layout skipped, before the lookups by name below.
    ASSERT_EQ(hud.size(), 7u);
    for (const HudPart& part : hud) {
        EXPECT_GT(part.rect.width, 0.0f) << part.name;
        EXPECT_GT(part.rect.height, 0.0f) << part.name;
    }
    assets.Write("Texture/Test/Clue.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40"><rect width="60" height="40"/></svg>)");
    const std::string skip = WorldAt(Part(hud, "the skip button"));
    const std::string tips = WorldAt(Part(hud, "the tip banner"));
    const std::string hint = WorldAt(Part(hud, "the hint button"));
    const std::string replay = WorldAt(Part(hud, "the replay button"));
    // UnderSkip and Date must be found. Each of the others breaks one condition: Decor shares
    // Date's place and sprite but has no tag, Wall is on layer 2, Later is inactive, Middle is
    // away from the HUD, and Anywhere, 50 units wide, covers the whole 7.2 by 12.8 view.
    assets.Write("Scenes/Planted.scene.json", R"({"objects": [
        {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 6.4}]},
        {"id": 2, "name": "UnderSkip", "position": )" + skip + R"(,
         "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"id": 3, "name": "Date", "tag": "Clue", "position": )" + tips + R"(,
         "components": [{"type": "SpriteRenderer", "sprite": "Texture/Test/Clue"}]},
        {"id": 4, "name": "Decor", "position": )" + tips + R"(,
         "components": [{"type": "SpriteRenderer", "sprite": "Texture/Test/Clue"}]},
        {"id": 5, "name": "Wall", "layer": 2, "position": )" + hint + R"(,
         "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"id": 6, "name": "Later", "active": false, "position": )" + replay + R"(,
         "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"id": 7, "name": "Middle", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
        {"id": 8, "name": "Anywhere", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [50, 50]}]}
    ]})");
    ASSERT_TRUE(harness->engine().scenes().LoadSceneNow("Planted"));
    harness->Step(2);

    const std::vector<std::string> under = ObjectsUnderHud(harness->engine().world(), hud);
    // Must stop the test on a mismatch, since the lines below index both entries. They also fix
    // the order: the collider first, then the clue.
    ASSERT_EQ(under.size(), 2u) << ::testing::PrintToString(under);
    EXPECT_NE(under[0].find("the collider of UnderSkip"), std::string::npos) << under[0];
    EXPECT_NE(under[0].find("lies under the skip button"), std::string::npos) << under[0];
    EXPECT_NE(under[1].find("the clue Date"), std::string::npos) << under[1];
    EXPECT_NE(under[1].find("lies under the tip banner"), std::string::npos) << under[1];
}

}  // namespace
}  // namespace level_testing
