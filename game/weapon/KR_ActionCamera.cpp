#include "game/weapon/KR_ActionCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/GameController.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/level/CanvasControls.h"
#include "game/weapon/KR_ActionPreset.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_BulletHiter.h"
#include "game/weapon/KillReplay.h"

#include <algorithm>

namespace game {

using engine::Time;
using engine::Vec3;
namespace math = engine::math;

float KR_ActionCamera::initialFixedTimeStep = 1.0f;

ENGINE_DEFINE_COMPONENT(KR_ActionCamera, engine::Component) {
    b.Field("ActionPresets", &KR_ActionCamera::ActionPresets, "presets to choose from");
    b.Field("FOVTarget", &KR_ActionCamera::FOVTarget, "degrees eased toward");
    b.Field("ObjectLookAt", &KR_ActionCamera::ObjectLookAt, "followed object");
    b.Field("TimeDuration", &KR_ActionCamera::TimeDuration, "real s of the take-over");
    b.Field("SlowTimeDuration", &KR_ActionCamera::SlowTimeDuration, "real s of a slow motion");
    b.Field("PresetIndex", &KR_ActionCamera::PresetIndex, "fixed preset");
    b.Field("RandomIndex", &KR_ActionCamera::RandomIndex, "random preset per bullet");
    b.Field("InAction", &KR_ActionCamera::InAction, "take-over running");
    b.Field("Detected", &KR_ActionCamera::Detected, "a zone will be reached");
    b.Field("HitTarget", &KR_ActionCamera::HitTarget, "a zone was hit");
    b.Field("Follow", &KR_ActionCamera::Follow, "trail the look-at point");
    b.Field("Length", &KR_ActionCamera::Length, "base distance, units");
    b.Field("LengthMult", &KR_ActionCamera::LengthMult, "multiplier of Length");
    b.Field("lengthCast", &KR_ActionCamera::lengthCast, "current distance, units");
    b.Field("Damping", &KR_ActionCamera::Damping, "position interpolation per step");
    b.Field("IgnoreCameraLayer", &KR_ActionCamera::IgnoreCameraLayer, "layer that never blocks");
    b.Field("ColliderOffset", &KR_ActionCamera::ColliderOffset, "extra obstacle ray length");
    b.Field("SpotLight", &KR_ActionCamera::SpotLight, "light on while the own camera is");
    b.Field("CameraOffset", &KR_ActionCamera::CameraOffset, "offset of the trailing position");
    b.Field("LookAtOffset", &KR_ActionCamera::LookAtOffset, "offset of the look-at point");
    b.Field("CollisionEnabled", &KR_ActionCamera::CollisionEnabled, "obstacle handling allowed");
    b.Field("HaveAnotherTimeSytem", &KR_ActionCamera::HaveAnotherTimeSytem,
            "another component owns the time scale");
    b.Field("timeTemp", &KR_ActionCamera::timeTemp, "runtime: real s of the last ActionBullet");
    b.Field("slowtimeTemp", &KR_ActionCamera::slowtimeTemp, "runtime: real s the slow motion began");
    b.Field("timeScaleTarget", &KR_ActionCamera::timeScaleTarget, "runtime: time scale target");
    b.Field("cameraTemp", &KR_ActionCamera::cameraTemp, "runtime: camera states saved");
    b.Field("MainCamera", &KR_ActionCamera::MainCamera, "runtime: the own camera");
    b.Field("timeSetByKRK", &KR_ActionCamera::timeSetByKRK, "runtime: slow motion in force");
    b.Field("fovTemp", &KR_ActionCamera::fovTemp, "runtime: resting field of view");
    b.Field("cameraPosition", &KR_ActionCamera::cameraPosition, "runtime: position target");
    b.Field("lookAtPosition", &KR_ActionCamera::lookAtPosition, "runtime: look-at point");
    b.Field("onWallCollision", &KR_ActionCamera::onWallCollision, "runtime: obstacle this step");
    b.Method("ActionBullet", &KR_ActionCamera::ActionBullet);
    b.Method("ClearTarget", &KR_ActionCamera::ClearTarget);
    b.Method("ResetFOV", &KR_ActionCamera::ResetFOV);
    b.Method("Slowmotion", &KR_ActionCamera::Slowmotion);
    b.Method("SlowmotionNow", &KR_ActionCamera::SlowmotionNow);
    b.Method("TimeSet", &KR_ActionCamera::TimeSet);
    b.Method("SkipBulletTime", &KR_ActionCamera::SkipBulletTime);
}

// A scale of 0 alone is not enough: the canvas must also be paused or show a result panel. Callers
// check this so that they do not restart time underneath such a panel.
bool KR_ActionCamera::TimeHeldByPanels() {
    if (Time::timeScale() != 0.0f) return false;
    CanvasControls* canvas = CanvasControls::m_instance.Get();
    if (!canvas) return false;
    return canvas->paused || canvas->m_currentPanel == CanvasControls::kFailedPanel ||
           canvas->m_currentPanel == CanvasControls::kCompletePanel;
}

void KR_ActionCamera::ShowHud(bool show) {
    CanvasControls* canvas = CanvasControls::m_instance.Get();
    if (!canvas) return;
    if (show) {
        // The HUD comes back only where it is the open panel: over the pause or a result panel it
        // would put a live fire button on a stopped game.
        if (canvas->m_currentPanel == CanvasControls::kHudPanel) canvas->UnHide();
    } else {
        canvas->Hide();
    }
}

void KR_ActionCamera::Start() {
    for (auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    MainCamera = gameObject().GetComponent<engine::Camera>();
    if (MainCamera) fovTemp = MainCamera->fieldOfView;
    // The view rests at its own field of view: easing toward the declared 0 until the first
    // take-over would leave it zoomed to a point when that take-over starts.
    FOVTarget = fovTemp;
    // This is the physics step at full speed, from which Update derives the slowed ones.
    // m_timeTaken marks it as read; before that the static holds 1.0, which would be a one-second
    // step if it were written back.
    initialFixedTimeStep = Time::fixedDeltaTime();
    m_timeTaken = true;
    // The position target starts at the camera's own place, so the first motion step does not pull
    // it away.
    cameraPosition = transform().position();
}

void KR_ActionCamera::Update() {
    const bool replayStartedEarlier = m_replaying && Time::frameCount() > m_replayFrame;
    if ((replayStartedEarlier || (!m_replaying && InBulletTime())) && TappedThisFrame()) SkipBulletTime();
    const double now = Time::unscaledTime();
    if (timeSetByKRK || !HaveAnotherTimeSytem) {
        if (m_replaying) {
            m_replayScale += (timeScaleTarget - m_replayScale) * 0.5f;
        } else if (!TimeHeldByPanels()) {
            const float scale = Time::timeScale() + (timeScaleTarget - Time::timeScale()) * 0.5f;
            Time::SetTimeScale(scale);
            const float step = initialFixedTimeStep * scale;
            if (step >= 0.0001f) Time::SetFixedDeltaTime(step);
        }
        if (now >= slowtimeTemp + SlowTimeDuration) {
            timeSetByKRK = false;
            timeScaleTarget = 1.0f;
        }
    }
    // A replay keeps the view until it ends (EndReplay hands it back): the fall after the hit
    // plays on past the preset's take-over.
    if (!m_replaying && now >= timeTemp + TimeDuration) ClearTarget();
    if (cameraTemp) {
        for (auto& cam : cams)
            if (cam && cam != MainCamera.Get()) cam->SetEnabled(false);
    }
    if (MainCamera && SpotLight) SpotLight->SetEnabled(MainCamera->enabled());
}

void KR_ActionCamera::FixedUpdate() {
    if (m_replaying) return; // the replay steps the camera on its own clock
    StepMotion(Time::timeScale());
}

void KR_ActionCamera::StepMotion(float scale) {
    engine::Transform& t = transform();
    // Motion.
    if (!onWallCollision) {
        t.SetPosition(math::Lerp(t.position(), cameraPosition, Damping));
    } else {
        t.SetPosition(lookAtPosition - t.forward() * lengthCast);
        cameraPosition = t.position();
    }
    if (MainCamera)
        MainCamera->fieldOfView = math::Lerp(MainCamera->fieldOfView, FOVTarget, scale * 0.5f);
    // The followed object is looked at where it is now: a preset that has just jumped the camera
    // to a new subject would otherwise turn it for one step toward the point it watched before
    // (after a jump to the far side of the shot, straight back along it), and the obstacle ray below
    // runs along that stale look.
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    const Vec3 lookAt = lookAtPosition + LookAtOffset;
    if (math::SqrMagnitude(lookAt - t.position()) > 1e-10f) t.LookAt(lookAt);
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) cameraPosition = lookAtPosition - t.forward() * lengthCast + CameraOffset;
    lengthCast = Length * LengthMult;

    // Obstacles.
    onWallCollision = false;
    const Vec3 from = lookAtPosition + LookAtOffset;
    float d = math::Distance(from, t.position());
    if (!(d > 0)) d = 0.01f;
    d = std::min(d, Length);
    auto* physics = engine::PhysicsSystem::Current();
    if (InAction && physics) {
        std::vector<engine::RaycastHit> hits;
        const engine::GameObject* self = &gameObject();
        auto blocks = [&](const engine::RaycastHit& h, bool zonesBlock) {
            if (!h.gameObject || h.gameObject == self || h.gameObject->layer() == IgnoreCameraLayer)
                return false;
            return zonesBlock || !h.gameObject->GetComponent<KR_BulletHiter>();
        };
        physics->RaycastAll(from, -t.forward(), hits, d + ColliderOffset);
        const engine::RaycastHit* nearest = nullptr;
        for (const auto& h : hits)
            if (blocks(h, false) && (!nearest || h.distance < nearest->distance)) nearest = &h;
        if (nearest) {
            lengthCast = nearest->distance;
            onWallCollision = true;
        }
        physics->RaycastAll(t.position(), -math::Up(), hits, 1.0f);
        nearest = nullptr;
        for (const auto& h : hits)
            if (blocks(h, true) && (!nearest || h.distance < nearest->distance)) nearest = &h;
        if (nearest) cameraPosition.y = nearest->point.y + 1.0f;
    }
    if (!CollisionEnabled) onWallCollision = false;
    if (InAction || m_replaying) KeepClear();
}

void KR_ActionCamera::KeepClear() {
    auto* physics = engine::PhysicsSystem::Current();
    if (!physics) return;
    engine::Transform& t = transform();
    const engine::GameObject* self = &gameObject();
    const Vec3 lookAt = lookAtPosition + LookAtOffset;
    Vec3 p = t.position();
    auto ignored = [&](const engine::RaycastHit& h) {
        return !h.gameObject || h.gameObject == self || h.gameObject->layer() == IgnoreCameraLayer;
    };

    // Between the watched point and the camera: the ground, a wall or a roof puts the camera on the
    // near side of it. A person only in the picture stays there; one the camera stands in does not.
    bool blocked = false;
    const Vec3 toCamera = p - lookAt;
    const float dist = math::Magnitude(toCamera);
    if (dist > 1e-4f) {
        const Vec3 dir = toCamera / dist;
        physics->RaycastAll(lookAt, dir, m_hits, dist + kClearance, engine::kDefaultRaycastLayers, false);
        float nearest = dist + kClearance + 1.0f;
        for (const engine::RaycastHit& h : m_hits) {
            if (ignored(h) || h.distance < 0.05f || h.distance >= nearest) continue; // 0.05: the struck surface
            if (h.gameObject->GetComponent<KR_BulletHiter>()) {
                if (h.distance > dist) continue;
                // A ray from inside a collider does not meet it: seen from the camera, a person it
                // stands in is not there.
                physics->RaycastAll(p, -dir, m_backHits, dist, engine::kDefaultRaycastLayers, false);
                bool seenFromCamera = false;
                for (const engine::RaycastHit& b : m_backHits)
                    if (b.collider == h.collider) seenFromCamera = true;
                if (seenFromCamera) continue;
            }
            nearest = h.distance;
        }
        if (nearest < dist + kClearance) {
            p = lookAt + dir * std::max(nearest - kClearance, nearest * 0.5f);
            blocked = true;
        }
    }

    // A person who walks up to a camera standing still can close round it, with what it watches
    // inside him too: seen from above, he is there and the camera is not outside him; it rises
    // over him.
    {
        const Vec3 above = p + math::Up() * kLookDown;
        physics->RaycastAll(above, -math::Up(), m_hits, kLookDown, engine::kDefaultRaycastLayers, false);
        for (const engine::RaycastHit& h : m_hits) {
            if (ignored(h) || !h.gameObject->GetComponent<KR_BulletHiter>() || h.point.y < p.y) continue;
            physics->RaycastAll(p, math::Up(), m_backHits, kLookDown, engine::kDefaultRaycastLayers, false);
            bool seenFromCamera = false;
            for (const engine::RaycastHit& b : m_backHits)
                if (b.collider == h.collider) seenFromCamera = true;
            if (!seenFromCamera) {
                p.y = h.point.y + kClearance;
                blocked = true;
            }
        }
    }

    // Above the ground (and the kerbs and steps on it), by more than the near plane.
    physics->RaycastAll(p, -math::Up(), m_hits, kGroundClearance, engine::kDefaultRaycastLayers, false);
    for (const engine::RaycastHit& h : m_hits)
        if (!ignored(h) && !h.gameObject->GetComponent<KR_BulletHiter>())
            p.y = std::max(p.y, h.point.y + kGroundClearance);

    if (math::SqrMagnitude(p - t.position()) < 1e-12f) return;
    t.SetPosition(p);
    // The target moves with the camera, so that easing toward it does not carry it back in.
    if (blocked) cameraPosition = p;
    cameraPosition.y = std::max(cameraPosition.y, p.y);
    if (math::SqrMagnitude(lookAt - p) > 1e-10f) t.LookAt(lookAt);
}

engine::Handle<KR_ActionPreset> KR_ActionCamera::GetPresets() {
    const int count = int(ActionPresets.size());
    if (count == 0) return {};
    int index = engine::Random::Range(0, count);
    // The fixed preset applies only with RandomIndex off and an index inside the list; otherwise
    // the random draw stands.
    if (!RandomIndex && PresetIndex >= 0 && PresetIndex < count) index = PresetIndex;
    return ActionPresets[size_t(index)];
}

// Calling this during a running take-over restarts its clock with the new duration, while the
// camera states saved first are kept.
void KR_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = Time::unscaledTime();
    CollisionEnabled = true;
    ShowHud(false);
    setTarget();
}

void KR_ActionCamera::setTarget() {
    InAction = true;
    // This switches off every camera it lists, so the own camera and listener have to be enabled
    // after it.
    CameraActive();
    if (MainCamera) MainCamera->SetEnabled(true);
    if (auto* listener = gameObject().GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
}

void KR_ActionCamera::CameraActive() {
    // A second pass would save the switched-off states as the ones to restore.
    if (cameraTemp) return;
    cams.clear();
    for (engine::Camera* cam : engine::Camera::allCameras())
        cams.emplace_back(cam);
    cameraEnabledTemp.assign(cams.size(), false);
    audiolistenerEnabledTemp.assign(cams.size(), false);
    for (size_t i = 0; i < cams.size(); ++i) {
        engine::Camera* cam = cams[i].Get();
        cameraEnabledTemp[i] = cam->enabled();
        if (auto* listener = cam->gameObject().GetComponent<engine::AudioListener>()) {
            audiolistenerEnabledTemp[i] = listener->enabled();
            listener->SetEnabled(false);
        }
        cam->SetEnabled(false);
    }
    cameraTemp = true;
}

void KR_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    cams.clear();
    for (engine::Camera* cam : engine::Camera::allCameras())
        cams.emplace_back(cam);
    // Saved states belong to cameras by list position, so they are applied only when the number of
    // cameras is unchanged.
    if (cams.empty() || cameraEnabledTemp.empty() || cams.size() != cameraEnabledTemp.size()) return;
    for (size_t i = 0; i < cams.size(); ++i) {
        engine::Camera* cam = cams[i].Get();
        cam->SetEnabled(cameraEnabledTemp[i]);
        if (auto* listener = cam->gameObject().GetComponent<engine::AudioListener>())
            listener->SetEnabled(audiolistenerEnabledTemp[i]);
    }
}

// Ends the view part only; the time scale is left to the callers. The field of view target goes
// back to rest and later steps ease toward it.
void KR_ActionCamera::ClearTarget() {
    Follow = HitTarget = InAction = Detected = false;
    ObjectLookAt.Reset();
    LengthMult = 1;
    lengthCast = 0;
    LookAtOffset = CameraOffset = Vec3(0);
    FOVTarget = fovTemp;
    CameraRestore();
    ShowHud(true);
}

void KR_ActionCamera::LateUpdate() {
    // The physics step turns the camera to where the followed bullet was a step earlier, and the
    // bullet moves on before the frame is drawn: in slow motion from a metre or two beside it, that
    // puts the bullet outside a narrow view. The frame is drawn looking at where it is now.
    // A panel that stops the game (a passer-by shot fails the mission) stops the physics steps
    // under a take-over still on screen: the camera is kept clear once more for the picture.
    if (InAction && !m_replaying && Time::timeScale() == 0.0f) KeepClear();
    if (!InAction || !ObjectLookAt) return;
    const Vec3 lookAt = ObjectLookAt->transform().position() + LookAtOffset;
    if (math::SqrMagnitude(lookAt - transform().position()) > 1e-10f) transform().LookAt(lookAt);
}

void KR_ActionCamera::OnDisable() {
    // An inactive camera runs no frames, so nothing else would ever end this take-over: the player
    // would be left with every camera off, no HUD to fire from and time stuck slow. The saved list
    // is used as it is, since this object's own camera is leaving the scene's cameras right now.
    if (cameraTemp) {
        cameraTemp = false;
        for (size_t i = 0; i < cams.size() && i < cameraEnabledTemp.size(); ++i) {
            engine::Camera* cam = cams[i].Get();
            if (!cam || cam == MainCamera.Get()) continue;
            cam->SetEnabled(cameraEnabledTemp[i]);
            if (auto* listener = cam->gameObject().GetComponent<engine::AudioListener>())
                listener->SetEnabled(audiolistenerEnabledTemp[i]);
        }
    }
    // cameraTemp is already false, so the CameraRestore inside returns at once and the states
    // written above stand.
    if (InAction) ClearTarget();
    // Time is put back only when Start has stored the step, this component is the one driving it,
    // and no panel is holding the game.
    if (m_timeTaken && !m_replaying && (timeSetByKRK || !HaveAnotherTimeSytem) && !TimeHeldByPanels() &&
        Time::timeScale() != 1.0f) {
        Time::SetTimeScale(1.0f);
        Time::SetFixedDeltaTime(initialFixedTimeStep);
    }
    timeSetByKRK = false;
    timeScaleTarget = 1.0f;
}

void KR_ActionCamera::ResetFOV() {
    FOVTarget = fovTemp;
}

void KR_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    // Without blending the camera jumps and already equals its target, so later steps have nothing
    // to ease.
    if (!blend && MainCamera) MainCamera->fieldOfView = target;
}

void KR_ActionCamera::SetPosition(Vec3 position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().SetPosition(position);
}

void KR_ActionCamera::SetPositionDistance(Vec3 position, bool blend) {
    lengthCast = Length * LengthMult;
    // Here the offset is multiplied by the distance: a sideways 0.35 at distance 2 moves the
    // camera 0.7 units. The trailing position in StepMotion adds the same offset unscaled.
    cameraPosition = position + (-transform().forward() + CameraOffset) * lengthCast;
    if (!blend) transform().SetPosition(cameraPosition);
}

void KR_ActionCamera::LineUpWith(const engine::Transform& bullet) {
    SetPosition(bullet.position(), false);
    transform().SetRotation(bullet.rotation());
    // The look-at point lies at least one unit ahead even for a tiny Length, so the next LookAt
    // has a direction and keeps the bullet's heading.
    lookAtPosition = bullet.position() + bullet.forward() * std::max(Length, 1.0f);
    LookAtOffset = Vec3(0);
}

// Only sets the offset, so it has to be called before SetPositionDistance to affect that
// placement. At distance 3 it gives 1.05 units to the side and 0.3 up.
void KR_ActionCamera::StandBesideTheShot(const engine::Transform& bullet) {
    // Fractions of the distance: a third of it to the side, a tenth up.
    CameraOffset = bullet.right() * 0.35f + engine::math::Up() * 0.1f;
}

void KR_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = timescale;
    timeSetByKRK = true;
    SlowTimeDuration = slowduration;
    slowtimeTemp = Time::unscaledTime();
}

void KR_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    // The target was set first, so the next Update does not ease away from the scale written here.
    SetScaleNow(timescale);
}

// The physics step is not changed here; Update derives it from the scale when it next eases.
void KR_ActionCamera::SetScaleNow(float scale) {
    if (m_replaying)
        m_replayScale = scale;
    else
        Time::SetTimeScale(scale);
}

bool KR_ActionCamera::InBulletTime() const {
    // A target of 1 or more does not count, so a speed-up or an expired slow motion cannot be
    // skipped.
    return InAction || (timeSetByKRK && timeScaleTarget < 1.0f);
}

bool KR_ActionCamera::TappedThisFrame() {
    // Touches on the interface are ignored, so pressing a button there does not also skip the
    // shot.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began && !touch.overUi) return true;
    const engine::GameController& pad = engine::Input::controller();
    return pad.GetButtonDown(engine::ControllerButton::A) || pad.GetButtonDown(engine::ControllerButton::B);
}

void KR_ActionCamera::SkipBulletTime() {
    if (m_replaying) {
        // In a replay the skip ends the whole replay, not just the current take-over.
        if (KillReplay* replay = KillReplay::m_Instance.Get()) replay->Stop();
        return;
    }
    if (!InBulletTime() || TimeHeldByPanels()) return;
    // The shot flies on without its camera: a later look-ahead or hit would take the view again.
    for (KR_Bullet* bullet : engine::Engine::Current().FindObjectsOfType<KR_Bullet>())
        if (bullet->actionPreset && bullet->actionPreset->ActionCam.Get() == this) bullet->actionPreset.Reset();
    ClearTarget();
    // Read before timeSetByKRK is cleared, since the answer depends on it.
    const bool ownsTime = timeSetByKRK || !HaveAnotherTimeSytem;
    timeSetByKRK = false;
    timeScaleTarget = 1.0f;
    if (ownsTime) {
        // Written directly instead of eased, so play continues at full speed at once.
        Time::SetTimeScale(1.0f);
        if (m_timeTaken) Time::SetFixedDeltaTime(initialFixedTimeStep);
    }
}

void KR_ActionCamera::BeginReplay() {
    m_replaying = true;
    m_replayFrame = Time::frameCount();
    m_replayScale = 1.0f;
    timeSetByKRK = false;
    timeScaleTarget = 1.0f;
    Follow = HitTarget = InAction = Detected = false;
    ObjectLookAt.Reset();
    LengthMult = 1;
    LookAtOffset = CameraOffset = Vec3(0);
    // Like setTarget, this saves and disables every camera before the own one is enabled.
    CameraActive();
    if (MainCamera) {
        MainCamera->fieldOfView = fovTemp;
        MainCamera->SetEnabled(true);
    }
    FOVTarget = fovTemp;
    // The view stays on this camera until the preset's first take-over, which comes within a few
    // steps of the shot: an idle clear in the meantime would hand it back to nothing.
    TimeDuration = 2.0f;
    timeTemp = Time::unscaledTime();
}

// While m_replaying is set, this class changes only m_replayScale, so there is no engine time
// scale to put back. A repeated call returns at once.
void KR_ActionCamera::EndReplay() {
    if (!m_replaying) return;
    ClearTarget();
    m_replaying = false;
    m_replayScale = 1.0f;
    timeSetByKRK = false;
    timeScaleTarget = 1.0f;
}

// Starts no clock of its own: Update still measures the expiry from the last Slowmotion call.
void KR_ActionCamera::TimeSet(float scale) {
    timeScaleTarget = scale;
    timeSetByKRK = true;
}

} // namespace game
