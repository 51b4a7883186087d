#pragma once

#include "engine/render/MaterialProperties.h"

namespace engine {

// Per-renderer overrides of its material's properties (e.g. a replacement "_MainTex"), so that one
// object can differ without a copy of the material.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace engine
