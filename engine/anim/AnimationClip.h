#pragma once
// Keyframed clips that pose an object and its descendants.
//
// A clip has a name, a length in seconds, a wrap mode and one track per animated transform. A track
// names its transform by the slash-separated path of names below the animated object ("" is the
// object itself, "Bolt/Handle" a grandchild) and holds curves for the local position (x, y, z), the
// local rotation (either Euler angles in degrees, x, y, z, or quaternion keys, never both on one
// track) and the local scale (x, y, z). A property without a curve is left as it is. Values are
// linear between keys; quaternion keys are slerped; Euler keys are interpolated as angles (so 0 to
// 360 is a full turn) and turned into a rotation with the engine's z, x, y order. An Euler track
// that keys only some axes reads 0 for the others.
//
// Clips are built in code or read from JSON. The JSON form of one clip:
//
//   {
//     "name": "Bolt",                 required, not empty
//     "length": 0.8,                  seconds, > 0; optional, default: the time of the last key
//     "wrap": "Once",                 optional: "Once" (default), "Loop", "PingPong", "ClampForever"
//     "tracks": [                     optional; each track once per path
//       {
//         "path": "Bolt/Handle",      required; "" for the animated object itself
//         "position": { "x": [[0, 0], [0.4, 0.1]], "z": [[0, 0], [0.8, -0.05]] },
//         "euler":    { "z": [[0, 0], [0.2, 90], [0.6, 90], [0.8, 0]] },
//         "rotation": [[0, [0, 0, 0, 1]], [0.5, [0, 0.7071, 0, 0.7071]]],
//         "scale":    { "y": [[0, 1], [0.3, 1.2]] }
//       }
//     ]
//   }
//
// A key is [time, value]: times are seconds from the clip start, not negative and strictly
// increasing within a curve; a rotation key's value is a quaternion [x, y, z, w] (normalised on
// load; a zero quaternion is refused). "euler" and "rotation" exclude each other on one track. Every
// number must be finite. Unknown keys are errors, and every error names the place it was found
// ("tracks[0].position.x[2]: key times must increase"); a refused clip is not half-loaded.
#include "engine/anim/KeyframeCurve.h"
#include "engine/core/GameObject.h" // EnumEntry; Reflection.h needs the object types complete

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a clip does once its playing time passes its length.
enum class WrapMode {
    Once,        ///< plays to the end and stops (the player reports the end for one frame first)
    Loop,        ///< starts again from 0
    PingPong,    ///< runs back to 0, then forward again
    ClampForever ///< keeps playing, holding the last pose
};
std::span<const EnumEntry> EnumEntries(WrapMode*);
const char* WrapModeName(WrapMode mode);

/// Scalar curves a track can carry.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ
};
constexpr int kAnimatedPropertyCount = 9;

/// Curves for one transform of the animated hierarchy.
struct AnimationTrack {
    std::string path;
    std::array<KeyframeCurve<float>, kAnimatedPropertyCount> curves;
    KeyframeCurve<Quat> rotation;

    const KeyframeCurve<float>& Curve(AnimatedProperty p) const { return curves[size_t(p)]; }
    bool HasEuler() const;
    bool HasPosition() const;
    bool HasScale() const;
};

/// One track's values at one time; `mask` says which were set.
struct TrackSample {
    enum : unsigned { PosX = 1, PosY = 2, PosZ = 4, Rot = 8, ScaleX = 16, ScaleY = 32, ScaleZ = 64 };
    unsigned mask = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

/// A keyframed animation. Immutable once handed to a player (players share clips).
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, float length = 0, WrapMode wrap = WrapMode::Once);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Seconds: the length that was set, or else the time of the last key of any curve.
    float length() const;
    /// A length of 0 (or below, or not finite) means "up to the last key".
    void SetLength(float seconds);
    WrapMode wrapMode() const { return m_wrap; }
    void SetWrapMode(WrapMode mode) { m_wrap = mode; }

    const std::vector<AnimationTrack>& tracks() const { return m_tracks; }
    /// The track of `path`, added when there is none yet.
    AnimationTrack& Track(std::string_view path);
    const AnimationTrack* FindTrack(std::string_view path) const;

    /// Appends a key to a scalar curve. False (and a log line) when the time is not later than the
    /// curve's last key, not finite, or when an Euler key meets a quaternion-keyed track.
    bool AddKey(std::string_view path, AnimatedProperty property, float time, float value);
    /// Appends x, y and z Euler keys (degrees) at one time.
    bool AddEulerKey(std::string_view path, float time, const Vec3& degrees);
    bool AddPositionKey(std::string_view path, float time, const Vec3& position);
    bool AddScaleKey(std::string_view path, float time, const Vec3& scale);
    /// Appends a quaternion key (normalised). Refused on a track with Euler keys.
    bool AddRotationKey(std::string_view path, float time, const Quat& rotation);

    /// Values of track `index` at clip-local time `localTime` (0..length).
    void SampleTrack(size_t index, float localTime, TrackSample& out) const;

    /// Clip-local time for a playing time: wrapped for Loop and PingPong, clamped to 0..length for
    /// Once and ClampForever. 0 for a zero length.
    static float LocalTime(double playingTime, float length, WrapMode mode);

    /// Reads one clip in the JSON form above. On failure returns false with the reason in `error`
    /// and leaves `out` unchanged.
    static bool FromJson(std::string_view text, AnimationClip& out, std::string& error);

private:
    std::string m_name;
    float m_length = 0;
    WrapMode m_wrap = WrapMode::Once;
    std::vector<AnimationTrack> m_tracks;
};

} // namespace engine
