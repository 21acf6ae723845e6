/*
 * Chooses the material a renderer draws with: its own copy if it has one, else the library
 * material it names, else one filled from its inline fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

#include "engine/render/MaterialLibrary.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshRenderer, Component) {
    b.Field("material", &MeshRenderer::material, "shared material name");
    b.Field("color", &MeshRenderer::color, "inline colour");
    b.Field("texture", &MeshRenderer::texture, "inline picture name");
    b.Field("shader", &MeshRenderer::shader, "Standard or Unlit");
    b.Field("textureScale", &MeshRenderer::textureScale, "uv repeat");
    b.Field("castShadows", &MeshRenderer::castShadows, "casts shadows");
    b.Method("SetFloat", &MeshRenderer::SetFloat);
    b.Method("SetColor", &MeshRenderer::SetColor);
}

const Material& MeshRenderer::sharedMaterial() const {
    if (m_hasOwn) return m_own;
    if (!material.empty())
        if (const Material* shared = MaterialLibrary::Find(material)) return *shared;
    // Also reached when the name is not registered. The fields are copied on each call, so later
    // edits to them show.
    m_inline.color = color;
    m_inline.texture = texture;
    m_inline.shader = shader;
    m_inline.textureScale = textureScale;
    return m_inline;
}

Material& MeshRenderer::OwnMaterial() {
    if (!m_hasOwn) {
        // Copied before the flag is set, since sharedMaterial would otherwise return m_own itself.
        // From then on, changes to the shared material or inline fields no longer reach this
        // renderer.
        m_own = sharedMaterial();
        m_hasOwn = true;
    }
    return m_own;
}

} // namespace engine
