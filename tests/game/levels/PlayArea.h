#pragma once

#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace level_testing {

// The tag a level scene gives an object the player must read (a date, a note, a marked picture).
inline constexpr const char* kClueTag = "Clue";

// One part of the in-level HUD on the screen (pixels, origin bottom-left).
struct HudPart {
    std::string name;
    engine::Rect rect;
};

// The HUD's parts as its window lays them out over a level: the player-info bar, the level number, the
// stage points, the tip banner and the replay, hint and skip buttons. Made from "UI/GamePlay" (and
// "UI/Unit/PlayerInfo") under a canvas like the UI root's, read, and destroyed before any frame, so
// that nothing of the window runs.
std::vector<HudPart> LayOutHud(engine::Engine& engine);

// What lies under the HUD in the scene as the main camera shows it: one line for every touchable 2D
// collider (in the physics world, not on the "Ignore Raycast" layer, not a catcher of taps anywhere
// that covers the whole screen) and every active object tagged kClueTag (the box of its drawn renderers
// and its children's) whose screen rectangle meets a part.
std::vector<std::string> ObjectsUnderHud(const engine::World& world, const std::vector<HudPart>& hud);

}  // namespace level_testing
