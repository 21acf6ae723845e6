#pragma once
// Cars: a body with four wheels as separate children, so a wheel spinner can turn each about its
// own x axis. The car stands on y = 0 and faces +z.
//
//   Car
//     Body, Glass, HeadLights, TailLights
//     WheelFrontLeft, WheelFrontRight, WheelRearLeft, WheelRearRight   (each + Hub)
#include "engine/art/ArtNode.h"

#include <string>

namespace game {

inline constexpr int kCarStyleCount = 3;  ///< 0 saloon, 1 hatchback, 2 van
inline constexpr int kCarColourCount = 7; ///< red, blue, white, black, silver, yellow, green

/// A car of `style` and body colour `colour` (both wrapped into range).
engine::ArtNode CarArt(int style, int colour, const std::string& name = "Car");
/// Registers "car_body_<style>", "car_glass_<style>", "car_headlights", "car_taillights",
/// "car_wheel" and "car_hub".
void RegisterCarMeshes();

} // namespace game
