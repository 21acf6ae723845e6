/*
 * Calls both components' StaticType() for its effect alone; the results are dropped.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

void RegisterAnimTypes() {
    Animation::StaticType();
    Animator::StaticType();
}

} // namespace engine
