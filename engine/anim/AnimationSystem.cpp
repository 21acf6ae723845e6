/*
 * Advances the registered players once a frame with one shared delta time, Animations before
 * Animators. Players are held as handles, so one that no longer exists turns up as null and is
 * dropped instead of being called.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// A second registration of the same player is ignored, so it is not advanced twice in a frame.
template <class T> void AddOnce(std::vector<Handle<T>>& list, T& item) {
    Handle<T> h(&item);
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
            // Only noted here: erasing inside the loop would invalidate the iterators it runs on.
            stale = true;
            continue;
        }
        if (player->isActiveAndEnabled() && !player->gameObject().IsDestroying()) player->Advance(dt);
    }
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
}

void AnimationSystem::AfterUpdate() {
    float dt = Time::deltaTime();
    AdvanceAll(m_animations, dt);
    AdvanceAll(m_animators, dt);
}

} // namespace engine
