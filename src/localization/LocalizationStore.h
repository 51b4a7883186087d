#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace rv {

// Keeps a text widget's table key beside it for authoring; it does nothing at run time.
// Serialized: "m_Text", "m_key".
class LocalizationStore : public engine::Component {
    RV_COMPONENT(LocalizationStore, engine::Component)
public:
    engine::Ref<engine::Text> m_Text;
    std::string m_key;
};

}  // namespace rv
