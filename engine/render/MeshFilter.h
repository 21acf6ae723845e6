#pragma once
#include "engine/core/GameObject.h"

#include <string>

namespace engine {

/// Names the mesh (MeshLibrary) that the object's MeshRenderer draws.
class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    std::string mesh = "cube"; ///< mesh name in the mesh library
};

} // namespace engine
