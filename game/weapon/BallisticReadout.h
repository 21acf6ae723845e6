#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class Gun;
class KR_Bullet;

/// The ballistic readout through the scope, shown while the player's option is on and the rifle in
/// use is zoomed: the range to what the crosshair rests on, the wind (an arrow turned to the view
/// and its strength), and the hold-over marks of the loaded rifle.
///
/// The range is a ray from the view centre in the world the bullets fly in, with the bullet's own
/// filter (its hit layers, its ignored tags), up to the rifle's reach: how far a round flies in its
/// life. The hold-over comes from a prediction run of the rifle's round (KR_Bullet::PredictStep:
/// its muzzle speed, gravity when its body has it, the scene's wind, the rifle's aim offset) flown
/// from where the rifle fires. The hold mark sits where that round meets the world, found by casting
/// the bullet's hit ray over the predicted path; when the path meets nothing but the crosshair rests
/// on something, it sits where the round passes at that range. So with the crosshair on a target the
/// mark shows the drop and drift at the target's range, and a player who then puts the mark on the
/// target hits it: the mark stays on what the round will strike rather than jumping to the hold of
/// whatever lies behind the target once the crosshair is lifted off it. Two ticks on the reticle
/// lines show the drop and the drift apart when the mark is off both lines.
///
/// The path is kept in the view's own frame and flown again only when the rifle, its round, the
/// wind, the aim offset or the view's direction (by more than RecomputeDegrees) has changed; every
/// frame then costs the range ray and the casts along the kept path.
class BallisticReadout : public engine::Component {
    ENGINE_COMPONENT(BallisticReadout)
public:
    engine::Handle<engine::GameObject> m_Player;     ///< the player: its weapon holder has the rifles
    engine::Handle<engine::GameObject> Panel;        ///< the range and wind boxes
    engine::Handle<engine::Text> RangeText;          ///< "148 m", or "---" when nothing is in reach
    engine::Handle<engine::Text> WindText;           ///< "1.5 m/s²"
    engine::Handle<engine::RectTransform> WindArrow; ///< points up for a wind blowing away from the view
    engine::Handle<engine::RectTransform> HoldMark;  ///< where the round meets the world
    engine::Handle<engine::RectTransform> DropMark;  ///< on the vertical line, at the drop
    engine::Handle<engine::RectTransform> DriftMark; ///< on the horizontal line, at the drift
    float RecomputeDegrees = 0.25f; ///< the view turns this far before the path is flown again
    float TickMinPixels = 4.0f;     ///< a part of the hold this small gets no tick

    // --- runtime (read by the scenario runner and the tests) ---
    bool shown = false;            ///< the readout is up this frame
    float range = -1;              ///< units to what the crosshair rests on; -1 when nothing in reach
    float reach = 0;               ///< units the loaded round flies in its life
    engine::Vec3 wind{0};          ///< the wind shown, units/s²
    bool holdFound = false;        ///< the hold mark is placed
    bool holdOnWorld = false;      ///< the predicted path meets the world (else: at the range)
    engine::Vec3 impactPoint{0};   ///< where the mark's round lands, world
    float impactDistance = 0;      ///< units from the rifle to impactPoint
    engine::Vec2 markScreen{0, 0}; ///< the hold mark's centre, screen pixels
    engine::Vec2 holdPixels{0, 0}; ///< the mark's offset from the view centre, pixels (x right, y up)
    int predictionRuns = 0;        ///< paths flown since the start

    /// Measures and places everything now (what each frame does after the view has moved).
    void Refresh();

    /// The range label: whole units and " m", or "---" for a negative range.
    static std::string RangeLabel(float range);
    /// The wind label: its strength to one decimal and " m/s²".
    static std::string WindLabel(const engine::Vec3& wind);
    /// The arrow's turn on screen (degrees, counter-clockwise from up) for a wind seen from a view
    /// with `viewRotation`: up when it blows away from the view, right when it blows to the right.
    /// False when it has no part across the ground worth showing.
    static bool WindArrowAngle(const engine::Vec3& wind, const engine::Quat& viewRotation, float& degrees);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    /// What the kept path was flown with.
    struct PathKey {
        float speed = 0;
        engine::Vec3 gravity{0}, wind{0};
        engine::Vec2 offset{0};
        float reach = 0;
        engine::Quat view{1, 0, 0, 0};
    };
    PathKey m_key;
    bool m_haveKey = false;
    /// The predicted path in the view's frame (x right, y up, z along the view), from the rifle's
    /// firing point, a point every few prediction steps.
    std::vector<engine::Vec3> m_path;
    std::vector<engine::RaycastHit> m_hits;
    uint32_t m_revision = ~0u;
    bool m_optionOn = false;

    Gun* CurrentGun() const;
    void Show(bool on);
    void FlyPath(const PathKey& key);
    bool Cast(const engine::Vec3& from, const engine::Vec3& to, const KR_Bullet& round,
              engine::RaycastHit& out);
    void Place(engine::Camera& camera);
};

} // namespace game
