/*
 * Loads a scene's baked mesh when its object wakes. Awake checks the file name, joins it to the
 * asset folder shared by all instances and passes the path to the NavigationSystem. SetAssetFolder
 * has to run before that, or the path starts at the current directory.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {
std::string& Folder() {
    static std::string folder = ".";
    return folder;
}

bool SafeRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        // Compares whole steps between slashes, so "nav/../x" is refused while "a..b" passes.
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return name.find(':') == std::string::npos;
}
} // namespace

ENGINE_DEFINE_COMPONENT(NavMeshData, Component) {
    b.Field("file", &NavMeshData::file, "baked navigation mesh, relative to the asset folder");
}

void NavMeshData::SetAssetFolder(std::string folder) {
    Folder() = folder.empty() ? std::string(".") : std::move(folder);
}

const std::string& NavMeshData::assetFolder() {
    return Folder();
}

void NavMeshData::Awake() {
    // Cleared first so that the early returns below report nothing loaded.
    m_loaded = false;
    if (!SafeRelative(file)) {
        Log::Error("NavMeshData on " + gameObject().name() + ": refused file name \"" + file + "\"");
        return;
    }
    NavigationSystem* nav = Engine::Current().GetSystem<NavigationSystem>();
    if (!nav) {
        Log::Warning("NavMeshData: no navigation service; " + file + " not loaded");
        return;
    }
    m_loaded = nav->LoadNavMesh(Folder() + "/" + file);
}

} // namespace engine
