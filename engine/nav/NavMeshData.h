#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {

/// Puts a scene's baked navigation mesh in place: when its object first wakes, the navigation
/// service loads `file`, read from the running engine's asset root (Engine::assets()). A scene carries one of these; the
/// mesh stays loaded until another scene loads its own.
///
/// A missing or damaged file is logged and leaves the agents without a mesh (they stand still and
/// read an unknown remaining distance). Absolute names and ".." steps are refused.
class NavMeshData : public Component {
    ENGINE_COMPONENT(NavMeshData)
public:
    std::string file; ///< baked mesh, named in the asset root ("nav/town.nav")

    /// Whether the last wake loaded its mesh.
    bool loaded() const { return m_loaded; }

protected:
    void Awake() override;

private:
    bool m_loaded = false;
};

} // namespace engine
