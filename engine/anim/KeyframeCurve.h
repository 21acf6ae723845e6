#pragma once
#include "engine/math/Math.h"

#include <algorithm>
#include <vector>

namespace engine {

/// A keyframed value over clip time: keys in strictly increasing time, linear interpolation between
/// neighbours (spherical for rotations), the first value held before the first key and the last one
/// after the last key. T is float or Quat.
template <class T> class KeyframeCurve {
public:
    struct Key {
        float time;
        T value;
    };

    bool empty() const { return m_keys.empty(); }
    const std::vector<Key>& keys() const { return m_keys; }
    /// Time of the last key; 0 for an empty curve.
    float endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    /// Appends a key. Refused (false) unless `time` is finite, not negative and later than the last
    /// key: curves are built in time order.
    bool AddKey(float time, const T& value) {
        if (!std::isfinite(time) || time < 0) return false;
        if (!m_keys.empty() && !(time > m_keys.back().time)) return false;
        m_keys.push_back({time, value});
        return true;
    }

    /// The value at `time`. Must not be called on an empty curve.
    T Evaluate(float time) const {
        if (time <= m_keys.front().time) return m_keys.front().value;
        if (time >= m_keys.back().time) return m_keys.back().value;
        auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        float u = (time - a.time) / (b.time - a.time);
        return Blend(a.value, b.value, u);
    }

private:
    std::vector<Key> m_keys;

    static float Blend(float a, float b, float u) { return a + (b - a) * u; }
    static Quat Blend(const Quat& a, const Quat& b, float u) { return math::Slerp(a, b, u); }
};

} // namespace engine
