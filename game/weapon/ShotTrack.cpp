/*
 * Stores a shot as parallel arrays: one time and one bullet pose per sample, and the part poses
 * flattened sample after sample. Sample appends to all three together, SetParts rebuilds the part
 * array when the followed parts change, and playback reads poses back by blending the two samples
 * around a time.
 */
#include "game/weapon/ShotTrack.h"

#include <algorithm>

namespace game {

namespace math = engine::math;

void ShotTrack::Clear() {
    *this = ShotTrack();
}

void ShotTrack::SetParts(std::vector<Look> looks, const std::vector<Pose>& now) {
    if (looks.size() > size_t(kMaxParts)) looks.resize(size_t(kMaxParts));
    parts = std::move(looks);
    m_parts.clear();
    m_parts.reserve(m_times.size() * parts.size());
    // Keeps the flat array at samples × parts: 3 samples and 2 parts give 6 poses. A part without
    // a pose in now gets the default one.
    for (size_t s = 0; s < m_times.size(); ++s)
        for (size_t i = 0; i < parts.size(); ++i)
            m_parts.push_back(i < now.size() ? now[i] : Pose{});
}

bool ShotTrack::Sample(float time, const Pose& bullet, const std::vector<Pose>& partPoses, bool force) {
    if (partPoses.size() != parts.size()) return false;
    if (!m_times.empty()) {
        // Negated so that a NaN time is refused as well. Equal times pass here and meet the
        // spacing test.
        if (!(time >= m_times.back())) return false;
        // (A frame of exactly the spacing, read back from the game clock, may fall short of it by a rounding.)
        if (time - m_times.back() < kSpacing - 1e-4f) {
            if (!force) return false;
            // A forced sample (the moment of the hit) takes the place of the one just before it,
            // unless that is the first.
            if (m_times.size() > 1) {
                // With samples at 0 and 0.020, a forced one at 0.025 replaces 0.020; all three
                // arrays must shrink together.
                m_times.pop_back();
                m_bullet.pop_back();
                m_parts.resize(m_parts.size() - parts.size());
            }
        }
    }
    // Tested after the removal, so a forced replacement still fits a full track: 240 falls to 239,
    // then returns to 240.
    if (full()) return false;
    m_times.push_back(time);
    m_bullet.push_back(bullet);
    m_parts.insert(m_parts.end(), partPoses.begin(), partPoses.end());
    return true;
}

void ShotTrack::AddMark(Event event, float time, int part, engine::Vec3 point) {
    marks.push_back({event, time, part, point});
}

const ShotTrack::Mark* ShotTrack::Find(Event event) const {
    for (const Mark& m : marks)
        if (m.event == event) return &m;
    return nullptr;
}

void ShotTrack::Bracket(float time, int& a, int& b, float& f) const {
    const int n = samples();
    a = b = 0;
    f = 0;
    if (n == 0) return;
    if (!(time > m_times.front())) return;
    if (time >= m_times.back()) {
        a = b = n - 1;
        return;
    }
    // The time now lies strictly inside the track, so b is at least 1 and at most n - 1. For
    // samples at 0, 0.02 and 0.04, time 0.03 gives b = 2, a = 1, f = 0.5.
    b = int(std::upper_bound(m_times.begin(), m_times.end(), time) - m_times.begin());
    a = b - 1;
    const float span = m_times[size_t(b)] - m_times[size_t(a)];
    f = span > 0 ? (time - m_times[size_t(a)]) / span : 0.0f;
}

ShotTrack::Pose ShotTrack::Blend(const Pose& a, const Pose& b, float f) {
    return {math::Lerp(a.position, b.position, f), math::Slerp(a.rotation, b.rotation, f)};
}

ShotTrack::Pose ShotTrack::BulletAt(float time) const {
    if (m_bullet.empty()) return {};
    int a, b;
    float f;
    Bracket(time, a, b, f);
    return Blend(m_bullet[size_t(a)], m_bullet[size_t(b)], f);
}

ShotTrack::Pose ShotTrack::PartAt(int part, float time) const {
    if (part < 0 || part >= int(parts.size()) || m_times.empty()) return {};
    int a, b;
    float f;
    Bracket(time, a, b, f);
    const size_t n = parts.size();
    return Blend(m_parts[size_t(a) * n + size_t(part)], m_parts[size_t(b) * n + size_t(part)], f);
}

size_t ShotTrack::bytes() const {
    return m_times.size() * sizeof(float) + (m_bullet.size() + m_parts.size()) * sizeof(Pose);
}

} // namespace game
