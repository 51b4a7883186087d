/*
 * Registers the component and exposes its mesh reference as the serialized field "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"

namespace engine {

RV_REGISTER_TYPE(MeshFilter)

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) {
    b.Field("mesh", &MeshFilter::mesh);
}

}  // namespace engine
