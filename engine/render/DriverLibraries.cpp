#include "engine/render/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

DriverLibraries::DriverLibraries() : m_before(LoadedLibraries()) {}

void DriverLibraries::KeepNewOnesLoaded() const {
    for (const std::string& name : LoadedLibraries()) {
        if (std::binary_search(m_before.begin(), m_before.end(), name)) continue;
        // NOLOAD only marks a library that is already there; NODELETE keeps it to the end. The handle
        // is left open on purpose.
        (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace engine
