#pragma once
#include "engine/render/Material.h"

#include <string>

namespace engine {

/// Shared materials by name. A renderer or interface picture that names a material uses it as is, so
/// changing a parameter here (SetFloat) changes every user at once, as a shared material does.
/// An interface image whose picture name is a registered material is drawn with that material.
/// Each engine has its own library, which dies with it; under it lies the process's, with what is
/// registered while no engine runs, which every engine finds too (its own first).
class MaterialLibrary {
public:
    static void Register(const std::string& name, Material material);
    /// nullptr when unknown. The pointer stays valid until the name is registered again, Clear(),
    /// or the end of the engine it was registered in.
    static Material* Find(const std::string& name);
    /// Drops the current engine's materials (the process's when no engine runs).
    static void Clear();
};

} // namespace engine
