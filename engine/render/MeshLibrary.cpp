/*
 * Stores meshes in one map by name and stamps each with a revision. The public calls put the
 * built-ins in first, so a mesh registered as "cube" replaces the built-in one and is not
 * overwritten later.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/ProceduralMeshes.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, MeshLibrary::Entry, std::less<>>& Meshes() {
    static std::map<std::string, MeshLibrary::Entry, std::less<>> meshes;
    return meshes;
}
// One counter serves all names: the seven built-ins take 1 to 7 and the next registration gets 8.
uint64_t g_revision = 0;

void Put(const std::string& name, MeshData mesh) {
    auto& e = Meshes()[name];
    // A new object replaces the old one instead of changing it, so whoever shares the old mesh
    // keeps it intact.
    e.mesh = std::make_shared<const MeshData>(std::move(mesh));
    e.revision = ++g_revision;
}

void EnsureBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    Put("cube", procedural::Cube());
    Put("sphere", procedural::Sphere());
    Put("capsule", procedural::Capsule());
    Put("cylinder", procedural::Cylinder());
    Put("plane", procedural::Plane());
    Put("quad", procedural::Quad());
    Put("building", procedural::Building({10, 15, 10}));
}

} // namespace

bool MeshLibrary::Register(const std::string& name, MeshData mesh) {
    EnsureBuiltins();
    if (name.empty() || !mesh.IsValid()) {
        Log::Error(Str("mesh '", name, "' refused: empty name or inconsistent vertex data"));
        return false;
    }
    Put(name, std::move(mesh));
    return true;
}

// Map nodes do not move and nothing erases them, so the entry's address stays valid while its
// contents may be replaced.
const MeshLibrary::Entry* MeshLibrary::FindEntry(const std::string& name) {
    EnsureBuiltins();
    auto it = Meshes().find(name);
    return it == Meshes().end() ? nullptr : &it->second;
}

const MeshData* MeshLibrary::Find(const std::string& name) {
    const Entry* e = FindEntry(name);
    return e ? e->mesh.get() : nullptr;
}

std::vector<std::string> MeshLibrary::Names() {
    EnsureBuiltins();
    std::vector<std::string> out;
    for (auto& [name, entry] : Meshes())
        out.push_back(name);
    return out;
}

} // namespace engine
