#include "core/SceneSingleton.h"

#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace rv {

void RemoveSecondCopy(engine::Component& copy, SecondCopy removes, engine::LogType type,
                      const std::string& message) {
    engine::Logger::Instance().Write(type, message);
    engine::World& world = copy.gameObject().world();
    switch (removes) {
        case SecondCopy::Object:
            world.Destroy(&copy.gameObject());
            break;
        case SecondCopy::Root:
            world.Destroy(&copy.transform().root().gameObject());
            break;
        case SecondCopy::Component:
            world.Destroy(&copy);
            break;
    }
}

}  // namespace rv
