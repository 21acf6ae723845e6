#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioSource;
class Camera;
} // namespace engine

namespace game {

class FPSController;

/// One rifle model under the player. It fires bullet copies out of the centre of the view, counts
/// the chambered round and the magazine, cycles its bolt between shots, reloads, eases the player
/// camera's field of view toward an entry of its zoom list, kicks the view on every shot and sways
/// with the body's movement and every turn of the view.
///
/// Firing states (gunState): 0 ready, 1 cooldown after a shot, 2 bolt cycling, 3 reload start,
/// 4 reloading. Shots are accepted only in state 0, strictly more than FireRate after the last one.
/// The object carries an Animation player with the clips IdlePose, ShootPose, ReloadPose and
/// BoltPose; without one the firing state does not advance.
///
/// Times are seconds of the scaled game clock, angles degrees.
class Gun : public engine::Component {
    ENGINE_COMPONENT(Gun)
public:
    /// Most bullets one shot may fire: each one predicts its whole path when it is made.
    static constexpr int kMaxBulletNum = 32;
    bool Active = true; ///< the selected rifle; while false it neither fires nor updates
    engine::Handle<engine::GameObject> Bullets;     ///< bullet template, one copy per round
    float LifeTimeBullet = 5.0f;                    ///< s: each bullet copy is removed after this long
    engine::Handle<engine::GameObject> Shell;       ///< spent-casing template thrown out by the bolt
    engine::Handle<engine::GameObject> ShellSpawn;  ///< where casings appear; its right axis ejects
    engine::Handle<engine::GameObject> MuzzlePoint; ///< where the muzzle effect appears (and stays attached)
    engine::Handle<engine::GameObject> MuzzleFX;    ///< muzzle-effect template
    engine::Handle<engine::Camera> NormalCamera;    ///< the player camera (zoomed, bullets leave its centre)
    float FireRate = 0.2f;           ///< s: a shot needs strictly more than this since the last
    float KickPower = 10.0f;         ///< degrees of recoil written to the view per shot
    std::vector<float> ZoomFOVLists; ///< degrees: [0] live zoom value, [s + 1] minimum of scope s
    int IndexZoom = 0;               ///< entry of ZoomFOVLists used while zooming
    engine::Vec2 Offset{0, 0};       ///< aim offset added to every bullet, thousandths
    float CooldownTime = 0.8f;       ///< s after a shot before the bolt cycle may start
    float BoltTime = 0.35f;          ///< normalised bolt-clip time (0-1) at which the casing flies
    std::string CrosshairImg;        ///< picture; only its pixel size places the offset text
    std::string CrosshairZoom;       ///< picture; while set the offset text shows when zoomed
    bool HideGunWhileZooming = true; ///< switch the gun-view camera off while zoomed
    std::string SoundGunFire;        ///< clip played once per accepted shot
    std::string SoundBoltEnd;        ///< clip played when the bolt cycle ends
    std::string SoundBoltStart;      ///< clip played when the bolt cycle starts
    std::string SoundReloadStart;    ///< clip played when a reload starts
    std::string SoundReloadEnd;      ///< clip played when a reload ends with rounds loaded
    float MouseSensitive = 1.0f;     ///< look-sensitivity multiplier while not zoomed
    bool Zooming = false;            ///< the scope view is on
    bool SemiAuto = false;           ///< chamber the next round at once (no cooldown, no bolt)
    bool InfinityAmmo = true;        ///< reloads take nothing from the reserve
    int BulletNum = 1;               ///< bullets per shot, 0-kMaxBulletNum (each predicts its path)
    int Spread = 0;                  ///< random spread per axis, thousandths
    int Clip = 30;                   ///< rounds in the magazine (not counting the chamber)
    int ClipSize = 30;               ///< magazine contents after a reload
    int AmmoIn = 1;                  ///< rounds in the chamber, 0 or 1
    int AmmoPack = 90;               ///< reserve rounds (used only without InfinityAmmo)
    float MouseSensitiveZoom = 0.5f; ///< look-sensitivity multiplier while zoomed (recomputed)

    // --- runtime ---
    bool boltout = false;                            ///< the casing of this bolt cycle has been thrown out
    double timefire = 0;                             ///< game-clock time of the last accepted shot
    /// The firing states of gunState (stored and read as plain integers).
    enum State : int { kReady = 0, kCooldown = 1, kBoltCycling = 2, kReloadStart = 3, kReloading = 4 };
    int gunState = kReady;                           ///< firing state 0-4 (see above)
    engine::Handle<engine::AudioSource> audiosource; ///< the rifle's own audio source, if any
    float fovTemp = 0;                     ///< degrees: the field of view to return to when not zooming
    double cooldowntime = 0;               ///< start of the current cooldown (the last shot)
    engine::Quat rotationTemp{1, 0, 0, 0}; ///< rest local rotation, taken when loaded
    engine::Vec3 positionTemp{0};          ///< rest local position, taken when loaded
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    engine::Handle<FPSController> FPSmotor; ///< the view controller on the player

    /// Fires when active, ready (state 0) and strictly more than FireRate after the last shot.
    void Shoot();
    /// In state 0 only: drops the magazine and the chambered round and starts a reload.
    void Reload();
    /// Inverts Zooming.
    void Zoom();
    /// Steps IndexZoom up through the zoom list, then back to 0 with the scope off.
    void ZoomToggle();
    /// While active: plus >= 1 one entry up (not past the last), plus <= 0 one down (not below 0).
    void ZoomDelta(int plus);
    /// Adds to the aim offset.
    void OffsetAdjust(engine::Vec2 adj);
    /// Selects or deselects the rifle: shows or hides its object, resets the zoom, drops the model
    /// one unit below its rest position (it rises back) and restores the camera's field of view.
    /// The firing state and the rounds are kept.
    void SetActive(bool active);

    /// The line a round leaves along from a view facing `forward`: the aim offset and the round's
    /// spread (thousandths) are added on the world axes. Not of unit length.
    static engine::Vec3 AimDirection(const engine::Vec3& forward, engine::Vec2 offset,
                                     const engine::Vec3& spread = engine::Vec3(0));

    /// The overlay text for the aim offset: "H 2 : V -1".
    static std::string OffsetText(engine::Vec2 offset);
    /// Where the aim offset's text is drawn on a screen of this size (pixels, origin bottom-left):
    /// beside the reticle, below and right of the aim point, so it never covers what is aimed at.
    engine::UiRect OffsetTextRect(float screenWidth, float screenHeight) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool m_loaded = false; ///< Awake has taken the rest pose
    engine::Animation* Anim() const;
    void PlaySound(const std::string& clip);
    void ThrowCasing();
    void ZoomOutOnHud();
};

} // namespace game
