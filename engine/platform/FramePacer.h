#pragma once

namespace engine {

/// Holds a frame loop to a frame rate: called once a frame, after the frame is shown, it waits out
/// what is left of the frame's slot. Slots follow one another on a fixed schedule, so a wait that
/// oversleeps a little is made up by the next one and the rate holds on average; a frame that runs
/// late by more than a whole slot starts the schedule again from now, so a slow frame is never
/// followed by a burst of unpaced ones. With no cap it never waits.
class FramePacer {
public:
    /// Where the pacer reads the time and waits; the real one is SystemClock(), tests pass their own.
    class Clock {
    public:
        virtual ~Clock() = default;
        /// Seconds on a steady clock.
        virtual double Now() = 0;
        /// Waits about `seconds` (> 0).
        virtual void Sleep(double seconds) = 0;
    };
    /// The steady clock of the machine, waiting by sleeping the thread.
    static Clock& SystemClock();

    /// 0 (or less): no cap. A change starts the schedule again.
    void SetTargetFps(int fps);
    int targetFps() const { return m_fps; }

    /// Waits for the end of this frame's slot; returns the seconds it asked the clock to wait.
    double Pace(Clock& clock);

private:
    int m_fps = 0;
    double m_interval = 0;
    double m_slotEnd = 0;
    bool m_started = false;
};

} // namespace engine
