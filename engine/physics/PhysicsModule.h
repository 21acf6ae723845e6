#pragma once

namespace engine {

/// Makes the physics component classes known to the type registry by name.
void RegisterPhysicsTypes();

} // namespace engine
