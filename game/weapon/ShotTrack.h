#pragma once
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace game {

/// A recorded shot: where the bullet and the parts of the person (or thing) it struck were, sample
/// by sample, and when the flight events the bullet-time presets react to happened. Times are game
/// seconds from the shot. Bounded: at most kMaxSamples samples of at most kMaxParts parts each
/// (about 140 kB at the limit), samples no closer than kSpacing game seconds.
class ShotTrack {
public:
    static constexpr int kMaxSamples = 240;
    static constexpr int kMaxParts = 20;
    static constexpr float kSpacing = 1.0f / 60.0f;

    struct Pose {
        engine::Vec3 position{0};
        engine::Quat rotation = engine::math::Identity();
    };
    /// What is drawn of one part: its mesh, material and world scale. A part without a mesh is only
    /// followed (a hit zone with no picture of its own).
    struct Look {
        std::string path; ///< below the target's root ("" for the root), to find it again in its corpse
        std::string mesh; ///< empty: not drawn
        engine::Material material;
        engine::Vec3 scale{1};
        float goneAt = -1; ///< game s from which the part is no more (a corpse without it); -1: never
    };
    enum class Event { Shoot, FirstDetected, TargetDetected, TargetHited, BulletDestroyed };
    struct Mark {
        Event event = Event::Shoot;
        float time = 0;
        int part = -1; ///< the hit zone's part, or -1
        engine::Vec3 point{0};
    };

    Look bulletLook;
    std::vector<Look> parts;
    std::vector<Mark> marks;
    int presetIndex = -1; ///< the preset the shot played, or -1
    /// What the first hit on the target struck: "Head", "Body" or "Car" (empty before a hit).
    std::string zone;
    engine::Vec3 impactVelocity{0}; ///< the bullet's velocity when it struck, units/s

    void Clear();
    /// The parts to follow from now on (at most kMaxParts), standing at `now` in every sample taken
    /// before: a target first named by its hit has no earlier poses of its own.
    void SetParts(std::vector<Look> looks, const std::vector<Pose>& now);
    /// Appends a sample at `time` (not before the last one): the bullet and every part, in order.
    /// False when the track is full or the sample is closer than kSpacing to the last one (unless
    /// `force`, which replaces the last sample by one closer than the spacing).
    bool Sample(float time, const Pose& bullet, const std::vector<Pose>& partPoses, bool force = false);
    void AddMark(Event event, float time, int part = -1, engine::Vec3 point = engine::Vec3(0));
    /// The first mark of an event, or null.
    const Mark* Find(Event event) const;

    int samples() const { return int(m_times.size()); }
    bool full() const { return samples() >= kMaxSamples; }
    /// Game seconds from the shot to the last sample.
    float length() const { return m_times.empty() ? 0.0f : m_times.back(); }
    /// Poses at `time`, between the samples around it (held at the ends).
    Pose BulletAt(float time) const;
    Pose PartAt(int part, float time) const;
    /// Bytes the samples take.
    size_t bytes() const;

private:
    std::vector<float> m_times;
    std::vector<Pose> m_bullet;
    std::vector<Pose> m_parts; ///< parts.size() per sample

    /// The samples around `time` and the fraction between them.
    void Bracket(float time, int& a, int& b, float& f) const;
    static Pose Blend(const Pose& a, const Pose& b, float f);
};

} // namespace game
