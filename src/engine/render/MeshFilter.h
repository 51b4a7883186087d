#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Holds the mesh that a MeshRenderer on the same object draws. Serialized: "mesh" (a Mesh asset).
class MeshFilter : public Component {
    RV_COMPONENT(MeshFilter, Component)
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
