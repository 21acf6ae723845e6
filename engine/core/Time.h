#pragma once
#include <cstdint>

namespace engine {

/// The clocks of the running engine. Scaled values follow the process-wide time scale; unscaled
/// ones follow real time. Inside a physics step, deltaTime reads the physics step length.
class Time {
public:
    static double time();             ///< scaled game clock, seconds since the first frame
    static float deltaTime();         ///< scaled duration of this frame (or of the physics step)
    static double unscaledTime();     ///< real seconds since start
    static float unscaledDeltaTime(); ///< real duration of this frame
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    /// 0 suspends game time, delayed calls and physics; negative values are refused.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    /// The physics step length in scaled seconds; values below 0.0001 are refused.
    static void SetFixedDeltaTime(float seconds);
    static double fixedTime();
    /// A physics step is running: time() is then the end of that step, while the bodies still stand
    /// where it began.
    static bool inFixedStep();
    static int64_t frameCount();
    /// A frame longer than this (real seconds) advances game time by this much only.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

} // namespace engine
