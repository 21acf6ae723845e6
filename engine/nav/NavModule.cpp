#include "engine/nav/NavModule.h"

#include "engine/nav/NavMeshAgent.h"

namespace engine {

void RegisterNavTypes() {
    NavMeshAgent::StaticType();
}

} // namespace engine
