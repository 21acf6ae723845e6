/*
 * Moves simple particles on the CPU. Awake() fills in the preset's values and may start playing;
 * after that each Update() passes the frame time to Simulate(), which ages and moves live
 * particles, removes the dead and then emits new ones. Timed emission and Emit() both go through
 * Spawn(), the one place where the cap is applied. The emission state is separate from the
 * particle list, so particles keep moving after emission has stopped.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::span<const EnumEntry> EnumEntries(ParticlePreset*) {
    // Static because the returned span does not own the entries. The numbers must follow the order
    // of the enum's values.
    static const EnumEntry entries[] = {
        {"Custom", 0}, {"Dust", 1}, {"Blood", 2}, {"MuzzleFlash", 3}, {"ExplosionSmoke", 4}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(ParticleEffect, Component) {
    b.Field("preset", &ParticleEffect::preset, "Custom, Dust, Blood, MuzzleFlash or ExplosionSmoke");
    b.Field("playOnAwake", &ParticleEffect::playOnAwake, "start when loaded");
    b.Field("looping", &ParticleEffect::looping, "emit again after each duration");
    b.Field("duration", &ParticleEffect::duration, "seconds of emission");
    b.Field("emissionRate", &ParticleEffect::emissionRate, "particles per second");
    b.Field("burst", &ParticleEffect::burst, "particles at once when playing starts");
    b.Field("startLifetime", &ParticleEffect::startLifetime, "seconds");
    b.Field("startSpeed", &ParticleEffect::startSpeed, "metres per second");
    b.Field("spreadAngle", &ParticleEffect::spreadAngle, "degrees, full cone");
    b.Field("startSize", &ParticleEffect::startSize, "metres");
    b.Field("endSize", &ParticleEffect::endSize, "metres");
    b.Field("startColor", &ParticleEffect::startColor, "colour at birth");
    b.Field("endColor", &ParticleEffect::endColor, "colour at death");
    b.Field("gravity", &ParticleEffect::gravity, "metres per second squared, down");
    b.Field("maxParticles", &ParticleEffect::maxParticles, "live particle cap");
    b.Method("Play", &ParticleEffect::Play);
    b.Method("Stop", &ParticleEffect::Stop);
    b.Method("Clear", &ParticleEffect::Clear);
    b.Method("Emit", &ParticleEffect::Emit);
}

// Called only from Awake(), so changing `preset` later has no effect on its own. Custom returns
// before the last line and so keeps its own maxParticles, while the others raise it to at least
// 200. Negative gravity makes Dust and ExplosionSmoke rise.
void ParticleEffect::ApplyPreset() {
    switch (preset) {
    case ParticlePreset::Custom:
        return;
    case ParticlePreset::Dust:
        duration = 0.6f, emissionRate = 0, burst = 24, startLifetime = 1.2f, startSpeed = 1.5f;
        spreadAngle = 120, startSize = 0.15f, endSize = 0.6f, gravity = -0.2f, looping = false;
        startColor = {0.62f, 0.55f, 0.45f, 0.8f}, endColor = {0.62f, 0.55f, 0.45f, 0};
        break;
    case ParticlePreset::Blood:
        duration = 0.3f, emissionRate = 0, burst = 30, startLifetime = 0.7f, startSpeed = 3.0f;
        spreadAngle = 70, startSize = 0.06f, endSize = 0.03f, gravity = 9.81f, looping = false;
        startColor = {0.55f, 0.02f, 0.02f, 1}, endColor = {0.35f, 0.0f, 0.0f, 0};
        break;
    case ParticlePreset::MuzzleFlash:
        duration = 0.05f, emissionRate = 0, burst = 8, startLifetime = 0.08f, startSpeed = 4.0f;
        spreadAngle = 25, startSize = 0.25f, endSize = 0.05f, gravity = 0, looping = false;
        startColor = {1, 0.85f, 0.45f, 1}, endColor = {1, 0.5f, 0.1f, 0};
        break;
    case ParticlePreset::ExplosionSmoke:
        duration = 1.5f, emissionRate = 30, burst = 40, startLifetime = 3.0f, startSpeed = 2.5f;
        spreadAngle = 180, startSize = 1.0f, endSize = 4.0f, gravity = -0.5f, looping = false;
        startColor = {0.25f, 0.23f, 0.22f, 0.9f}, endColor = {0.5f, 0.5f, 0.5f, 0};
        break;
    }
    maxParticles = std::max(maxParticles, 200);
}

void ParticleEffect::Awake() {
    // Mixes the object's slot into the seed so that objects in different slots get different
    // random sequences. The preset must be applied before Play(), which emits `burst` at once.
    m_rng ^= Id().slot * 747796405u + 2891336453u;
    ApplyPreset();
    if (playOnAwake) Play();
}

void ParticleEffect::Update() {
    Simulate(Time::deltaTime());
}

// Steps a linear congruential generator and keeps its top 24 bits, which a float holds exactly, so
// the result is at least 0 and below 1.
float ParticleEffect::Next01() {
    m_rng = m_rng * 1664525u + 1013904223u;
    return float(m_rng >> 8) / float(1u << 24);
}

// Restarts the cycle but keeps particles that are still alive; they count towards the cap.
void ParticleEffect::Play() {
    m_playing = true;
    m_time = 0;
    m_emitCarry = 0;
    Emit(burst);
}

void ParticleEffect::Stop() {
    m_playing = false;
}
void ParticleEffect::Clear() {
    m_particles.clear();
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    float density = QualitySettings::current().effectDensity;
    // A burst of 8 at density 0.35 gives 2.8, rounded to 3; a count of 1 would round to 0 and is
    // lifted to 1.
    int n = std::max(1, int(std::lround(float(count) * density)));
    for (int i = 0; i < n; ++i)
        Spawn();
}

void ParticleEffect::Spawn() {
    // At the cap new particles are dropped, not queued, and older ones are left alone.
    if (int(m_particles.size()) >= std::max(0, maxParticles)) return;
    // A direction inside the cone around forward, uniform over the cap's area.
    float half = math::Clamp(spreadAngle, 0.0f, 360.0f) * 0.5f * math::kDeg2Rad;
    // A spread of 60 gives a half angle of 30 degrees and cosMax of about 0.866, so z lies between
    // 0.866 and 1; 360 gives cosMax -1 and the whole sphere.
    float cosMax = std::cos(std::min(half, math::kPi));
    float z = 1 - Next01() * (1 - cosMax);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    float a = Next01() * 2 * math::kPi;
    Vec3 local(r * std::cos(a), r * std::sin(a), z);
    Particle p;
    p.position = transform().position();
    p.velocity = transform().rotation() * local * startSpeed * (0.6f + 0.4f * Next01());
    // The floor of 0.01 keeps the divisions by lifetime in SizeOf() and ColorOf() away from zero.
    p.lifetime = std::max(0.01f, startLifetime * (0.75f + 0.5f * Next01()));
    m_particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt < 0) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts in this step's
        // move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_playing) return;
    m_time += dt;
    float emitTime = dt;
    // Counts only the part of the step inside the cycle: with duration 1, going from 0.98 to 1.03
    // leaves 0.02 of a 0.05 step.
    if (m_time > duration) emitTime -= m_time - duration;
    if (emitTime > 0 && emissionRate > 0) {
        // Carries fractions between steps, so low rates work at any frame rate: 10 per second at
        // steps of 0.016 and density 1 adds 0.16 each time, and the seventh step spawns one.
        m_emitCarry += emissionRate * emitTime * QualitySettings::current().effectDensity;
        while (m_emitCarry >= 1) {
            m_emitCarry -= 1;
            Spawn();
        }
    }
    if (m_time >= duration) {
        if (looping) {
            m_time = 0;
            Emit(burst);
        } else {
            m_playing = false;
        }
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return math::LerpUnclamped(startSize, endSize, math::Clamp01(p.age / p.lifetime));
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, math::Clamp01(p.age / p.lifetime));
}

} // namespace engine
