/*
 * Fetches the static type of each render component and drops the results; the calls are made for
 * their effect of making the types known by name.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/GameObject.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace engine {
void RegisterRenderTypes() {
    Camera::StaticType();
    Light::StaticType();
    MeshFilter::StaticType();
    MeshRenderer::StaticType();
    ParticleEffect::StaticType();
    LineRenderer::StaticType();
}
} // namespace engine
