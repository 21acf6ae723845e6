#pragma once
#include "engine/math/Math.h"

#include <string>

namespace engine {
class ScenarioRunner;
} // namespace engine

namespace sniper {

/// The scenario verb `aim`: turns the player's view so that the centre of the screen (where the
/// rifle's bullets leave along) points at an object, or at its descendant named by "part":
///   {"at": 2, "aim": {"type": "DamageManager", "where": {"name": "Dummy 3"}}, "part": "Head"}
///   {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Body"}
///   {"at": 2, "aim": "Targets/Dummy 1/Head"}          (an object path, or a field path ending on one)
/// The view controller's yaw and pitch and their targets are set at once (no smoothing left) and
/// the recoil is cleared, whatever the rig's pose (a camera off the pivot, a tilted parent). The
/// point aimed at is the object's position. A point beyond the pitch or yaw limits is aimed at as
/// far as the limits allow and the step records an error.
void RegisterAimVerb(engine::ScenarioRunner& runner);

/// Turns the first live view controller (FPSController) so that the centre of its camera points
/// at `point`; false with a reason when there is no controller or camera, or the limits keep the
/// view short of the point (it is then turned as far as they allow).
bool AimViewAt(const engine::Vec3& point, std::string& error);

} // namespace sniper
