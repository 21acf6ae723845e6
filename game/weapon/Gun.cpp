/*
 * Runs a rifle: its firing cycle, zoom, sway and aim read-out. Shoot and Reload only start things
 * by setting gunState; Update then carries the cycle on through cooldown, bolt and reload, at most
 * one state per frame, moving rounds from AmmoPack to Clip to AmmoIn. Update also eases the
 * camera's field of view towards the zoom entry in use and hands look multipliers to the view
 * controller. FixedUpdate moves the model around the rest pose that Awake stored, so Awake must
 * run before anything relies on that pose.
 */
#include "game/weapon/Gun.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/level/CanvasControls.h"
#include "game/state/GameOptions.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"

#include <charconv>

namespace game {

using engine::Vec3;
namespace math = engine::math;

ENGINE_DEFINE_COMPONENT(Gun, engine::Component) {
    b.Field("Active", &Gun::Active, "the selected rifle");
    b.Field("Bullets", &Gun::Bullets, "bullet template");
    b.Field("LifeTimeBullet", &Gun::LifeTimeBullet, "s a bullet copy lives");
    b.Field("Shell", &Gun::Shell, "casing template");
    b.Field("ShellSpawn", &Gun::ShellSpawn, "casing spawn point");
    b.Field("MuzzlePoint", &Gun::MuzzlePoint, "muzzle effect point");
    b.Field("MuzzleFX", &Gun::MuzzleFX, "muzzle effect template");
    b.Field("NormalCamera", &Gun::NormalCamera, "the player camera");
    b.Field("FireRate", &Gun::FireRate, "s between accepted shots (strictly more)");
    b.Field("KickPower", &Gun::KickPower, "degrees of recoil per shot");
    b.Field("ZoomFOVLists", &Gun::ZoomFOVLists, "degrees: live zoom, then scope minimums");
    b.Field("IndexZoom", &Gun::IndexZoom, "zoom list entry in use");
    b.Field("Offset", &Gun::Offset, "aim offset, thousandths");
    b.Field("CooldownTime", &Gun::CooldownTime, "s after a shot before the bolt");
    b.Field("BoltTime", &Gun::BoltTime, "normalised bolt time the casing flies");
    b.Field("CrosshairImg", &Gun::CrosshairImg, "crosshair picture");
    b.Field("CrosshairZoom", &Gun::CrosshairZoom, "zoomed crosshair picture");
    b.Field("HideGunWhileZooming", &Gun::HideGunWhileZooming, "gun-view camera off while zoomed");
    b.Field("SoundGunFire", &Gun::SoundGunFire, "shot clip");
    b.Field("SoundBoltEnd", &Gun::SoundBoltEnd, "bolt end clip");
    b.Field("SoundBoltStart", &Gun::SoundBoltStart, "bolt start clip");
    b.Field("SoundReloadStart", &Gun::SoundReloadStart, "reload start clip");
    b.Field("SoundReloadEnd", &Gun::SoundReloadEnd, "reload end clip");
    b.Field("MouseSensitive", &Gun::MouseSensitive, "look multiplier, not zoomed");
    b.Field("Zooming", &Gun::Zooming, "scope view on");
    b.Field("SemiAuto", &Gun::SemiAuto, "chamber at once after a shot");
    b.Field("InfinityAmmo", &Gun::InfinityAmmo, "reloads take no reserve");
    // The range bounds the loop in Shoot, which makes one bullet copy per count. With 0 a shot
    // still has its sound, recoil and ammunition cost.
    b.Field("BulletNum", &Gun::BulletNum, engine::FieldRange<int>{0, Gun::kMaxBulletNum}, "bullets per shot");
    b.Field("Spread", &Gun::Spread, "random spread, thousandths");
    b.Field("Clip", &Gun::Clip, "rounds in the magazine");
    b.Field("ClipSize", &Gun::ClipSize, "magazine after a reload");
    b.Field("AmmoIn", &Gun::AmmoIn, "rounds in the chamber");
    b.Field("AmmoPack", &Gun::AmmoPack, "reserve rounds");
    b.Field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom, "look multiplier, zoomed");
    b.Field("boltout", &Gun::boltout, "runtime: casing of this bolt cycle is out");
    b.Field("timefire", &Gun::timefire, "runtime: time of the last shot");
    b.Field("gunState", &Gun::gunState, "runtime: firing state 0-4");
    b.Field("audiosource", &Gun::audiosource, "runtime: own audio source");
    b.Field("fovTemp", &Gun::fovTemp, "runtime: unzoomed field of view");
    b.Field("cooldowntime", &Gun::cooldowntime, "runtime: cooldown start");
    b.Field("rotationTemp", &Gun::rotationTemp, "runtime: rest local rotation");
    b.Field("positionTemp", &Gun::positionTemp, "runtime: rest local position");
    b.Field("IdlePose", &Gun::IdlePose, "idle clip name");
    b.Field("ShootPose", &Gun::ShootPose, "shot clip name");
    b.Field("ReloadPose", &Gun::ReloadPose, "reload clip name");
    b.Field("BoltPose", &Gun::BoltPose, "bolt clip name");
    b.Field("FPSmotor", &Gun::FPSmotor, "runtime: view controller");
    b.Method("Shoot", &Gun::Shoot);
    b.Method("Reload", &Gun::Reload);
    b.Method("Zoom", &Gun::Zoom);
    b.Method("ZoomToggle", &Gun::ZoomToggle);
    b.Method("ZoomDelta", &Gun::ZoomDelta);
    b.Method("OffsetAdjust", &Gun::OffsetAdjust);
    b.Method("SetActive", &Gun::SetActive);
}

namespace {
// Gives the fewest digits that read back as the same float, so 1.0 prints as "1" and 0.5 as "0.5".
// The buffer is ample for a float in this form.
std::string Shortest(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
// A clip the animation does not have reads as 0, the same as one that has just begun.
double NormalizedTime(engine::Animation& anim, const std::string& clip) {
    const engine::AnimationState* state = anim.GetState(clip);
    return state ? state->normalizedTime() : 0.0;
}
} // namespace

// An offset of (-1, 2) reads "H -1 : V 2".
std::string Gun::OffsetText(engine::Vec2 offset) {
    return "H " + Shortest(offset.x) + " : V " + Shortest(offset.y);
}

// Offset and spread are thousandths of the forward vector's length: forward (0, 0, 1) with offset
// (2, -1) and no spread gives (0.002, -0.001, 1), which is 2 units aside at a distance of 1000.
// The result is not normalised.
Vec3 Gun::AimDirection(const Vec3& forward, engine::Vec2 offset, const Vec3& spread) {
    return forward + Vec3(offset.x + spread.x, offset.y + spread.y, spread.z) * 0.001f;
}

engine::Animation* Gun::Anim() const {
    return gameObject().GetComponent<engine::Animation>();
}

// Stays silent for an empty clip name, and also before Start has found the audio source.
void Gun::PlaySound(const std::string& clip) {
    if (!clip.empty() && audiosource) audiosource->PlayOneShot(clip);
}

void Gun::Awake() {
    // The rest pose has to be read before the rifle is lowered below, or the sway would settle
    // around the lowered place.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    // Tells SetActive that positionTemp now holds a real pose.
    m_loaded = true;
    // The rifle starts below its rest pose; the sway raises it into view.
    transform().SetLocalPosition(positionTemp - Vec3(0, 1, 0));
}

void Gun::Start() {
    // Searched from the root of the object tree, since the view controller may sit above the rifle
    // or on another branch.
    FPSmotor = transform().root().gameObject().GetComponentInChildren<FPSController>();
    Zooming = false;
    audiosource = gameObject().GetComponent<engine::AudioSource>();
    // Whatever the camera shows now becomes the unzoomed field of view that every zoom-out returns
    // to.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most, whatever the scene data says.
    if (AmmoIn > 1) AmmoIn = 1;
}

void Gun::Shoot() {
    if (!Active) return;
    double now = engine::Time::time();
    // Both limits must pass: the time since the last shot, and a rifle that is not cooling down,
    // working the bolt or reloading. The time test is strict, so a shot exactly FireRate seconds
    // after the last one is refused.
    if (!(now > timefire + double(FireRate)) || gunState != kReady) return;

    if (AmmoIn > 0) {
        if (FPSmotor) FPSmotor->stunY = KickPower;
        PlaySound(SoundGunFire);

        engine::Engine& engine = engine::Engine::Current();
        engine::Camera* camera = NormalCamera.Get();
        for (int i = 0; i < BulletNum; ++i) {
            // Without a template or camera no bullet appears, but the shot still counts: sound,
            // recoil and the ammunition steps below go on.
            if (!Bullets || !camera) continue;
            // The screen centre at depth 0 is the camera's own position.
            Vec3 centre(float(engine::Screen::width() / 2), float(engine::Screen::height() / 2), 0);
            // Bullets start at the camera, not at the muzzle, so with no offset or spread they
            // leave along the line of sight.
            Vec3 spawn = camera->ScreenToWorldPoint(centre);
            engine::Transform& view = camera->transform();
            engine::GameObject* bullet = engine.Instantiate(*Bullets, spawn, view.rotation());
            if (!bullet) continue;
            Vec3 spread(float(engine::Random::Range(-Spread, Spread)),
                        float(engine::Random::Range(-Spread, Spread)),
                        float(engine::Random::Range(-Spread, Spread)));
            // Replaces the rotation the copy was made with, which has neither the aim offset nor
            // the spread in it.
            bullet->transform().SetForward(AimDirection(view.forward(), Offset, spread));
            engine.Destroy(bullet, LifeTimeBullet);
            if (MuzzleFX && MuzzlePoint) {
                engine::Transform& muzzle = MuzzlePoint->transform();
                engine::GameObject* flash =
                    engine.Instantiate(*MuzzleFX, muzzle.position(), muzzle.rotation(), &muzzle);
                if (flash) engine.Destroy(flash, 3.0f);
            }
        }

        // Lets the next bolt cycle throw one casing again.
        boltout = false;
        if (engine::Animation* anim = Anim()) {
            anim->Stop();
            anim->Play(ShootPose);
        }
        // Two clocks start with the shot: timefire for the fire rate checked above, and
        // cooldowntime for the wait in Update.
        timefire = now;
        cooldowntime = now;

        // A bolt rifle only empties its chamber here. After the cooldown the ready state finds
        // AmmoIn at 0 and feeds a round from the magazine: Clip 5 and AmmoIn 1 become 5 and 0 now,
        // then 4 and 1 once the bolt is done.
        if (!SemiAuto) {
            gunState = kCooldown;
            AmmoIn -= 1;
        } else {
            ThrowCasing();
            if (Clip < 1) {
                gunState = kReloadStart;
            } else {
                // The next round is chambered at once and the state stays ready, so with rounds
                // left in the magazine only FireRate holds back the next shot.
                Clip -= 1;
                AmmoIn = 1;
            }
        }
    }
    // Firing the chambered round with an empty magazine goes straight to the reload.
    if (Clip < 1) gunState = kReloadStart;
}

void Gun::Reload() {
    if (gunState != kReady) return;
    // The rounds left in the old magazine and the chamber are lost.
    Clip = 0;
    // An empty chamber also makes the ready state work the bolt once the new magazine is in.
    AmmoIn = 0;
    gunState = kReloadStart;
}

void Gun::Zoom() {
    Zooming = !Zooming;
}

// Steps through the list and then leaves the zoom: with three entries, IndexZoom goes 0, 1, 2, and
// the next call returns it to 0 with Zooming off.
void Gun::ZoomToggle() {
    Zooming = true;
    // The size is cast before 1 is taken away, because an unsigned size of 0 would wrap to a huge
    // number. An empty list gives -1 here and so ends the zoom.
    if (IndexZoom < int(ZoomFOVLists.size()) - 1) {
        IndexZoom += 1;
    } else {
        IndexZoom = 0;
        Zooming = false;
    }
}

// Unlike ZoomToggle this stops at both ends of the list and leaves Zooming alone. Any value below
// 1, 0 included, steps down.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    if (plus >= 1) {
        if (IndexZoom < int(ZoomFOVLists.size()) - 1) IndexZoom += 1;
    } else {
        if (IndexZoom > 0) IndexZoom -= 1;
    }
}

// Adds up without a limit. SetActive does not reset it, so the offset outlasts a change of rifle.
void Gun::OffsetAdjust(engine::Vec2 adj) {
    Offset += adj;
}

// Selects the rifle or puts it away, always unzoomed and lowered. Ammunition and gunState are
// kept, so a rifle put away in the middle of a reload goes on from that state when it is selected
// again.
void Gun::SetActive(bool active) {
    Active = active;
    gameObject().SetActive(active); // wakes the rifle the first time, which takes its rest pose
    IndexZoom = 0;
    Zooming = false;
    // A rifle that has never been loaded has no rest pose yet; loading lowers it by itself.
    if (m_loaded) transform().SetLocalPosition(positionTemp - Vec3(0, 1, 0));
    // Set at once rather than eased, because Update does nothing for the zoom of an unselected
    // rifle. A rifle sharing this camera that starts later would also take a narrowed view as its
    // unzoomed one.
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::ThrowCasing() {
    if (!Shell || !ShellSpawn) return;
    engine::Engine& engine = engine::Engine::Current();
    engine::Transform& spawn = ShellSpawn->transform();
    engine::GameObject* casing = engine.Instantiate(*Shell, spawn.position(), spawn.rotation());
    if (!casing) return;
    // A casing without a rigid body is still made and removed, but gets no push.
    if (auto* body = casing->GetComponent<engine::Rigidbody>()) {
        body->AddForce(spawn.right() * 2.0f);
        engine::Quat spin =
            math::Euler(engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
                        engine::Random::Range(0.0f, 360.0f));
        // A random turn per casing, so that they do not all tumble alike.
        body->AddTorque(math::EulerAngles(spin) * 10.0f);
    }
    engine.Destroy(casing, 5.0f);
}

void Gun::ZoomOutOnHud() {
    CanvasControls* hud = CanvasControls::m_instance.Get();
    // Without a HUD nothing more is needed: the caller has already cleared Zooming, and Update
    // eases the view back from that alone.
    if (!hud) return;
    // 30 is the unzoomed slider value; the HUD's handler then ends the zoom.
    if (engine::Slider* slider = hud->ActiveZoomSlider()) slider->SetValue(30.0f);
    hud->OnValueChangeinSlider();
}

void Gun::Update() {
    bool cameraOn = NormalCamera && NormalCamera->enabled();
    // The argument of HideGun means visible, so the gun-view camera is on while the rifle is not
    // zoomed.
    if (HideGunWhileZooming && FPSmotor && cameraOn) FPSmotor->HideGun(!Zooming);

    engine::Animation* anim = Anim();
    // A rifle without an Animation stops here too, and then gets no firing cycle, look multipliers
    // or zoom easing.
    if (!anim || !Active) return;

    double now = engine::Time::time();
    // A state set in one case is acted on in the next frame, as the switch runs once per Update.
    switch (gunState) {
    case kReady:
        if (AmmoIn < 1) {
            if (Clip < 1) {
                gunState = kReloadStart;
            } else {
                // The chamber is empty: work the bolt to feed the next round.
                anim->clip = BoltPose;
                anim->CrossFade(BoltPose, 0.5f);
                gunState = kBoltCycling;
                // In the scope view the model's movement is not what the player watches, so the
                // bolt shows as a 20 degree roll of the camera and a small kick.
                if (FPSmotor && Zooming) {
                    FPSmotor->localCameraRotationOffset = Vec3(0, 0, 20);
                    FPSmotor->stunY = 0.2f;
                }
                PlaySound(SoundBoltStart);
                // The round leaves the magazine as the bolt starts but counts as chambered only
                // near the end of the cycle. Until then gunState keeps Shoot and Reload out.
                Clip -= 1;
            }
        }
        break;
    case kCooldown:
        // Back in the ready state the empty chamber starts the bolt.
        if (now >= cooldowntime + double(CooldownTime)) gunState = kReady;
        break;
    case kBoltCycling: {
        anim->Play();
        double t = NormalizedTime(*anim, BoltPose);
        // The clip stays past BoltTime for many frames, and boltout limits the cycle to one
        // casing. Only Shoot clears it, so a manual reload after a cycle that threw a casing does
        // not throw another.
        if (t > BoltTime && Shell && ShellSpawn && !boltout) {
            ThrowCasing();
            boltout = true;
            if (FPSmotor && Zooming) {
                FPSmotor->localCameraRotationOffset = Vec3(0, 0, -5);
                FPSmotor->stunY = 0.1f;
            }
        }
        if (t > 0.9) {
            AmmoIn = 1;
            gunState = kReady;
            anim->CrossFade(IdlePose);
            PlaySound(SoundBoltEnd);
        }
        break;
    }
    case kReloadStart:
        // With an empty reserve the rifle swaps between ready and this state, without sound or
        // animation. Rounds added to AmmoPack later are therefore loaded without any input.
        if (!anim->GetState(ReloadPose) || (AmmoPack < 1 && !InfinityAmmo)) {
            gunState = kReady; // nothing to load: the rifle stays empty
            break;
        }
        anim->clip = ReloadPose;
        anim->CrossFade(ReloadPose, 0.5f);
        Zooming = false;
        gunState = kReloading;
        ZoomOutOnHud();
        PlaySound(SoundReloadStart);
        break;
    case kReloading:
        if (!anim->GetState(ReloadPose)) {
            gunState = kReady;
            break;
        }
        // The progress read below is that of the reload clip, so it is faded in again if another
        // clip has been set meanwhile.
        if (anim->clip != ReloadPose) {
            anim->clip = ReloadPose;
            anim->CrossFade(ReloadPose, 0.5f);
        }
        // The rounds count as loaded at 80 % of the clip. With ClipSize 5 and 12 in reserve,
        // successive reloads leave 7, then 2, and the third loads the last 2 and leaves 0. A
        // reserve equal to ClipSize still fills the magazine.
        if (NormalizedTime(*anim, ReloadPose) > 0.8) {
            gunState = kReady;
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else if (ClipSize <= AmmoPack) {
                AmmoPack -= ClipSize;
                Clip = ClipSize;
            } else {
                Clip = AmmoPack;
                AmmoPack = 0;
            }
            if (Clip > 0) {
                anim->CrossFade(IdlePose);
                PlaySound(SoundReloadEnd);
            }
            // The next frame's ready state works the bolt to chamber a round.
        }
        break;
    default:
        break;
    }

    if (FPSmotor) {
        // MouseSensitiveZoom is worked out further down, so the value used here is from the
        // previous frame. With the scaling option on it is not used at all: at a field of view of
        // 10 against 30 unzoomed, the factor is about 0.33, and it returns to 1 as the view
        // widens.
        float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        // Zoom-scaled aim: the look speed follows the live field of view, so that a drag moves
        // the scene under the reticle by the same distance on screen at every zoom.
        if (NormalCamera && GameOptions::On(Option::ZoomScaledSensitivity))
            mult = MouseSensitive * FPSController::ZoomLookScale(NormalCamera->fieldOfView, fovTemp);
        FPSmotor->sensitivityXMult = mult;
        FPSmotor->sensitivityYMult = mult;
        FPSmotor->Noise = Zooming;
    }

    if (engine::Camera* camera = NormalCamera.Get()) {
        // A reference, so the easing below writes straight to the camera.
        float& fov = camera->fieldOfView;
        if (!Zooming) {
            fov += (fovTemp - fov) / 10.0f;
        } else if (!ZoomFOVLists.empty()) {
            // An index outside the list leaves the field of view and the multiplier as they are.
            if (IndexZoom >= 0 && IndexZoom < int(ZoomFOVLists.size())) {
                // Each frame covers a tenth of the remaining gap: from 30 towards 10 the view goes
                // 28, 26.2, 24.58. The multiplier uses the target instead, so it changes at once
                // while the picture still eases.
                float target = ZoomFOVLists[size_t(IndexZoom)];
                // Zoomed sensitivity follows the field of view, 0.016 per degree for a multiplier of 1.
                MouseSensitiveZoom = MouseSensitive * 0.16f / 10.0f * target;
                fov += (target - fov) / 10.0f;
            }
        }
    }

    // Slow motion lowers the rifle's sounds, but never below half pitch.
    if (audiosource) audiosource->SetPitch(std::max(engine::Time::timeScale(), 0.5f));
}

void Gun::FixedUpdate() {
    if (!FPSmotor || !Active) return;
    float dt = engine::Time::deltaTime();
    float t = float(engine::Time::time());

    float s = 0;
    // Half the body's speed, so the steps below fall at speeds of 2 and 4.
    if (CharacterMotor* body = FPSmotor->motor.Get(); body && body->controller)
        s = math::Clamp(math::Magnitude(body->controller->velocity()) * 0.5f, 0.0f, 10.0f);
    // At a frequency of 0 the sine is 0 and the cosine 1, so a standing player's rifle holds still
    // 0.015 above its rest position.
    float frequency = 0, amplitude = 0.05f;
    if (s > 2.0f) {
        frequency = 1.4f;
        amplitude = 0.2f;
    } else if (s >= 1.0f) {
        frequency = 1.0f;
        amplitude = 0.1f;
    }

    // The vertical part runs at twice the rate of the sideways one, two bobs to each swing. At a
    // speed of 3 the rifle moves up to 0.02 sideways and 0.03 up and down.
    Vec3 target = positionTemp + Vec3(amplitude * std::sin(frequency * t * 5.0f) * 0.2f,
                                      amplitude * std::cos(frequency * t * 10.0f) * 0.3f, 0);
    // This same easing lifts the rifle into view after Awake or SetActive has lowered it by 1.
    transform().SetLocalPosition(math::Lerp(transform().localPosition(), target, dt * 4.0f));

    // The rifle trails every turn of the view and leans into sideways movement.
    Vec3 e = math::EulerAngles(rotationTemp);
    // Full sideways input of 1 rolls the rifle by 7 degrees. When the view and the body are at
    // rest the added angles are 0, and the rifle eases back to its stored rotation.
    engine::Quat rest = math::Euler(e.x + FPSmotor->rotationDif.x, e.y + FPSmotor->rotationDif.y,
                                    e.z + FPSmotor->direction.x * 7.0f);
    transform().SetLocalRotation(math::Slerp(transform().localRotation(), rest, dt * 3.0f));
}

void Gun::LateUpdate() {
    if (!Active || !NormalCamera || !NormalCamera->enabled()) return;
    // A rifle without a zoomed crosshair picture shows no offset read-out.
    if (!Zooming || CrosshairZoom.empty()) return;
    // The read-out belongs to the scope view: a panel over the HUD (statement, pause, results)
    // covers it like every other part of the HUD.
    if (const CanvasControls* hud = CanvasControls::m_instance.Get();
        hud && hud->TopPanel() != CanvasControls::kHudPanel)
        return;
    const engine::UiRect rect = OffsetTextRect(float(engine::Screen::width()), float(engine::Screen::height()));
    const auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
    // Without a UI system the text keeps its plain size.
    const float textScale = ui ? ui->textScale() : 1.0f;
    engine::Overlay::Label(rect, OffsetText(Offset), 24.0f * textScale, engine::Color{0, 0, 0, 1});
}

// On a 1920 by 1080 screen at text scale 1 the margin is 48.6, which puts the corner at 1008.6,
// 461.4 with a size of 200 by 30. Below a height of about 533 the minimum margin of 24 applies.
engine::UiRect Gun::OffsetTextRect(float screenWidth, float screenHeight) const {
    const auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
    const float textScale = ui ? ui->textScale() : 1.0f;
    // Beside the reticle, never on it: below and right of the aim point, clear of the crosshair's
    // lines by a margin that grows with the screen (the scope picture is drawn to the screen's
    // height). The overlay counts from the bottom of the screen.
    const float margin = std::max(24.0f, screenHeight * 0.045f);
    const float width = 200.0f * textScale, height = 30.0f * textScale;
    return engine::UiRect{screenWidth * 0.5f + margin, screenHeight * 0.5f - margin - height, width, height};
}

} // namespace game
