#pragma once
#include "engine/core/GameObject.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class ParticlePreset { Custom, Dust, Blood, MuzzleFlash, ExplosionSmoke };
std::span<const EnumEntry> EnumEntries(ParticlePreset*);

/// Simple CPU particles in world space, drawn as camera-facing soft spots. A preset other than
/// Custom sets every emission value below when the effect loads (scene values for those are then
/// ignored). Counts are scaled by the quality level's effect density. Runs on the scaled game clock.
class ParticleEffect : public Component {
    ENGINE_COMPONENT(ParticleEffect)
public:
    ParticlePreset preset = ParticlePreset::Custom;
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;      ///< seconds of emission per cycle
    float emissionRate = 10.0f; ///< particles per second while emitting
    int burst = 0;              ///< particles emitted at once when playing starts
    float startLifetime = 1.0f; ///< seconds
    float startSpeed = 1.0f;    ///< metres per second
    float spreadAngle = 30.0f;  ///< degrees, full cone about the object's forward axis (180: all around)
    float startSize = 0.2f;     ///< metres
    float endSize = 0.4f;       ///< metres, at the end of a particle's life
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f; ///< metres per second², downwards
    int maxParticles = 200;

    void Play();
    void Stop();  ///< stops emitting; live particles finish their life
    void Clear(); ///< removes every live particle
    /// Emits `count` particles now (scaled by effect density, at least 1 for count >= 1).
    void Emit(int count);
    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    size_t particleCount() const { return m_particles.size(); }

    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1;
    };
    const std::vector<Particle>& particles() const { return m_particles; }
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    /// Advances by `dt` seconds (called each frame; public for tests and tools).
    void Simulate(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0;      ///< seconds since Play in this cycle
    float m_emitCarry = 0; ///< fractional particles owed
    uint32_t m_rng = 0x9e3779b9u;
    float Next01();
    void ApplyPreset();
    void Spawn();
};

} // namespace engine
