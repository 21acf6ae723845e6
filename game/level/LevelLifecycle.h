#pragma once
#include "engine/core/EngineSystem.h"

namespace game {

/// The game's part when the app goes to the background: a level being played pauses through its
/// own pause (the pause panel, as the pause button and Esc do), so that the player comes back to
/// the paused game. Result panels and the statement, which already wait for the player, and a game
/// already paused are left as they are.
class LevelLifecycle final : public engine::EngineSystem {
public:
    const char* Name() const override { return "LevelLifecycle"; }
    void AppStateChanged(engine::AppEvent event) override;
};

} // namespace game
