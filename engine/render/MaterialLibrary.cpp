/*
 * Keeps each named material in its own heap block, so registering other names does not move it.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>
#include <memory>

namespace engine {
namespace {
// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Materials() {
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
    return materials;
}
} // namespace

void MaterialLibrary::Register(const std::string& name, Material material) {
    Materials()[name] = std::make_unique<Material>(std::move(material));
}

Material* MaterialLibrary::Find(const std::string& name) {
    auto it = Materials().find(name);
    return it == Materials().end() ? nullptr : it->second.get();
}

void MaterialLibrary::Clear() {
    Materials().clear();
}

} // namespace engine
