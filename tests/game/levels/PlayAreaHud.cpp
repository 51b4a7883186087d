// The HUD's layout, apart from the scene scan: the UI and the physics headers do not mix in one file.
#include <gtest/gtest.h>

#include "PlayArea.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiScreen.h"

namespace level_testing {

// Builds a throwaway canvas, hangs the HUD prefab and its player-info bar under it, and turns
// selected children into named screen rectangles. Everything created hangs from one root, so
// destroying that root on either exit removes it all. Problems are reported as non-fatal test
// failures, and the caller may get an empty or shortened list.
std::vector<HudPart> LayOutHud(engine::Engine& engine) {
    std::vector<HudPart> parts;
    engine::World& world = engine.world();
    engine::Object* root = world.CreateObject("HudLayoutRoot");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    const auto hudPrefab = engine::Prefab::Load(engine.assets(), "UI/GamePlay");
    const auto infoPrefab = engine::Prefab::Load(engine.assets(), "UI/Unit/PlayerInfo");
    engine::Object* hud = hudPrefab ? engine::Prefab::Instantiate(*hudPrefab, &root->transform()) : nullptr;
    // The checks short-circuit, so the bar is instantiated only once the HUD exists to be its
    // parent. ADD_FAILURE is used because gtest's ASSERT macros cannot return a value.
    if (!hud || !infoPrefab || !engine::Prefab::Instantiate(*infoPrefab, &hud->transform())) {
        ADD_FAILURE() << "the HUD or its player-info bar does not load";
        world.DestroyImmediate(root);
        return parts;
    }
    const struct {
        const char* path;
        const char* name;
    } kParts[] = {{"PlayerInfo", "the player-info bar"}, {"Root_Level", "the level number"},
                  {"Root_LevelPoint", "the stage points"}, {"Root_Tips", "the tip banner"},
                  {"Btn_Replay", "the replay button"},     {"Btn_Hint", "the hint button"},
                  {"Btn_Skip", "the skip button"}};
    for (const auto& part : kParts) {
        engine::Transform* t = hud->transform().Find(part.path);
        if (!t) {
            ADD_FAILURE() << "the HUD has no " << part.path;
            // One missing child costs only its own entry: with one path gone, six parts come back.
            continue;
        }
        parts.push_back({part.name, testing_support::ScreenRect(t->gameObject())});
    }
    world.DestroyImmediate(root);
    return parts;
}

}  // namespace level_testing
