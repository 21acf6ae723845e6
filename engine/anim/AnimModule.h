#pragma once

namespace engine {

/// Makes the animation components (Animation, Animator) known by name to scene loading.
void RegisterAnimTypes();

} // namespace engine
