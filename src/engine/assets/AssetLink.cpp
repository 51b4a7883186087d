/*
 * Asks for the current engine on every call, caching nothing.
 */
#include "engine/assets/AssetLink.h"

#include "engine/core/Engine.h"

namespace engine {

AssetDatabase* CurrentAssetDatabase() {
    Engine* e = Engine::Current();
    return e ? &e->assets() : nullptr;
}

}  // namespace engine
