#include "ui/UIGamePlay.h"

namespace rv {

LevelStartType UIGamePlay::GameLevelStartType = LevelStartType::None;

}  // namespace rv
