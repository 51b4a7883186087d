#pragma once

namespace engine {

// How a renderer meets sprite masks: not at all, shown only inside them, or only outside them.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

}  // namespace engine
