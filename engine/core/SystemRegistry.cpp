#include "engine/core/SystemRegistry.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, SystemRegistry::Install>& Table() {
    static std::map<std::string, SystemRegistry::Install> table; // built on first use: safe at static init
    return table;
}
} // namespace

void SystemRegistry::Register(const std::string& name, Install install) {
    Table()[name] = std::move(install);
}

void SystemRegistry::InstallAll(Engine& engine) {
    for (auto& [name, install] : Table())
        if (install) install(engine);
}

size_t SystemRegistry::count() {
    return Table().size();
}

} // namespace engine
