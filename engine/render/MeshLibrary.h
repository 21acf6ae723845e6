#pragma once
#include "engine/render/MeshData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Meshes by name. The built-in procedural meshes are there from the first lookup:
/// "cube" (1 unit, centred), "sphere" (diameter 1), "capsule" (height 2, radius 0.5, along y),
/// "cylinder" (height 2, radius 0.5), "plane" (10 x 10 on the xz plane, facing up), "quad" (1 x 1,
/// facing -z, i.e. towards a camera looking along +z) and "building" (a 10 x 15 x 10 block with
/// window bays, to be drawn with the "building_windows" picture).
///
/// Each engine has a library of its own, which dies with it: what is registered while an engine
/// runs is that engine's alone. Under it lies the process's library, with the built-in meshes and
/// what is registered while no engine runs (tools, tests of one module); every engine finds those
/// too, its own first. Main thread only.
class MeshLibrary {
public:
    struct Entry {
        std::shared_ptr<const MeshData> mesh;
        uint64_t revision = 0; ///< grows whenever the name is registered again
    };
    /// Adds or replaces a mesh. An invalid mesh (see MeshData::IsValid) is logged and refused.
    static bool Register(const std::string& name, MeshData mesh);
    /// The same with a mesh that may already be in another engine's library (it is never changed).
    static bool Register(const std::string& name, std::shared_ptr<const MeshData> mesh);
    /// nullptr when no mesh has this name.
    static const MeshData* Find(const std::string& name);
    static const Entry* FindEntry(const std::string& name);
    /// Every name found, the current engine's and the process's, in order.
    static std::vector<std::string> Names();
};

} // namespace engine
