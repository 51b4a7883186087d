#pragma once

#include "telemetry/LevelStartType.h"

namespace rv {

// The in-level HUD. So far it holds the start kind of the next level run: set by whoever starts the
// run, read and cleared by the HUD when it starts; while it is None, a level scene opens the main menu.
class UIGamePlay {
public:
    static LevelStartType GameLevelStartType;
};

}  // namespace rv
