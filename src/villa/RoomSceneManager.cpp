#include "villa/RoomSceneManager.h"

namespace rv {

RoomSceneManager::EOpenMode RoomSceneManager::CurrentOpenMode = RoomSceneManager::EOpenMode::None;

}  // namespace rv
