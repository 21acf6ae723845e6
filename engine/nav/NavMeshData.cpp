/*
 * Loads one baked mesh when its component wakes: the file name is checked, the bytes are read from
 * the asset root and the navigation service builds the mesh from them. A step that fails logs its
 * reason and ends the load.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/assets/AssetName.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavMeshData, Component) {
    b.Field("file", &NavMeshData::file, "baked navigation mesh, named in the asset root");
}

void NavMeshData::Awake() {
    // Cleared first, so each early return below leaves loaded() false even after an earlier wake
    // that succeeded.
    m_loaded = false;
    std::string error;
    if (!CheckAssetName(file, error)) {
        Log::Error("NavMeshData on " + gameObject().name() + ": refused file name \"" + file + "\": " + error);
        return;
    }
    NavigationSystem* nav = Engine::Current().GetSystem<NavigationSystem>();
    if (!nav) {
        Log::Warning("NavMeshData: no navigation service; " + file + " not loaded");
        return;
    }
    const std::shared_ptr<const AssetReader>& assets = Engine::Current().assets();
    std::string bytes;
    if (!assets) {
        Log::Error("NavMeshData: no asset root; " + file + " not loaded");
        return;
    }
    if (!assets->Read(file, bytes, error, kNavMeshMaxFileBytes)) {
        Log::Error("navigation mesh refused: " + error);
        return;
    }
    // The description serves only to name the file in the service's log line.
    m_loaded = nav->LoadNavMeshFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()), assets->Describe(file));
}

} // namespace engine
