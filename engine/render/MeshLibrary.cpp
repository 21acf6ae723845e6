/*
 * Keeps named meshes in two layers, the current engine's and one for the whole process, which
 * holds the built-ins. Registration writes to one layer, while lookups try the engine's first and
 * then fall back to the process's. Both layers draw revision numbers from one counter in the
 * process layer.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ProceduralMeshes.h"

#include <map>
#include <set>

namespace engine {
namespace {

/// Meshes of one layer: an engine's own, or the process's.
struct MeshStore {
    std::map<std::string, MeshLibrary::Entry, std::less<>> meshes;
};

/// The process's layer: the built-in meshes, and what is registered while no engine runs.
struct ProcessMeshes : MeshStore {
    uint64_t revision = 0; ///< counts for both layers, so a name's revision never repeats
    ProcessMeshes();
};
// Built on first use, so the built-in meshes are generated by the first call that reaches this
// layer.
ProcessMeshes& Process() {
    static ProcessMeshes process;
    return process;
}

/// Where a registration goes: the current engine's layer, or the process's when none runs.
MeshStore& Layer() {
    if (MeshStore* own = Engine::CurrentLocal<MeshStore>()) return *own;
    return Process();
}

// Replaces an existing entry in place. The seven built-ins take revisions 1 to 7, so the first
// mesh registered afterwards gets 8, whichever layer it goes to.
void Put(MeshStore& layer, const std::string& name, std::shared_ptr<const MeshData> mesh) {
    auto& e = layer.meshes[name];
    e.mesh = std::move(mesh);
    e.revision = ++Process().revision;
}

// Uses its own `revision` rather than Put, because Put calls Process(), whose static object is
// still being constructed at this point.
ProcessMeshes::ProcessMeshes() {
    auto put = [this](const char* name, MeshData mesh) {
        auto& e = meshes[name];
        e.mesh = std::make_shared<const MeshData>(std::move(mesh));
        e.revision = ++revision;
    };
    put("cube", procedural::Cube());
    put("sphere", procedural::Sphere());
    put("capsule", procedural::Capsule());
    put("cylinder", procedural::Cylinder());
    put("plane", procedural::Plane());
    put("quad", procedural::Quad());
    put("building", procedural::Building({10, 15, 10}));
}

} // namespace

bool MeshLibrary::Register(const std::string& name, MeshData mesh) {
    return Register(name, std::make_shared<const MeshData>(std::move(mesh)));
}

bool MeshLibrary::Register(const std::string& name, std::shared_ptr<const MeshData> mesh) {
    // The null test comes before IsValid, which reads through the pointer. A refused mesh leaves
    // any earlier one of that name in place.
    if (name.empty() || !mesh || !mesh->IsValid()) {
        Log::Error(Str("mesh '", name, "' refused: empty name or inconsistent vertex data"));
        return false;
    }
    Put(Layer(), name, std::move(mesh));
    return true;
}

const MeshLibrary::Entry* MeshLibrary::FindEntry(const std::string& name) {
    // An engine's mesh named "cube" hides the built-in one for that engine alone.
    if (const MeshStore* own = Engine::CurrentLocal<MeshStore>())
        if (auto it = own->meshes.find(name); it != own->meshes.end()) return &it->second;
    const auto& shared = Process().meshes;
    auto it = shared.find(name);
    return it == shared.end() ? nullptr : &it->second;
}

// The raw pointer does not keep the mesh alive: registering the name again drops the library's
// reference to the old data.
const MeshData* MeshLibrary::Find(const std::string& name) {
    const Entry* e = FindEntry(name);
    return e ? e->mesh.get() : nullptr;
}

std::vector<std::string> MeshLibrary::Names() {
    // The set merges a name present in both layers into one and gives the sorted order.
    std::set<std::string> names;
    for (auto& [name, entry] : Process().meshes)
        names.insert(name);
    if (const MeshStore* own = Engine::CurrentLocal<MeshStore>())
        for (auto& [name, entry] : own->meshes)
            names.insert(name);
    return {names.begin(), names.end()};
}

} // namespace engine
