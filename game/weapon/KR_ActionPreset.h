#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class KR_ActionCamera;
class KR_Bullet;
class KR_BulletHiter;

/// Base of the bullet-time camera presets. A bullet calls its preset at each flight event; the
/// preset drives the action camera. Every call does nothing while no action camera is found.
///
/// Subclasses run their own part first and then this base part: FirstDetected and TargetDetected
/// set the camera's Detected, TargetHited its HitTarget, and OnBulletDestroy ends a take-over that
/// did not hit a zone.
class KR_ActionPreset : public engine::Component {
    ENGINE_COMPONENT(KR_ActionPreset)
public:
    engine::Handle<KR_ActionCamera> ActionCam; ///< the camera driven; found at start
    float ZoomMulti = 1.0f;                    ///< scale of the preset's camera offsets

    /// Finds the first active action camera of the scene.
    void Initialize();

    virtual void Shoot(engine::GameObject& bullet);
    virtual void FirstDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point);
    virtual void TargetDetected(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point);
    virtual void TargetHited(KR_Bullet& bullet, KR_BulletHiter& target, const engine::Vec3& point);
    void OnBulletDestroy();
    /// The preset takes the view over for bullet time (a replay is filmed only by such presets).
    virtual bool TakesOverTheView() const { return true; }

protected:
    void Start() override;
};

} // namespace game
