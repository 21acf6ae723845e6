#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

class SteadyClock final : public FramePacer::Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

} // namespace

FramePacer::Clock& FramePacer::SystemClock() {
    static SteadyClock clock;
    return clock;
}

void FramePacer::SetTargetFps(int fps) {
    if (fps < 0) fps = 0;
    if (fps == m_fps) return;
    m_fps = fps;
    m_interval = fps > 0 ? 1.0 / double(fps) : 0.0;
    m_started = false;
}

double FramePacer::Pace(Clock& clock) {
    if (m_interval <= 0) return 0;
    const double now = clock.Now();
    if (!m_started) {
        // The first paced frame opens the schedule: its slot ends one interval from now.
        m_started = true;
        m_slotEnd = now + m_interval;
        return 0;
    }
    double wait = 0;
    if (now < m_slotEnd) {
        wait = m_slotEnd - now;
        clock.Sleep(wait);
        m_slotEnd += m_interval;
    } else if (now - m_slotEnd > m_interval) {
        m_slotEnd = now + m_interval; // far behind: start again rather than rush to catch up
    } else {
        m_slotEnd += m_interval; // a little late: the next slot is a little shorter
    }
    return wait;
}

} // namespace engine
