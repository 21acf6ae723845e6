#pragma once
#include "engine/core/Component.h"
#include "game/weapon/ShotTrack.h"

#include <string>

namespace game {

/// What a kill shot did, measured from the bullet's own recorded flight (KillReplay's track).
struct ShotFigures {
    float range = 0;       ///< m from the muzzle to the point of impact
    float flightTime = 0;  ///< s from the shot to the impact
    float drop = 0;        ///< m below the line of sight at the impact (negative: above it)
    float drift = 0;       ///< m to the right of the line of sight at the impact (negative: left)
    float impactSpeed = 0; ///< m/s of the bullet when it struck
    std::string zone;      ///< "Head", "Body" or "Car"
};

/// The shot card: after a kill shot it reads the last kill the replay kept and holds its figures.
///
/// The line of sight is the bullet's direction as it left the muzzle (the view centre plus the
/// spread). Drop and drift are the impact point's offsets from that line, across it: drop along the
/// line's own "down" in the vertical plane through it, drift along its "right" across the ground.
class ShotCard : public engine::Component {
    ENGINE_COMPONENT(ShotCard)
public:
    // --- runtime (read by the scenario runner and the tests) ---
    float range = 0;       ///< m
    float flightTime = 0;  ///< s
    float drop = 0;        ///< m
    float drift = 0;       ///< m
    float impactSpeed = 0; ///< m/s
    std::string zone;      ///< "Head", "Body", "Car"; empty before the first kill shot
    int shotsRead = 0;     ///< kill shots read since the start

    /// The figures of a recorded shot; false (and `out` untouched) when the track holds no hit.
    static bool Measure(const ShotTrack& track, ShotFigures& out);
    /// Takes the figures of `track` as the card's own; false when it holds no hit.
    bool Read(const ShotTrack& track);

protected:
    void LateUpdate() override;

private:
    int m_seenKills = 0; ///< the replay's kept-kill count last read
};

} // namespace game
