/*
 * Advances the engine in equal time steps, asking before each one whether a stop was requested;
 * RunSeconds turns seconds into a frame count for RunFrames.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/StopSignal.h"

#include <cmath>

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, double fps)
    : m_engine(engine), m_fps(std::isfinite(fps) && fps > 0 ? fps : 60.0) {}

void HeadlessRunner::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        if (StopSignal::Requested()) return;
        m_engine.Frame(1.0 / m_fps);
        m_frames++;
    }
}

bool HeadlessRunner::stopped() const {
    return StopSignal::Requested();
}

void HeadlessRunner::RunSeconds(double seconds) {
    // The negated test turns NaN away as well.
    if (!(seconds > 0)) return;
    // The small allowance keeps 1.5 s at 60 fps at 90 frames despite rounding.
    RunFrames(int64_t(std::ceil(seconds * m_fps - 1e-9)));
}

} // namespace engine
