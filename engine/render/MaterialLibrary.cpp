#include "engine/render/MaterialLibrary.h"

#include "engine/core/Engine.h"

#include <map>
#include <memory>

namespace engine {
namespace {
/// Materials of one layer: an engine's own, or the process's.
struct MaterialStore {
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
};
MaterialStore& Process() {
    static MaterialStore process;
    return process;
}
/// The current engine's layer, or the process's when none runs.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Materials() {
    if (MaterialStore* own = Engine::CurrentLocal<MaterialStore>()) return own->materials;
    return Process().materials;
}
} // namespace

void MaterialLibrary::Register(const std::string& name, Material material) {
    Materials()[name] = std::make_unique<Material>(std::move(material));
}

Material* MaterialLibrary::Find(const std::string& name) {
    auto& own = Materials();
    if (auto it = own.find(name); it != own.end()) return it->second.get();
    auto& shared = Process().materials;
    auto it = shared.find(name);
    return it == shared.end() ? nullptr : it->second.get();
}

void MaterialLibrary::Clear() {
    Materials().clear();
}

} // namespace engine
