/*
 * Pauses the level when the app is entering or has entered the background, provided the canvas is
 * live, the game is not yet paused and no panel over the HUD is waiting for input.
 */
#include "game/level/LevelLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/SystemRegistry.h"
#include "game/level/CanvasControls.h"

namespace game {

ENGINE_REGISTER_SYSTEM(LevelLifecycle);

void LevelLifecycle::AppStateChanged(engine::AppEvent event) {
    if (event != engine::AppEvent::WillEnterBackground && event != engine::AppEvent::DidEnterBackground) return;
    CanvasControls* canvas = CanvasControls::m_instance.Get();
    if (!canvas || !canvas->isActiveAndEnabled() || canvas->paused) return;
    if (canvas->TopPanel() != CanvasControls::kHudPanel) return;
    canvas->PauseFuntion();
}

} // namespace game
