/*
 * Drives the registered players once per frame from AfterUpdate: Animations are advanced first,
 * then each active Animator is stepped and either posed or put into m_behind. PoseNear and PoseAll
 * work that list off on demand until the next AfterUpdate starts it afresh. The player lists hold
 * handles, so destroyed players are noticed and swept out after the loops. m_behind holds plain
 * pointers instead, which is why unregistering an Animator must also take it out of there.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
template <class T> void AddOnce(std::vector<Handle<T>>& list, T& item) {
    Handle<T> h(&item);
    // A player listed twice would be advanced twice in a frame and run at double speed.
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}
template <class T> void RemoveOne(std::vector<Handle<T>>& list, T& item) {
    Handle<T> h(&item);
    std::erase(list, h);
}
template <class T> void AdvanceAll(std::vector<Handle<T>>& list, float dt) {
    bool stale = false;
    for (const Handle<T>& h : list) {
        T* player = h.Get();
        if (!player) {
            stale = true;
            continue;
        }
        if (player->isActiveAndEnabled() && !player->gameObject().IsDestroying()) player->Advance(dt);
    }
    // Swept after the loop, because erasing inside it would invalidate the iteration.
    if (stale) std::erase_if(list, [](const Handle<T>& h) { return !h.Get(); });
}
} // namespace

void AnimationSystem::Register(Animation& animation) {
    AddOnce(m_animations, animation);
}
void AnimationSystem::Unregister(Animation& animation) {
    RemoveOne(m_animations, animation);
}
void AnimationSystem::Register(Animator& animator) {
    AddOnce(m_animators, animator);
}
void AnimationSystem::Unregister(Animator& animator) {
    RemoveOne(m_animators, animator);
    std::erase(m_behind, &animator);
}

namespace {
/// A person's middle above its root, and the radius of a sphere that holds it.
constexpr float kBodyMiddle = 0.9f, kBodyRadius = 1.0f;

float SquaredDistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length has t = 0, which measures to a. Otherwise t is clamped to the ends:
    // for a = (0,0,0), b = (4,0,0), p = (6,1,0), t = 24/16 = 1.5 becomes 1 and the result is 2² +
    // 1² = 5.
    float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}
} // namespace

void AnimationSystem::AfterUpdate() {
    float dt = Time::deltaTime();
    AdvanceAll(m_animations, dt);

    const DetailView* view = Engine::HasCurrent() ? Engine::Current().detailView() : nullptr;
    const int64_t frame = Time::frameCount();
    m_behind.clear();
    m_posed = 0;
    bool stale = false;
    for (size_t i = 0; i < m_animators.size(); ++i) {
        Animator* a = m_animators[i].Get();
        if (!a) {
            stale = true;
            continue;
        }
        if (!a->isActiveAndEnabled() || a->gameObject().IsDestroying()) continue;
        a->Step(dt);
        int every = 1;
        if (view) {
            const Vec3 middle = a->transform().position() + Vec3(0.0f, kBodyMiddle, 0.0f);
            const float share = view->ScreenFraction(middle, kBodyRadius);
            // A share of 0.03 gives every second frame and 0.01 every fourth; 0 means out of sight
            // and not posed here at all.
            every = share <= 0.0f ? 0 : share >= kEveryFrame ? 1 : share >= kEverySecondFrame ? 2 : 4;
        }
        // Spread over the frames by place in the list, so that a crowd is not posed all at once;
        // one that has waited longer than its rate (it has just come into sight) is posed now.
        const int64_t waited = frame - a->posedFrame();
        // At rate 4 in frame 10, places 2 and 6 are due, since (10 + i) % 4 is 0. One last posed
        // in frame 5 has waited 5 frames and is posed whatever its place. The test for every > 1
        // also keeps a rate of 0 away from the modulo.
        if (every == 1 || (every > 1 && (waited > every || (uint64_t(frame) + i) % uint64_t(every) == 0))) {
            a->Pose();
            m_posed++;
        } else {
            m_behind.push_back(a);
        }
    }
    if (stale) std::erase_if(m_animators, [](const Handle<Animator>& h) { return !h.Get(); });
}

void AnimationSystem::PoseNear(const Vec3& from, const Vec3& to, float reach) {
    if (m_behind.empty()) return;
    const float reach2 = (reach + kBodyRadius) * (reach + kBodyRadius);
    // A cheap box test ahead of the exact one. Its margin is wider than the sphere's (reach 0.5
    // gives 2.4 against 1.5), so it rejects nothing that the distance test would accept.
    const Vec3 lo = glm::min(from, to) - Vec3(reach + kBodyRadius + kBodyMiddle);
    const Vec3 hi = glm::max(from, to) + Vec3(reach + kBodyRadius + kBodyMiddle);
    size_t kept = 0;
    for (Animator* a : m_behind) {
        if (!a->poseStale()) continue;
        const Vec3 middle = a->transform().position() + Vec3(0.0f, kBodyMiddle, 0.0f);
        if (glm::any(glm::lessThan(middle, lo)) || glm::any(glm::greaterThan(middle, hi)) ||
            SquaredDistanceToSegment(middle, from, to) > reach2) {
            // Those out of reach are packed to the front in place; kept never overtakes the
            // reading position. Those posed now or already up to date fall away at the resize.
            m_behind[kept++] = a;
            continue;
        }
        a->Pose();
    }
    m_behind.resize(kept);
}

void AnimationSystem::PoseAll() {
    for (Animator* a : m_behind)
        if (a->poseStale()) a->Pose();
    m_behind.clear();
}

} // namespace engine
