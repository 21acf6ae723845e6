/*
 * Builds keyframed clips from code or JSON and samples them one track at a time. Keys reach the
 * curves by two paths: the Add calls check each key, log a refusal and return false, while the
 * JSON readers do their own checks, write straight into a track's curves and hand back an error
 * text. Both paths refuse a track that mixes Euler and quaternion keys. For playback, LocalTime
 * turns a running time into a clip time, and SampleTrack reads one track at that time. ReadClip
 * fills a local clip and moves it out as its last step, so a failed read leaves the target as it
 * was.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {
// These spellings are also the JSON format: ReadClip matches "wrap" against this table, case
// included, so renaming an entry makes existing clip files fail to load.
constexpr EnumEntry kWrapModes[] = {
    {"Once", int(WrapMode::Once)},
    {"Loop", int(WrapMode::Loop)},
    {"PingPong", int(WrapMode::PingPong)},
    {"ClampForever", int(WrapMode::ClampForever)},
};

// The engine's Euler rotation (yaw × pitch × roll about y, x, z) built straight from half-angle
// sines: sampling Euler tracks is the hottest part of posing people, and the general helper
// normalises its axes three times per call.
Quat EulerRotation(const Vec3& degrees) {
    // Quaternions take half the angle, so the degree-to-radian factor is halved once here. For a
    // yaw of 90, h.y is 45 degrees and yaw becomes w 0.7071, y 0.7071.
    Vec3 h = degrees * (math::kDeg2Rad * 0.5f);
    Quat yaw(std::cos(h.y), 0, std::sin(h.y), 0);
    Quat pitch(std::cos(h.x), std::sin(h.x), 0, 0);
    Quat roll(std::cos(h.z), 0, 0, std::sin(h.z));
    // Order matters: applied to a vector, the rightmost factor acts first, so roll turns about z,
    // then pitch about x, then yaw about y.
    return yaw * pitch * roll;
}

// The result is always false, so the Add calls can log and fail in one return statement.
bool Refuse(const AnimationClip& clip, std::string_view path, const char* why) {
    Log::Warning(Str("animation clip '", clip.name(), "' track '", path, "': ", why));
    return false;
}
} // namespace

// The pointer is not read; its type alone picks the overload, which is why ReadClip can pass a
// null one.
std::span<const EnumEntry> EnumEntries(WrapMode*) {
    return kWrapModes;
}

const char* WrapModeName(WrapMode mode) {
    for (const EnumEntry& e : kWrapModes)
        if (e.value == int(mode)) return e.name;
    // Reached for a value outside the table, such as a number cast to WrapMode.
    return "?";
}

// One keyed axis is enough: SampleTrack then builds a full rotation, and AddRotationKey refuses
// the track.
bool AnimationTrack::HasEuler() const {
    return !Curve(AnimatedProperty::EulerX).empty() || !Curve(AnimatedProperty::EulerY).empty() ||
           !Curve(AnimatedProperty::EulerZ).empty();
}
bool AnimationTrack::HasPosition() const {
    return !Curve(AnimatedProperty::PositionX).empty() || !Curve(AnimatedProperty::PositionY).empty() ||
           !Curve(AnimatedProperty::PositionZ).empty();
}
bool AnimationTrack::HasScale() const {
    return !Curve(AnimatedProperty::ScaleX).empty() || !Curve(AnimatedProperty::ScaleY).empty() ||
           !Curve(AnimatedProperty::ScaleZ).empty();
}

// Goes through SetLength so that a negative or non-finite length is stored as 0, just as in later
// changes.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : m_name(std::move(name)), m_wrap(wrap) {
    SetLength(length);
}

// A stored length wins even when keys run past it. Otherwise each call scans every curve, so the
// result can grow as keys are added: curves ending at 0.4 and 0.8 give 0.8, and a clip without
// tracks gives 0.
float AnimationClip::length() const {
    if (m_length > 0) return m_length;
    float end = 0;
    for (const AnimationTrack& t : m_tracks) {
        for (const auto& c : t.curves)
            end = std::max(end, c.endTime());
        end = std::max(end, t.rotation.endTime());
    }
    return end;
}

void AnimationClip::SetLength(float seconds) {
    // 0 is the stored mark for a length taken from the keys, so length() needs no extra flag. The
    // finite test rejects infinity, which would pass the comparison.
    m_length = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// The reference points into m_tracks: adding another track can reallocate the vector and leave it
// dangling, so finish with one track before asking for a new path.
AnimationTrack& AnimationClip::Track(std::string_view path) {
    for (AnimationTrack& t : m_tracks)
        if (t.path == path) return t;
    m_tracks.push_back(AnimationTrack{std::string(path), {}, {}});
    return m_tracks.back();
}

// Unlike Track(), this adds nothing, so AddKey, AddRotationKey and ReadClip can use it for checks
// before they commit. The pointer is valid only as long as Track()'s reference would be.
const AnimationTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const AnimationTrack& t : m_tracks)
        if (t.path == path) return &t;
    return nullptr;
}

bool AnimationClip::AddKey(std::string_view path, AnimatedProperty property, float time, float value) {
    bool euler = property == AnimatedProperty::EulerX || property == AnimatedProperty::EulerY ||
                 property == AnimatedProperty::EulerZ;
    // These checks come before Track(), which would add an empty track for a new path. An absent
    // track cannot hold quaternion keys, so null passes.
    const AnimationTrack* existing = FindTrack(path);
    if (euler && existing && !existing->rotation.empty())
        return Refuse(*this, path, "Euler keys on a track with quaternion keys");
    if (!std::isfinite(value)) return Refuse(*this, path, "value is not finite");
    if (!Track(path).curves[size_t(property)].AddKey(time, value))
        return Refuse(*this, path, "key time must be finite, not negative and later than the last key");
    return true;
}

// Axes are appended in x, y, z order and the chain stops at the first refusal; keys already added
// for earlier axes stay.
bool AnimationClip::AddEulerKey(std::string_view path, float time, const Vec3& d) {
    return AddKey(path, AnimatedProperty::EulerX, time, d.x) &&
           AddKey(path, AnimatedProperty::EulerY, time, d.y) &&
           AddKey(path, AnimatedProperty::EulerZ, time, d.z);
}

bool AnimationClip::AddPositionKey(std::string_view path, float time, const Vec3& p) {
    return AddKey(path, AnimatedProperty::PositionX, time, p.x) &&
           AddKey(path, AnimatedProperty::PositionY, time, p.y) &&
           AddKey(path, AnimatedProperty::PositionZ, time, p.z);
}

bool AnimationClip::AddScaleKey(std::string_view path, float time, const Vec3& s) {
    return AddKey(path, AnimatedProperty::ScaleX, time, s.x) &&
           AddKey(path, AnimatedProperty::ScaleY, time, s.y) &&
           AddKey(path, AnimatedProperty::ScaleZ, time, s.z);
}

bool AnimationClip::AddRotationKey(std::string_view path, float time, const Quat& rotation) {
    const AnimationTrack* existing = FindTrack(path);
    if (existing && existing->HasEuler())
        return Refuse(*this, path, "quaternion keys on a track with Euler keys");
    // The length serves twice: a NaN or infinite component makes it non-finite, and a value near 0
    // has no direction to normalise. A key of w 2 and x, y, z 0 is stored with w 1.
    float len = glm::length(rotation);
    if (!std::isfinite(len) || len < 1e-6f) return Refuse(*this, path, "rotation key is not a rotation");
    if (!Track(path).rotation.AddKey(time, rotation / len))
        return Refuse(*this, path, "key time must be finite, not negative and later than the last key");
    return true;
}

// The index must be below the track count. Only members whose mask bit is set are written; the
// others keep what the caller had there, so read the result through the mask. Keys on position x
// and Euler z give 1 | 8 = 9.
void AnimationClip::SampleTrack(size_t index, float t, TrackSample& out) const {
    const AnimationTrack& track = m_tracks[index];
    out.mask = 0;
    static constexpr unsigned kPosBits[3] = {TrackSample::PosX, TrackSample::PosY, TrackSample::PosZ};
    static constexpr unsigned kScaleBits[3] = {TrackSample::ScaleX, TrackSample::ScaleY, TrackSample::ScaleZ};
    for (int axis = 0; axis < 3; ++axis) {
        // Adding the axis to the X property relies on x, y and z being declared in a row in
        // AnimatedProperty.
        const auto& pos = track.curves[size_t(AnimatedProperty::PositionX) + axis];
        if (!pos.empty()) {
            out.position[axis] = pos.Evaluate(t);
            out.mask |= kPosBits[axis];
        }
        const auto& scale = track.curves[size_t(AnimatedProperty::ScaleX) + axis];
        if (!scale.empty()) {
            out.scale[axis] = scale.Evaluate(t);
            out.mask |= kScaleBits[axis];
        }
    }
    // Rotation has one mask bit, not three, because the Euler axes only make a rotation together.
    if (!track.rotation.empty()) {
        out.rotation = track.rotation.Evaluate(t);
        out.mask |= TrackSample::Rot;
    } else if (track.HasEuler()) {
        Vec3 e(0);
        for (int axis = 0; axis < 3; ++axis) {
            const auto& c = track.curves[size_t(AnimatedProperty::EulerX) + axis];
            if (!c.empty()) e[axis] = c.Evaluate(t);
        }
        out.rotation = EulerRotation(e);
        out.mask |= TrackSample::Rot;
    }
}

// Works in double so that a long running time keeps its fraction; the result narrows to float only
// once it lies within the clip.
float AnimationClip::LocalTime(double playingTime, float length, WrapMode mode) {
    // Written as a negation so that NaN also returns 0. It keeps a zero length away from fmod as
    // well.
    if (!(length > 0)) return 0;
    double len = length;
    switch (mode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of its first argument, so a negative time is shifted up: with length
        // 1, -0.25 becomes 0.75. A time equal to the length gives 0, not the length.
        double t = std::fmod(playingTime, len);
        if (t < 0) t += len;
        return float(t);
    }
    case WrapMode::PingPong: {
        // One cycle is there and back, twice the length, and its second half is mirrored. With
        // length 2, time 3 stays 3 in the 4-second cycle and returns 4 - 3 = 1.
        double t = std::fmod(playingTime, 2 * len);
        if (t < 0) t += 2 * len;
        return float(t > len ? 2 * len - t : t);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    // Both modes share the clamp, since they differ only in whether the clip stops at its end, and
    // that is for the caller to decide.
    return float(std::clamp(playingTime, 0.0, len));
}

bool AnimationClip::FromJson(std::string_view text, AnimationClip& out, std::string& error) {
    animjson::Json j;
    if (!animjson::Parse(text, j, error)) return false;
    return animjson::ReadClip(j, "clip", out, error);
}

// ---------------------------------------------------------------------------------------------
// JSON reading
// ---------------------------------------------------------------------------------------------

namespace animjson {

bool Parse(std::string_view text, Json& out, std::string& error) {
    // The parser reports position and cause only through its exception; it is caught here so that
    // nothing escapes into the frame loop.
    try {
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    return true;
}

// Catches misspelt keys, which would otherwise be ignored without notice. Absent keys are not
// reported, so callers test for the required ones. A true result also proves that j is an object,
// which the callers' later key lookups rely on.
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where,
               std::string& error) {
    if (!j.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        if (!known) {
            error = where + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

bool ReadNumber(const Json& j, const std::string& where, float& out, std::string& error) {
    if (!j.is_number()) {
        error = where + ": expected a number";
        return false;
    }
    double v = j.get<double>();
    // The bound sits just under float's largest value, about 3.4e38, so the narrowing below stays
    // finite. 1e39 is finite as a double but would not fit.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        error = where + ": number out of range";
        return false;
    }
    out = float(v);
    return true;
}

namespace {

// Also checks the shape of the pair, so callers may read key[1] afterwards without a test of their
// own.
bool ReadKeyTime(const Json& key, const std::string& where, float previous, bool first, float& time,
                 std::string& error) {
    if (!key.is_array() || key.size() != 2) {
        error = where + ": a key is [time, value]";
        return false;
    }
    if (!ReadNumber(key[0], where + " time", time, error)) return false;
    if (time < 0) {
        error = where + ": key time is negative";
        return false;
    }
    // The first key has nothing to follow, so previous is ignored for it. The comparison is
    // between floats: 0.1 and 0.1000000001 become the same float, and the second is refused.
    if (!first && !(time > previous)) {
        error = where + ": key times must increase";
        return false;
    }
    return true;
}

bool ReadScalarCurve(const Json& keys, const std::string& where, KeyframeCurve<float>& curve,
                     std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = where + ": expected a non-empty list of keys";
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        float time = 0, value = 0;
        if (!ReadKeyTime(keys[i], at, curve.endTime(), i == 0, time, error)) return false;
        if (!ReadNumber(keys[i][1], at + " value", value, error)) return false;
        // The conditions on a key's time were all tested above, so the result needs no check.
        curve.AddKey(time, value);
    }
    return true;
}

// The axis is added to first, the x property of the group: with ScaleX (6), "y" fills curves[7].
// An absent axis keeps an empty curve, but one that is given needs at least one key.
bool ReadAxes(const Json& j, const std::string& where, AnimationTrack& track, AnimatedProperty first,
              std::string& error) {
    if (!CheckKeys(j, {"x", "y", "z"}, where, error)) return false;
    static const char* kAxes[3] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis)
        if (j.contains(kAxes[axis]) && !ReadScalarCurve(j[kAxes[axis]], where + "." + kAxes[axis],
                                                        track.curves[size_t(first) + axis], error))
            return false;
    return true;
}

bool ReadRotationCurve(const Json& keys, const std::string& where, KeyframeCurve<Quat>& curve,
                       std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = where + ": expected a non-empty list of keys";
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        float time = 0;
        if (!ReadKeyTime(keys[i], at, curve.endTime(), i == 0, time, error)) return false;
        const Json& q = keys[i][1];
        if (!q.is_array() || q.size() != 4) {
            error = at + ": a rotation is [x, y, z, w]";
            return false;
        }
        float c[4];
        for (int k = 0; k < 4; ++k)
            if (!ReadNumber(q[size_t(k)], at + " rotation", c[k], error)) return false;
        // The JSON form stores w last while the constructor takes it first. [0, 0.7071, 0, 0.7071]
        // becomes w 0.7071, y 0.7071, a 90 degree turn about y.
        Quat rot(c[3], c[0], c[1], c[2]);
        float len = glm::length(rot);
        if (!(len > 1e-6f)) {
            error = at + ": a zero quaternion is not a rotation";
            return false;
        }
        curve.AddKey(time, rot / len);
    }
    return true;
}

} // namespace

bool ReadClip(const Json& j, const std::string& where, AnimationClip& out, std::string& error) {
    if (!CheckKeys(j, {"name", "length", "wrap", "tracks"}, where, error)) return false;
    // The tests must run in this order: a const Json may not be indexed with an absent key, and
    // get needs a string.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = where + ": 'name' must be a non-empty text";
        return false;
    }
    AnimationClip clip(j["name"].get<std::string>());
    // Nested readers extend this prefix, so an error can read "clips[0]
    // 'Bolt'.tracks[1].position.x[2]: key times must increase".
    std::string at = where + " '" + clip.name() + "'";
    if (j.contains("length")) {
        float length = 0;
        if (!ReadNumber(j["length"], at + ".length", length, error)) return false;
        if (!(length > 0)) {
            error = at + ".length: must be above 0";
            return false;
        }
        clip.SetLength(length);
    }
    if (j.contains("wrap")) {
        const Json& w = j["wrap"];
        // Stays null for a value that is not a string as well as for an unknown word, so both give
        // the same error.
        const EnumEntry* entry = nullptr;
        if (w.is_string())
            for (const EnumEntry& e : EnumEntries(static_cast<WrapMode*>(nullptr)))
                if (w.get<std::string>() == e.name) entry = &e;
        if (!entry) {
            error = at + ".wrap: expected Once, Loop, PingPong or ClampForever";
            return false;
        }
        clip.SetWrapMode(WrapMode(entry->value));
    }
    if (j.contains("tracks")) {
        const Json& tracks = j["tracks"];
        if (!tracks.is_array()) {
            error = at + ".tracks: expected a list";
            return false;
        }
        for (size_t i = 0; i < tracks.size(); ++i) {
            const Json& t = tracks[i];
            std::string tw = at + ".tracks[" + std::to_string(i) + "]";
            if (!CheckKeys(t, {"path", "position", "euler", "rotation", "scale"}, tw, error)) return false;
            if (!t.contains("path") || !t["path"].is_string()) {
                error = tw + ": 'path' must be a text";
                return false;
            }
            std::string path = t["path"].get<std::string>();
            // Must come before Track(), which would return the first track and merge both entries
            // into it.
            if (clip.FindTrack(path)) {
                error = tw + ": a second track for path '" + path + "'";
                return false;
            }
            // Checked here because the readers below fill the curves directly and bypass the test
            // in AddKey. The presence of both keys is enough, even if one is empty.
            if (t.contains("euler") && t.contains("rotation")) {
                error = tw + ": 'euler' and 'rotation' exclude each other";
                return false;
            }
            // The reference stays valid for the rest of this pass because no other track is added
            // before the next one.
            AnimationTrack& track = clip.Track(path);
            if (t.contains("position") &&
                !ReadAxes(t["position"], tw + ".position", track, AnimatedProperty::PositionX, error))
                return false;
            if (t.contains("euler") &&
                !ReadAxes(t["euler"], tw + ".euler", track, AnimatedProperty::EulerX, error))
                return false;
            if (t.contains("scale") &&
                !ReadAxes(t["scale"], tw + ".scale", track, AnimatedProperty::ScaleX, error))
                return false;
            if (t.contains("rotation") &&
                !ReadRotationCurve(t["rotation"], tw + ".rotation", track.rotation, error))
                return false;
        }
    }
    // Only now are all keys in place, so a length taken from them can be judged. A single pose
    // keyed at 0 needs an explicit "length" to load.
    if (!(clip.length() > 0)) {
        error = at + ": the clip has no length (no 'length' and no key after 0)";
        return false;
    }
    out = std::move(clip);
    return true;
}

} // namespace animjson
} // namespace engine
