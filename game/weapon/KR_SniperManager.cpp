#include "game/weapon/KR_SniperManager.h"

#include "engine/core/Engine.h"
#include "game/weapon/KR_Environment.h"

namespace game {

engine::Handle<KR_Environment> KR_SniperManager::m_ActiveEnvironment;

ENGINE_DEFINE_COMPONENT(KR_SniperManager, engine::Component) {}

void KR_SniperManager::Awake() {
    // Overwritten even with none: a scene without weather must not inherit the last scene's wind.
    m_ActiveEnvironment = engine::Engine::Current().FindObjectOfType<KR_Environment>();
}

} // namespace game
