/*
 * Asks each navigation component for its StaticType, which registers it.
 */
#include "engine/nav/NavModule.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

void RegisterNavTypes() {
    NavMeshAgent::StaticType();
    NavMeshData::StaticType();
}

} // namespace engine
