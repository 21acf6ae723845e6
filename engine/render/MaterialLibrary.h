#pragma once
#include "engine/render/Material.h"

#include <string>

namespace engine {

/// Shared materials by name. A renderer or interface picture that names a material uses it as is, so
/// changing a parameter here (SetFloat) changes every user at once, as a shared material does.
/// An interface image whose picture name is a registered material is drawn with that material.
class MaterialLibrary {
public:
    static void Register(const std::string& name, Material material);
    /// nullptr when unknown. The pointer stays valid until the name is registered again or Clear().
    static Material* Find(const std::string& name);
    static void Clear();
};

} // namespace engine
