#pragma once
// Start-up registration of every procedural asset: meshes into MeshLibrary, pictures into
// TextureLibrary, clips and the people's controller into AnimationLibrary. Deterministic: two calls
// register identical data. docs/art.md lists the names.
namespace game {

/// Registers all of it. Safe to call again (the names are replaced with equal data). Main thread.
void RegisterProceduralArt();

} // namespace game
