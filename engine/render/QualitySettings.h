#pragma once
#include <string>
#include <vector>

namespace engine {

/// What one quality level changes in the renderer.
struct QualityLevel {
    std::string name;
    float renderScale = 1;     ///< 3D view resolution as a fraction of the screen (the interface stays sharp)
    bool shadows = false;      ///< the sun casts shadows (from a light with `shadows` on)
    float effectDensity = 1;   ///< multiplies particle counts
    float drawDistance = 1000; ///< metres; farther objects are skipped and fog closes in before it
    float shadowDistance = 0;  ///< metres from the camera that the sun's shadow map covers; beyond, no shadow
    int shadowMapSize = 0;     ///< texels along each side of the sun's shadow map
};

/// The process-wide quality level, switchable at run time: 0 Low, 1 Medium, 2 High (the default).
class QualitySettings {
public:
    /// Out-of-range levels are clamped into 0..count-1 and logged.
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    static const QualityLevel& current();
    static const std::vector<QualityLevel>& levels();
    /// Grows on every change of level, so the renderer can rebuild what depends on it.
    static unsigned revision();

    /// The player's own render scale under the level's (a weak phone's comfort setting): the 3D
    /// view is drawn at the level's renderScale × this, then scaled up; the interface stays at
    /// full resolution. Clamped to 0.25..1; NaN is refused. 1 at first.
    static void SetPlayerRenderScale(float scale);
    static float playerRenderScale();
    /// What the 3D view is drawn at: the level's scale × the player's, within 0.1..1.
    static float sceneRenderScale();
};

} // namespace engine
