#pragma once
#include "engine/core/Component.h"
#include "game/state/GameOptions.h"

#include <cstdint>

namespace game {

/// Puts the player's display options into effect for the engine: the text size of every label and
/// the render scale of the 3D view (the frame cap is the windowed player's, by FrameRateFor). One sits in every scene (on its canvas); it applies them when
/// it starts, before the scene's first frame is drawn, and again whenever an option changes.
class AppliedOptions : public engine::Component {
    ENGINE_COMPONENT(AppliedOptions)
public:
    /// What the text sizes multiply the labels' font sizes by.
    static float TextScaleFor(TextSize size);
    /// What the render scales draw the 3D view at, under the quality level's own scale.
    static float RenderScaleFor(RenderScale scale);
    /// The frame rate a frame cap holds the windowed player to; 0 for none.
    static int FrameRateFor(FrameCap cap);

    /// Applies the saved options now.
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    uint32_t m_revision = 0; ///< GameOptions::Revision() when last applied
};

} // namespace game
