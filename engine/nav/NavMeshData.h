#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {

/// Puts a scene's baked navigation mesh in place: when its object first wakes, the navigation
/// service loads `file` (named relative to the asset folder). A scene carries one of these; the
/// mesh stays loaded until another scene loads its own.
///
/// A missing or damaged file is logged and leaves the agents without a mesh (they stand still and
/// read an unknown remaining distance). Absolute names and ".." steps are refused.
class NavMeshData : public Component {
    ENGINE_COMPONENT(NavMeshData)
public:
    std::string file; ///< baked mesh, relative to the asset folder ("nav/town.nav")

    /// Folder the files are named from; set once by the program that loads the scenes.
    static void SetAssetFolder(std::string folder);
    static const std::string& assetFolder();
    /// Whether the last wake loaded its mesh.
    bool loaded() const { return m_loaded; }

protected:
    void Awake() override;

private:
    bool m_loaded = false;
};

} // namespace engine
