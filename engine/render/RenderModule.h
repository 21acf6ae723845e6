#pragma once

namespace engine {
/// Makes the render components known by name (Camera, Light, MeshFilter, MeshRenderer,
/// ParticleEffect, LineRenderer).
void RegisterRenderTypes();
} // namespace engine
