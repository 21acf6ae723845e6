#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <string>

namespace engine {

/// Draws the mesh of the object's MeshFilter with a material: the shared material named by
/// `material` if the library has it, else the inline colour, picture and shader below. Objects
/// that share a mesh and a material are drawn together in one instanced call.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::string material;            ///< shared material name (MaterialLibrary); empty: the inline one
    Color color;                     ///< inline material: colour
    std::string texture;             ///< inline material: picture name; empty: plain colour
    std::string shader = "Standard"; ///< inline material: "Standard" or "Unlit"
    Vec2 textureScale{1};            ///< inline material: uv repeat
    bool castShadows = true;

    /// This renderer's own material, made on first use from the shared or inline one; from then on
    /// it is what is drawn and the inline fields are ignored.
    Material& OwnMaterial();
    /// What is drawn now.
    const Material& sharedMaterial() const;
    /// Sets a named parameter on the own material.
    void SetFloat(std::string name, float value) { OwnMaterial().SetFloat(name, value); }
    void SetColor(Color c) { OwnMaterial().color = c; }
    bool hasOwnMaterial() const { return m_hasOwn; }

private:
    Material m_own;
    bool m_hasOwn = false;
    mutable Material m_inline; ///< reused view of the inline fields
};

} // namespace engine
