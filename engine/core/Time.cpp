/*
 * Gives static access to the clock record held by the current engine. No value is kept here: the
 * functions look the engine up through Engine::Current() at the time of the call, so what a setter
 * stores shows in the next read. Setters check their argument first and leave the clock untouched
 * when they refuse it.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

double Time::time() {
    auto& c = Engine::Current().m_clock;
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
    auto& c = Engine::Current().m_clock;
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
double Time::unscaledTime() {
    return Engine::Current().m_clock.unscaledTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().m_clock.unscaledDeltaTime;
}
float Time::timeScale() {
    return Engine::Current().m_clock.timeScale;
}
void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. Both 0 and 100 are accepted.
    if (!(scale >= 0.0f) || scale > 100.0f) {
        Log::Warning(Str("time scale ", scale, " refused"));
        return;
    }
    Engine::Current().m_clock.timeScale = scale;
}
float Time::fixedDeltaTime() {
    return Engine::Current().m_clock.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds >= 0.0001f)) {
        Log::Warning(Str("physics step length ", seconds, " refused"));
        return;
    }
    Engine::Current().m_clock.fixedDeltaTime = seconds;
}
double Time::fixedTime() {
    return Engine::Current().m_clock.fixedTime;
}
bool Time::inFixedStep() {
    return Engine::Current().m_clock.inFixedStep;
}
int64_t Time::frameCount() {
    return Engine::Current().m_clock.frameCount;
}
float Time::maximumDeltaTime() {
    return Engine::Current().m_clock.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    // Zero, negative values and NaN leave the old limit in place, without a warning.
    if (seconds > 0) Engine::Current().m_clock.maximumDeltaTime = seconds;
}

} // namespace engine
