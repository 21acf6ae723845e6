#pragma once
#include "engine/core/Component.h"
#include <cstdint>
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {
class Camera;
class Light;
} // namespace engine

namespace game {

class KR_ActionPreset;

/// The bullet-time camera. While its object is active every bullet picks one of its presets; the
/// presets call it to take over the view (the HUD hides, every other camera and listener switches
/// off and their states are saved), slow time, follow or frame the bullet and hand everything back.
///
/// Each frame it eases the time scale halfway toward its target and sets the physics step to the
/// normal step times the scale, so physics keeps its steps per real second in slow motion. A time
/// scale held at 0 by the pause panel or a result panel is left alone until they release it.
/// Durations are real seconds; the object must carry a Camera (and usually an AudioListener).
///
/// The player may cut bullet time short: a tap anywhere that no control takes, the controller's A or
/// B (or SkipBulletTime, for other inputs) hands the view back and restores normal speed at once. The rules keep their
/// timing because every rule waits on game time (the delayed outcome step, the countdown, the
/// rifle's bolt, people's waits): skipping changes how fast game time passes, never how much of it
/// passes between the shot and what follows. So the complete panel still opens 3 game seconds after
/// the last kill, and the countdown shows the same ticks; only the real seconds the player waits
/// through are fewer. The bullet in flight flies on at normal speed and still strikes; its later
/// flight events no longer call the camera.
///
/// A replay (KillReplay) runs the presets again over a recorded shot with the game's time stopped:
/// between BeginReplay and EndReplay the camera's slow motion sets ReplayTimeScale instead of the
/// game's time scale, and the replay steps the camera itself (StepMotion).
class KR_ActionCamera : public engine::Component {
    ENGINE_COMPONENT(KR_ActionCamera)
public:
    std::vector<engine::Handle<KR_ActionPreset>> ActionPresets; ///< presets to choose from
    float FOVTarget = 0;                                        ///< degrees the camera eases toward
    engine::Handle<engine::GameObject> ObjectLookAt;            ///< while set, the look-at point follows it
    float TimeDuration = 2.0f;     ///< real s the take-over lasts after the last ActionBullet
    float SlowTimeDuration = 2.0f; ///< real s a slow-motion target holds before it returns to 1
    int PresetIndex = 0;           ///< fixed preset when RandomIndex is false
    bool RandomIndex = true;       ///< pick a random preset per bullet
    bool InAction = false;         ///< the take-over is running
    bool Detected = false;         ///< a preset reported that the bullet will reach a hit zone
    bool HitTarget = false;        ///< the bullet hit a hit zone
    bool Follow = false;           ///< the camera trails the look-at point
    float Length = 15.0f;          ///< units: base distance from the look-at point
    float LengthMult = 0;          ///< multiplier of Length; 1 after every clear
    float lengthCast = 0;          ///< units: current distance, or the distance to an obstacle
    float Damping = 10.0f;         ///< position interpolation factor per physics step (clamped to 1)
    int IgnoreCameraLayer = 11;    ///< layer that never blocks the camera
    float ColliderOffset = 1.0f;   ///< units added to the obstacle ray
    engine::Handle<engine::Light> SpotLight; ///< lit exactly while the own camera is enabled
    engine::Vec3 CameraOffset{0, 0, 0};      ///< world offset added to the trailing position
    engine::Vec3 LookAtOffset{0, 0, 0};      ///< offset added to the look-at point
    bool CollisionEnabled = true;            ///< obstacle handling allowed
    bool HaveAnotherTimeSytem = false;       ///< another component owns the time scale outside slow motion

    // --- runtime ---
    static float initialFixedTimeStep;                ///< s: physics step at normal speed, taken at start
    double timeTemp = 0;                              ///< real s of the last ActionBullet
    double slowtimeTemp = 0;                          ///< real s the current slow motion began
    std::vector<bool> cameraEnabledTemp;              ///< saved enabled flags of all cameras
    std::vector<bool> audiolistenerEnabledTemp;       ///< saved enabled flags of their listeners
    float timeScaleTarget = 1.0f;                     ///< time scale the game eases toward
    bool cameraTemp = false;                          ///< the other cameras are off and their states saved
    engine::Handle<engine::Camera> MainCamera;        ///< the own camera, taken at start
    bool timeSetByKRK = false;                        ///< a slow-motion target set here is in force
    float fovTemp = 60.0f;                            ///< degrees: the own camera's resting field of view
    std::vector<engine::Handle<engine::Camera>> cams; ///< all cameras found at take-over
    engine::Vec3 cameraPosition{0};                   ///< camera position target
    engine::Vec3 lookAtPosition{0};                   ///< point the camera looks at
    bool onWallCollision = false;                     ///< an obstacle shortens the distance this step

    /// A preset for a new bullet: none for an empty list, else a random one, or entry PresetIndex
    /// when RandomIndex is false and the index is in range.
    engine::Handle<KR_ActionPreset> GetPresets();
    /// Starts or extends the take-over for `actionduration` real seconds.
    void ActionBullet(float actionduration);
    void setTarget();
    void CameraActive();
    void CameraRestore();
    void ClearTarget();
    void ResetFOV();
    void SetFOV(float target, bool blend);
    void SetPosition(engine::Vec3 position, bool blend);
    void SetPositionDistance(engine::Vec3 position, bool blend);
    /// Jumps to the bullet and looks the way it flies, so that a later SetPositionDistance stands
    /// on the shooter's side of the target rather than wherever the camera last happened to look.
    void LineUpWith(const engine::Transform& bullet);
    /// The offset SetPositionDistance adds: beside and a little above the line of fire, so the
    /// bullet is seen arriving and the camera never sits in its path or inside the target.
    void StandBesideTheShot(const engine::Transform& bullet);
    void Slowmotion(float timescale, float slowduration);
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);

    /// The pause or a result panel holds the time scale at 0.
    static bool TimeHeldByPanels();

    /// Bullet time is in force: the view is taken over, or a slow motion of this camera holds.
    bool InBulletTime() const;
    /// Ends bullet time now: the view, the HUD, normal speed and the normal physics step come back,
    /// and the shot in flight stops calling its preset. During a replay it ends the replay instead.
    /// Does nothing outside bullet time or while the pause holds the game.
    void SkipBulletTime();
    /// A finger went down this frame on no control (the desktop mouse is a finger too), or the
    /// controller's A or B was pressed.
    static bool TappedThisFrame();

    /// The camera films a replay: its own camera on, every other one off and saved, slow motion
    /// on the replay's clock.
    void BeginReplay();
    /// The replay is over: the view is given back as it was saved.
    void EndReplay();
    bool Replaying() const { return m_replaying; }
    /// The replay clock's speed, eased like the game's time scale.
    float ReplayTimeScale() const { return m_replayScale; }
    /// One physics step of camera motion and obstacle handling; `scale` is the time scale of the step.
    void StepMotion(float scale);

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    /// While following an object, turns once more to where it is drawn this frame.
    void LateUpdate() override;
    /// Switched off in the middle of a take-over (the level controller does so one second of game
    /// time after a training kill): gives the view, the HUD and normal speed back at once.
    void OnDisable() override;

private:
    bool m_timeTaken = false; ///< Start has read the normal physics step length
    bool m_replaying = false; ///< between BeginReplay and EndReplay
    /// The frame the replay began: the press that started it (A on the panel's button) must not
    /// also end it.
    int64_t m_replayFrame = -1;
    float m_replayScale = 1.0f;
    void ShowHud(bool show);
    /// The camera where it may stand: on this side of anything between it and the point it watches,
    /// outside the people, and above the ground under it.
    void KeepClear();
    static constexpr float kClearance = 0.4f;      ///< m kept from a surface in front of the camera
    static constexpr float kGroundClearance = 0.6f; ///< m kept above the ground
    static constexpr float kLookDown = 3.0f;        ///< m above the camera its people check starts
    std::vector<engine::RaycastHit> m_hits, m_backHits;
    void SetScaleNow(float scale);
};

} // namespace game
