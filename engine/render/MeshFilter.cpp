/*
 * Registers the component's one field, the name of its mesh.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"

namespace engine {
ENGINE_DEFINE_COMPONENT(MeshFilter, Component) {
    b.Field("mesh", &MeshFilter::mesh, "mesh library name");
}
} // namespace engine
