#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace rv {

// Lays interface items of equal width out in one row centred on their parent's anchor, at the height
// of the first item, `spacing` apart.
class UIRowLayout {
public:
    // The row's total width (0 for no items).
    static float Center(const std::vector<engine::Ref<engine::Object>>& items, float spacing);
};

}  // namespace rv
