#pragma once
// Esc on the desktop and a phone's back button (which the window layer reports as Esc) close
// exactly the top-most thing on screen, never two at once, in every kind of run: windowed, headless
// and scripted sessions alike.
#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace sniper {

class BackKey : public engine::EngineSystem {
public:
    const char* Name() const override { return "back key"; }
    /// After the input latch and the UI's routing: Esc pressed this frame is routed once.
    void BeginFrame() override;

    /// What an Esc closes, from the top: an advert card, the online services' screen, the kill
    /// replay, an options page (back to its panel's own page), then the menu's page (one step back;
    /// the home page asks whether to quit), or in a level the pause panel (opened over the bare
    /// HUD, closed over itself; a statement or result panel on top keeps it shut). Returns what it
    /// did, for the log and tests ("" when nothing was on screen that Esc closes).
    static const char* Route(engine::Engine& engine);
};

} // namespace sniper
