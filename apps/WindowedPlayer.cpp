#include "WindowedPlayer.h"

#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devtools/DevOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/RenderSystem.h"
#include "game/level/AppliedOptions.h"
#include "game/level/Levels.h"
#include "game/state/GameOptions.h"
#include "game/state/SavedState.h"

namespace sniper {
namespace {

/// The frame rate the player's frame cap asks for; 0 for none.
int CappedFps() {
    return game::AppliedOptions::FrameRateFor(game::GameOptions::As<game::FrameCap>(game::Option::FrameCap));
}

} // namespace

int RunWindowed(engine::Engine& engine, const ServiceOptions& options, int startScene) {
    engine::DesktopWindow window;
    if (!window.Open("Sniper", options.width, options.height)) return -1;
    InstallServices(engine, options, window.CreateRenderContext());
    auto* input = engine.GetSystem<engine::InputSystem>();
    window.SetInput(input);
    auto* render = engine.GetSystem<engine::RenderSystem>();

    // The overlay edits any field of any object: a player's build opens it only when asked (--dev).
    engine::DevOverlay overlay;
    if (options.developerTools) overlay.Attach(window);
    overlay.SetRenderSystem(render);
    overlay.AddCounter("objects", [&engine] { return double(engine.activeScene().objectCount()); });

    // Starting straight in a play scene skips the menu, which writes the first-run settings
    // (sensitivity, layout, volume) until the player has saved a name: write them as it would.
    if (startScene != game::kMenuScene) game::SavedState::WriteFirstRunDefaults();
    if (!engine.LoadSceneNow(startScene)) return 1;
    engine::FramePacer pacer;
    pacer.SetTargetFps(CappedFps());
    uint32_t optionsSeen = game::GameOptions::Revision();
    const double playStart = engine::FramePacer::SystemClock().Now();
    long frames = 0;
    while (window.PumpEvents() && !engine::Application::quitRequested()) {
        const double dt = window.FrameSeconds();
        overlay.RecordFrame(dt);
        engine.Frame(dt);
        window.Present();
        if (optionsSeen != game::GameOptions::Revision()) {
            optionsSeen = game::GameOptions::Revision();
            pacer.SetTargetFps(CappedFps());
        }
        pacer.Pace(engine::FramePacer::SystemClock());
        ++frames;
    }
    const double played = engine::FramePacer::SystemClock().Now() - playStart;
    engine::Log::Info(engine::Str("window closed after ", frames, " frames in ", played, " s (",
                                  played > 0 ? double(frames) / played : 0.0, " fps)"));
    return 0;
}

} // namespace sniper
