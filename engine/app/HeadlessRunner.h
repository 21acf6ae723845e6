#pragma once
#include "engine/core/Engine.h"

#include <cstdint>

namespace engine {

/// Drives an engine without a window: every frame lasts exactly 1/fps of real time, so a run is
/// repeatable and as fast as the machine allows.
class HeadlessRunner {
public:
    /// `fps` must be positive; other values fall back to 60.
    explicit HeadlessRunner(Engine& engine, double fps = 60.0);

    /// Runs `frames` frames, or fewer when a stop was asked for (StopSignal); see stopped().
    void RunFrames(int64_t frames);
    /// Runs the frames that start within `seconds` of real time (ceil(seconds * fps)).
    void RunSeconds(double seconds);

    int64_t frames() const { return m_frames; }
    /// Real time since the first frame this runner ran: frames / fps.
    double realTime() const { return double(m_frames) / m_fps; }
    double fps() const { return m_fps; }
    /// A run that ended early because a stop was asked for.
    bool stopped() const;

private:
    Engine& m_engine;
    double m_fps;
    int64_t m_frames = 0;
};

} // namespace engine
